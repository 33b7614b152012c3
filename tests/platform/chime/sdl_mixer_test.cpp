// The real SDL_mixer device (SDL_AUDIODRIVER=dummy): WAVE, Ogg Vorbis and MIDI load and play.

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

} // namespace
} // namespace chimetest
