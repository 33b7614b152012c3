// The real SDL_mixer device (SDL_AUDIODRIVER=dummy): WAVE, Ogg Vorbis and MIDI load and play, and
// what the mixer would misread never reaches it.

#include "chime/audio_system.h"
#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "chime/sound_font.h"
#include "sdl/sdl_audio_device.h"
#include "sound_fixtures.h"
#include "tessel/kv_log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace chimetest {
namespace {

class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        KvResetWarnOnce();
        ASSERT_TRUE(chime::InstallAudioDevice(sdl::CreateSdlAudioDevice()));
        ASSERT_TRUE(chime::AudioSystem::Instance().Open());
        m_root.Write("Sounds/tone.wav", MakeWave(3000));
        m_root.Write("Sounds/tone.kvw", MakeOgg(3000));
        m_root.Write("Sounds/song.rmi", WrapRmid(MakeMidi()));
        m_root.Write("Sounds/song.ogg", MakeOgg(3000));
    }
    void TearDown() override {
        chime::AudioSystem::Instance().Close();
        chime::test::ResetSoundFontSystemPaths();
    }

    DataRoot m_root;
};

TEST_F(SdlMixerTest, WaveAndOggPlayPositionedAndStop) {
    KvWave wave, ogg;
    ASSERT_TRUE(wave.Create("tone.wav"));
    ASSERT_TRUE(ogg.Create("tone.kvw"));
    ASSERT_TRUE(wave.Play(-2000, 5000, 0));
    ASSERT_TRUE(ogg.Play(0, 0, 1));
    EXPECT_TRUE(wave.IsPlaying());
    EXPECT_TRUE(ogg.IsPlaying());
    ASSERT_TRUE(wave.Play());
    EXPECT_TRUE(wave.IsPlaying());
    EXPECT_FALSE(wave.Play(-10000, 0, 0));
    EXPECT_FALSE(wave.IsPlaying());
    ogg.Stop();
    EXPECT_FALSE(ogg.IsPlaying());
}

TEST_F(SdlMixerTest, JoinedWaveAndBrokenFile) {
    m_root.Write("Sounds/broken.ogg", {'O', 'g', 'g', 'S', 0, 1, 2, 3});
    LIST<CString> parts;
    parts.AddTail("tone.wav");
    parts.AddTail("tone.kvw");
    KvWave joined;
    ASSERT_TRUE(joined.Create(parts));
    ASSERT_TRUE(joined.Play());
    EXPECT_TRUE(joined.IsPlaying());

    KvLogCapture log;
    KvWave broken;
    broken.Create("broken.ogg");
    EXPECT_FALSE(broken.Play());
    EXPECT_EQ(1, log.WarningsContaining("broken.ogg"));
}

TEST_F(SdlMixerTest, MidiWithTheInstalledSoundFontAndOggMusic) {
    if (chime::FindSoundFont().empty()) GTEST_SKIP() << "no SoundFont installed";
    KvMidi midi, ogg;
    EXPECT_TRUE(midi.Init());
    ASSERT_TRUE(midi.LoadSong("song.rmi"));
    ASSERT_TRUE(midi.Play(1, 0, 0, 0));
    ASSERT_TRUE(ogg.LoadSong("song.ogg"));
    ASSERT_TRUE(ogg.Play(0));
    midi.Stop(); // not the song playing: nothing happens
    KvMidi::SetDefaultVolume(30);
    ogg.Stop();
}

TEST_F(SdlMixerTest, WithoutASoundFontMidiIsSilentAndOggStillPlays) {
    unsetenv("HOVERFARE_SOUNDFONT");
    unsetenv("SDL_SOUNDFONTS");
    chime::test::SetSoundFontSystemPaths({});
    KvLogCapture log;
    KvMidi midi, ogg;
    EXPECT_FALSE(midi.LoadSong("song.rmi"));
    EXPECT_FALSE(midi.Play(1));
    EXPECT_EQ(1, log.WarningsContaining("SoundFont"));
    ASSERT_TRUE(ogg.LoadSong("song.ogg"));
    EXPECT_TRUE(ogg.Play(1));
}

// Files the mixer misreads: waves carrying a title with no NUL in its chunk (the music reader ran
// strlen past the chunk's heap block) or a sampler chunk claiming 2^31 - 1 loops (it read loops
// until it faulted), and a wave and an Ogg stream at 575 MHz (the resampler's padding wrapped
// negative and it asked calloc for that). Under the sanitizers, as songs and as effects: the
// waves with tags play from their format and data; the others are refused with a warning each,
// naming the file.
TEST_F(SdlMixerTest, FilesTheMixerMisreadsPlaySafelyOrAreRefused) {
    const Bytes wave = MakeWave(300);
    const Bytes format(wave.begin() + 20, wave.begin() + 36);
    const Bytes samples(wave.begin() + 44, wave.end());
    Bytes fast = format;
    fast[4] = fast[5] = 0, fast[6] = 0x44, fast[7] = 0x22; // 574,881,792 Hz
    const Bytes title = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 6, 0, 0, 0, 'T', 'u', 'n', 'e', '!', '!'};
    Bytes noChannels = format; // the music reader divided by zero
    noChannels[2] = 0, noChannels[3] = 0x56;
    Bytes sampler(36, 0);
    sampler[28] = sampler[29] = sampler[30] = 0xFF, sampler[31] = 0x7F;
    const struct {
        const char* file;
        Bytes bytes;
        bool plays;
    } cases[] = {
        {"titled.wav", MakeRiffWave({{"fmt ", format}, {"LIST", title}, {"data", samples}}), true},
        {"looped.wav", MakeRiffWave({{"fmt ", format}, {"smpl", sampler}, {"data", samples}}), true},
        {"list-title-without-nul.wav", ListTitleWithoutNul(), false},
        {"fast.wav", MakeRiffWave({{"fmt ", fast}, {"data", samples}}), false},
        {"fast.ogg", WithOggRate(MakeOgg(300), 0x22440000), false},
        {"channels-22016.wav", MakeRiffWave({{"fmt ", noChannels}, {"data", samples}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_root.Write(std::string("Sounds/") + c.file, c.bytes);
        KvLogCapture log;
        KvMidi song;
        EXPECT_EQ(c.plays, song.LoadSong(c.file));
        EXPECT_EQ(c.plays, song.Play(1));
        song.Stop();
        KvWave effect;
        EXPECT_EQ(c.plays, effect.Create(c.file));
        EXPECT_EQ(c.plays, effect.Play());
        EXPECT_EQ(c.plays, effect.IsPlaying());
        effect.Stop();
        EXPECT_EQ(c.plays ? 0 : 2, log.Warnings());
        EXPECT_EQ(c.plays ? 0 : 2, log.WarningsContaining(c.file));
    }
}

} // namespace
} // namespace chimetest
