// KvWave through the recording device: levels, channels, loading, lifetimes.

#include "chime/kv_wave.h"

#include "chime_fixture.h"

#include <string>
#include <vector>

namespace chimetest {
namespace {

// A wave test writes its own file under Sounds/ and creates the wave from it.
class WaveTest : public ChimeTest {
protected:
    // A wave of `ms` milliseconds under Sounds/ (WAVE content).
    void Load(KvWave& wave, const std::string& name, int ms = 500) {
        // Each call writes a new file, so the same name always holds a wave of the requested
        // length.
        m_root.Write("Sounds/" + name, MakeWave(ms));
        ASSERT_TRUE(wave.Create(name.c_str()));
    }
};

// plays says whether Play should succeed; gain is the expected per-side factor when it does.
struct VolumeCase {
    int volume;
    bool plays;
    float gain;
};

// The gain is 10^(volume/2000), capped at 1. For example, -1000 gives 10^-0.5 ≈ 0.3162 and -6000
// gives 0.001, while +500 stays at 1.0. -9999 still plays at about 1e-5, but -10000 and below
// count as silence and are refused.
TEST_F(WaveTest, VolumeInHundredthsOfADecibel) {
    const VolumeCase cases[] = {
        {0, true, 1.0f},    {-1000, true, 0.3162f}, {-2000, true, 0.1f},  {-6000, true, 0.001f},
        {+500, true, 1.0f}, {-9999, true, 1.0e-5f}, {-20000, false, 0.f}, {-10000, false, 0.f},
    };
    KvWave wave;
    Load(wave, "tone.wav");
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.volume);
        // Stopping first frees the channel, so each case starts on a quiet wave.
        wave.Stop();
        const size_t before = Device().Plays().size();
        EXPECT_EQ(c.plays, wave.Play(c.volume, 0, 0));
        if (!c.plays) {
            // Nothing played and no channel taken.
            EXPECT_EQ(before, Device().Plays().size());
            EXPECT_EQ(0, Device().SoundingChannels());
            EXPECT_FALSE(wave.IsPlaying());
            continue;
        }
        ASSERT_EQ(before + 1, Device().Plays().size());
        // The tolerance is relative, 1% of the expected gain, so it stays meaningful down to 1e-5.
        EXPECT_NEAR(c.gain, LastPlay().left, c.gain * 0.01f);
        EXPECT_NEAR(c.gain, LastPlay().right, c.gain * 0.01f);
    }
}

struct PanCase {
    int pan;
    float left;
    float right;
};

// Pan lowers only the far side by |pan| hundredths of a decibel. -2000 leaves the left at 1.0 and
// drops the right to 10^-1 = 0.1. ±10000 and beyond silence the far side, and 0 keeps both sides
// full.
TEST_F(WaveTest, PanLowersTheFarSide) {
    const PanCase cases[] = {
        {-2000, 1.0f, 0.1f}, {2000, 0.1f, 1.0f},   {-10000, 1.0f, 0.0f},
        {10000, 0.0f, 1.0f}, {-20000, 1.0f, 0.0f}, {0, 1.0f, 1.0f},
    };
    KvWave wave;
    Load(wave, "tone.wav");
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.pan);
        ASSERT_TRUE(wave.Play(0, c.pan, 0));
        EXPECT_NEAR(c.left, LastPlay().left, 0.001f);
        EXPECT_NEAR(c.right, LastPlay().right, 0.001f);
        EXPECT_EQ(c.pan, LastPlay().pan);
    }
    // Volume and pan together: each side is the product.
    ASSERT_TRUE(wave.Play(-2000, 2000, 0));
    // Volume -2000 gives 0.1 on both sides. Pan +2000 adds another factor of 0.1 on the left, so
    // left = 0.01 and right = 0.1.
    EXPECT_NEAR(0.01f, LastPlay().left, 0.0001f);
    EXPECT_NEAR(0.1f, LastPlay().right, 0.001f);
}

TEST_F(WaveTest, PlainPlayAfterAPositionalOneIsFullAndCentred) {
    KvWave wave;
    Load(wave, "door.wav");
    ASSERT_TRUE(wave.Play(-2000, 5000, 0));
    // Play with no arguments resets volume, pan and loop rather than reusing the previous call's.
    ASSERT_TRUE(wave.Play());
    EXPECT_EQ(0, LastPlay().volume);
    EXPECT_EQ(0, LastPlay().pan);
    EXPECT_FLOAT_EQ(1.0f, LastPlay().left);
    EXPECT_FLOAT_EQ(1.0f, LastPlay().right);
    EXPECT_FALSE(LastPlay().loop);
}

TEST_F(WaveTest, ReplayRestartsOnTheSameChannel) {
    KvWave wave;
    Load(wave, "thud.wav", 1000);
    ASSERT_TRUE(wave.Play());
    // 400 ms into a 1000 ms sound it is still sounding, so the second play restarts it rather than
    // starting fresh.
    m_clock.Advance(400);
    ASSERT_TRUE(wave.Play(0, 0, 1));
    ASSERT_EQ(2u, Device().Plays().size());
    EXPECT_EQ(Device().Plays()[0].channel, Device().Plays()[1].channel);
    EXPECT_TRUE(Device().Plays()[1].loop);
    EXPECT_EQ(1, Device().SoundingChannels());
}

// Every channel is busy: three loops, then one-shots. A new play takes the channel of the
// earliest-started one-shot (waves[3]) and never a loop.
TEST_F(WaveTest, WithEveryChannelBusyTheOldestOneShotIsTaken) {
    const int n = chime::AudioSystem::kChannels;
    std::vector<std::unique_ptr<KvWave>> waves;
    m_root.Write("Sounds/long.wav", MakeWave(5000));
    // This creates n+1 waves, one more than there are channels.
    for (int i = 0; i <= n; ++i) {
        waves.push_back(std::make_unique<KvWave>());
        ASSERT_TRUE(waves.back()->Create("long.wav"));
    }
    // Loops on the first channels stay untouched; the one-shots after them are candidates.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(waves[i]->Play(0, 0, 1));
    for (int i = 3; i < n; ++i) ASSERT_TRUE(waves[i]->Play());
    EXPECT_EQ(n, Device().SoundingChannels());
    const int oldestOneShotChannel = Device().Plays()[3].channel;

    ASSERT_TRUE(waves[n]->Play());
    EXPECT_EQ(oldestOneShotChannel, LastPlay().channel);
    EXPECT_FALSE(waves[3]->IsPlaying());
    EXPECT_TRUE(waves[n]->IsPlaying());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(waves[i]->IsPlaying());
}

// When every channel holds a loop, no channel may be taken. The play fails with one warning about
// loops, and every loop keeps sounding.
TEST_F(WaveTest, WithEveryChannelLoopingThePlayIsDropped) {
    const int n = chime::AudioSystem::kChannels;
    std::vector<std::unique_ptr<KvWave>> waves;
    m_root.Write("Sounds/hum.wav", MakeWave(300));
    for (int i = 0; i <= n; ++i) {
        waves.push_back(std::make_unique<KvWave>());
        ASSERT_TRUE(waves.back()->Create("hum.wav"));
    }
    for (int i = 0; i < n; ++i) ASSERT_TRUE(waves[i]->Play(0, 0, 1));
    KvLogCapture log;
    EXPECT_FALSE(waves[n]->Play());
    EXPECT_EQ(1, log.WarningsContaining("loops"));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(waves[i]->IsPlaying());
    // A freed channel is found again.
    waves[7]->Stop();
    EXPECT_TRUE(waves[n]->Play());
}

TEST_F(WaveTest, OneShotsEndAndLoopsSoundUntilStopped) {
    KvWave shot, loop;
    Load(shot, "shot.wav", 200);
    Load(loop, "loop.wav", 200);
    ASSERT_TRUE(shot.Play());
    ASSERT_TRUE(loop.Play(0, 0, 1));
    EXPECT_TRUE(shot.IsPlaying(5000));
    // 250 ms is past the 200 ms one-shot's end, while the loop keeps sounding.
    m_clock.Advance(250);
    EXPECT_FALSE(shot.IsPlaying(-1));
    EXPECT_TRUE(loop.IsPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(0, Device().SoundingChannels());
}

TEST_F(WaveTest, StopActsOnlyOnTheWavesOwnSound) {
    KvWave a, b;
    Load(a, "a.wav", 5000);
    Load(b, "b.wav", 5000);
    ASSERT_TRUE(a.Play());
    ASSERT_TRUE(b.Play());
    // A second Stop on an already stopped wave changes nothing and leaves the other wave alone.
    a.Stop();
    a.Stop();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
}

// Create on a playing wave stops it and frees its old sound before loading the new one, so one
// live sound remains.
TEST_F(WaveTest, CreateOnALiveWaveStopsAndFreesFirst) {
    KvWave wave;
    Load(wave, "engine.wav");
    ASSERT_TRUE(wave.Play(0, 0, 1));
    EXPECT_EQ(1, Device().LiveSounds());
    m_root.Write("Sounds/turbo.wav", MakeWave(700));
    ASSERT_TRUE(wave.Create("turbo.wav"));
    EXPECT_FALSE(wave.IsPlaying());
    EXPECT_EQ(0, Device().SoundingChannels());
    EXPECT_EQ(1, Device().LiveSounds());
    ASSERT_TRUE(wave.Play(0, 0, 1));
    EXPECT_EQ("turbo.wav", LastPlay().sound);
    EXPECT_EQ(1, Device().SoundingChannels());
}

TEST_F(WaveTest, SoundsAreFoundByNameAndDecodedByContent) {
    m_root.Write("Sounds/Slide In", MakeWave(350));
    m_root.Write("Sounds/Button Click.kvw", MakeOgg(50));
    m_root.Write("Sounds/wind.OGG", MakeOgg(300));
    m_root.Write("Sounds/voices/Man/Up.ogg", MakeOgg(300));
    struct {
        const char* name;
        std::uint64_t ms;
    } const cases[] = {
        {"Slide In", 350}, {"Button Click.kvw", 50}, {"Wind", 300}, {"voices\\man\\up.ogg", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvLogCapture log;
        KvWave wave;
        ASSERT_TRUE(wave.Create(c.name));
        ASSERT_TRUE(wave.Play());
        EXPECT_EQ(c.name, LastPlay().sound);
        // Decoded whole: it sounds for the file's length.
        m_clock.Advance(c.ms - 10);
        EXPECT_TRUE(wave.IsPlaying());
        m_clock.Advance(20);
        EXPECT_FALSE(wave.IsPlaying());
        EXPECT_EQ(0, log.Warnings());
    }
}

// Each bad name gets one warning, and no play ever reaches the device. The names include paths
// outside the sound folder as well as forms the mixer could decode.
TEST_F(WaveTest, MissingBrokenAndRefusedFilesAreSilentWithOneWarning) {
    m_root.Write("Sounds/noise.ogg", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
    // Forms the mixer would decode, which the game's sounds are not: WAVE without its RIFF header,
    // and a sound so slow that it grows 44-fold at the output rate.
    const Bytes wave = MakeWave(300);
    m_root.Write("Sounds/bare.wav", Bytes(wave.begin() + 8, wave.end()));
    m_root.Write("Sounds/slow.wav", MakeWave(300, 1000));
    const char* names[] = {"Nowhere.ogg", "noise.ogg",           "bare.wav",
                           "slow.wav",    "../../../etc/passwd", "/etc/passwd"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        KvLogCapture log;
        KvWave wave;
        wave.Create(name);
        EXPECT_FALSE(wave.Play());
        EXPECT_FALSE(wave.Play(0, 0, 1));
        EXPECT_FALSE(wave.IsPlaying());
        EXPECT_EQ(1, log.Warnings());
        // The warning is matched on the text after the last '/'. For example, "/etc/passwd"
        // becomes "passwd". A name with no '/' gives rfind npos, npos+1 wraps to 0, and the whole
        // name is used.
        const std::string shown = std::string(name).substr(std::string(name).rfind('/') + 1);
        EXPECT_EQ(1, log.WarningsContaining(shown.c_str()));
    }
    EXPECT_TRUE(Device().Plays().empty());
}

// A missing part is skipped with one warning, and the remaining parts are joined into a single
// sound.
TEST_F(WaveTest, JoinedWaveSkipsAMissingPart) {
    m_root.Write("Sounds/voices/Woman/pad.ogg", MakeWave(300));
    m_root.Write("Sounds/voices/Woman/please.ogg", MakeOgg(400));
    LIST<CString> parts;
    parts.AddTail("voices\\Woman\\pad.ogg");
    parts.AddTail("voices\\Woman\\3.ogg");
    parts.AddTail("voices\\Woman\\please.ogg");
    KvLogCapture log;
    KvWave call;
    EXPECT_TRUE(call.Create(parts));
    EXPECT_EQ(1, log.Warnings());
    EXPECT_EQ(1, log.WarningsContaining("3.ogg"));
    ASSERT_TRUE(call.Play());
    EXPECT_EQ(1, Device().LiveSounds()); // the parts are freed once joined
    // The joined sound lasts as long as its parts together.
    m_clock.Advance(690);
    EXPECT_TRUE(call.IsPlaying());
    m_clock.Advance(20);
    EXPECT_FALSE(call.IsPlaying());
}

// Disabling waves stops every wave, loops included. Plays then fail without reaching the device,
// and re-enabling restarts nothing.
TEST_F(WaveTest, SwitchedOffEveryWaveStopsAndPlayDoesNothing) {
    KvWave a, b;
    Load(a, "a.wav", 5000);
    Load(b, "b.wav", 5000);
    ASSERT_TRUE(a.Play());
    ASSERT_TRUE(b.Play(0, 0, 1));
    KvWave::Enable(false);
    EXPECT_FALSE(KvWave::Enabled());
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    const size_t plays = Device().Plays().size();
    EXPECT_FALSE(a.Play());
    EXPECT_EQ(plays, Device().Plays().size());
    KvWave::Enable(true);
    EXPECT_FALSE(b.IsPlaying()); // not restarted
    EXPECT_TRUE(a.Play());
}

// A wave created while the mixer is closed cannot play. After Open, it still holds no device sound
// until its first Play decodes it.
TEST_F(WaveTest, WavesMadeBeforeTheMixerOpensDecodeAtTheirFirstPlay) {
    Audio().Close();
    m_root.Write("Sounds/early.ogg", MakeOgg(300));
    KvWave wave;
    ASSERT_TRUE(wave.Create("early.ogg"));
    EXPECT_FALSE(wave.Play());
    ASSERT_TRUE(Audio().Open());
    EXPECT_EQ(0, Device().LiveSounds());
    ASSERT_TRUE(wave.Play());
    EXPECT_EQ(1, Device().LiveSounds());
}

TEST_F(WaveTest, ShutdownFreesEveryChunkAndLeavesWavesInert) {
    auto late = std::make_unique<KvWave>();
    Load(*late, "late.wav", 5000);
    KvWave other;
    Load(other, "other.wav", 5000);
    ASSERT_TRUE(late->Play(0, 0, 1));
    Audio().Close();
    // A second Close does nothing more.
    Audio().Close();
    EXPECT_EQ(0, Device().LiveSounds());
    EXPECT_FALSE(late->IsPlaying());
    EXPECT_FALSE(late->Play());
    late->Stop();
    late.reset(); // destroyed after shutdown: nothing to free, nothing touched
    // Opening again brings the remaining waves back.
    ASSERT_TRUE(Audio().Open());
    EXPECT_TRUE(other.Play());
}

TEST_F(WaveTest, ADeviceThatCannotOpenLeavesEverythingSilent) {
    Audio().Close();
    // Only the next Open fails, with one warning; waves made afterwards stay silent.
    Device().FailNextOpen(true);
    KvLogCapture log;
    EXPECT_FALSE(Audio().Open());
    EXPECT_EQ(1, log.Warnings());
    m_root.Write("Sounds/x.wav", MakeWave(100));
    KvWave wave;
    wave.Create("x.wav");
    EXPECT_FALSE(wave.Play());
    EXPECT_FALSE(wave.IsPlaying());
}

TEST_F(WaveTest, TheDeviceCannotChangeWhileTheMixerIsOpen) {
    KvLogCapture log;
    // Installing a device while the mixer is open is refused with one warning.
    EXPECT_FALSE(chime::InstallAudioDevice(std::make_unique<null::NullAudioDevice>()));
    EXPECT_EQ(1, log.Warnings());
}

} // namespace
} // namespace chimetest
