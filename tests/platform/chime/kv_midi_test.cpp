// KvMidi through the recording device: RIFF MIDI, the SoundFont, the one music stream, options.

#include "chime/kv_midi.h"

#include "chime_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace chimetest {
namespace {

// Each MIDI test starts with a SoundFont named through the environment, plus three songs under
// Sounds/: a RIFF-wrapped MIDI, the same MIDI plain, and an Ogg.
class MidiTest : public ChimeTest {
protected:
    void SetUp() override {
        ChimeTest::SetUp();
        // A SoundFont by its header: the recording device only takes note of it.
        m_root.Write("fonts/test.sf2", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'});
        // An absolute path, so the SoundFont handed to the device can be compared against
        // m_root.Path().
        setenv("HOVERFARE_SOUNDFONT", (m_root.Path() + "fonts/test.sf2").c_str(), 1);
        m_root.Write("Sounds/intermission.rmi", WrapRmid(MakeMidi()));
        m_root.Write("Sounds/plain.mid", MakeMidi());
        m_root.Write("Sounds/ambient.ogg", MakeOgg(500));
    }
};

// No Init call precedes LoadSong, and loading and playing still succeed.
TEST_F(MidiTest, RiffMidiIsUnwrappedAndPlaysWithoutInit) {
    KvMidi music;
    ASSERT_TRUE(music.LoadSong("intermission.rmi"));
    ASSERT_TRUE(music.Play(1, 0, 0, 0));
    EXPECT_EQ("intermission.rmi", Device().CurrentSong());
    // A first argument of 1 loops the song; the second play, with 0, must not loop.
    EXPECT_TRUE(Device().SongPlays().back().loop);
    EXPECT_EQ(m_root.Path() + "fonts/test.sf2", Device().SoundFont());
    KvMidi once;
    ASSERT_TRUE(once.LoadSong("plain.mid"));
    ASSERT_TRUE(once.Play(0));
    EXPECT_FALSE(Device().SongPlays().back().loop);
}

// Each broken form must fail to load and to play, log exactly one warning naming the file, and
// leave no song on the device.
TEST_F(MidiTest, BrokenRiffWrappersAreSilentWithAWarning) {
    const Bytes good = WrapRmid(MakeMidi());
    const char tag[] = "data";
    // This finds the offset of the "data" tag. Its size field takes the four bytes after it,
    // little-endian, which is what the edits below change.
    const size_t data =
        static_cast<size_t>(std::search(good.begin(), good.end(), tag, tag + 4) - good.begin());
    Bytes pastEnd = good;
    pastEnd[data + 5] = 0x7F; // the "data" chunk claims more than the file holds
    Bytes noData = good;
    noData[data] = 'x'; // no "data" chunk at all
    Bytes truncated = good;
    truncated.resize(truncated.size() - 10);
    // A payload of a form that is not a song of the game's: the mixer would hand it to its AIFF reader.
    const Bytes aiff = {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'};
    Bytes wrappedAiff = good;
    // This keeps the wrapper up to and including the data chunk's size field, then appends the
    // AIFF bytes as the payload.
    wrappedAiff.resize(data + 8);
    wrappedAiff.insert(wrappedAiff.end(), aiff.begin(), aiff.end());
    // Both sizes are rewritten byte by byte, little-endian. The data chunk gets 12 (the AIFF
    // length), and the RIFF header gets the file length minus its own 8 bytes.
    for (int i = 0; i < 4; ++i) {
        wrappedAiff[data + 4 + i] = static_cast<std::uint8_t>(aiff.size() >> (8 * i));
        wrappedAiff[4 + i] = static_cast<std::uint8_t>((wrappedAiff.size() - 8) >> (8 * i));
    }
    const Bytes* files[] = {&pastEnd, &noData, &truncated, &aiff, &wrappedAiff};
    for (const Bytes* file : files) {
        m_root.Write("Sounds/bad.rmi", *file);
        KvLogCapture log;
        KvMidi music;
        EXPECT_FALSE(music.LoadSong("bad.rmi"));
        EXPECT_FALSE(music.Play(1));
        EXPECT_EQ(1, log.WarningsContaining("bad.rmi"));
        EXPECT_EQ("", Device().CurrentSong());
    }
}

TEST_F(MidiTest, SmpteTimedMidiIsSilentWithAWarningAndOtherSongsPlay) {
    Bytes smpte = MakeMidi();
    smpte[12] = 0xE7; // -25 frames a second
    smpte[13] = 40;   // ticks a frame
    m_root.Write("Sounds/smpte.mid", smpte);
    m_root.Write("Sounds/smpte.rmi", WrapRmid(smpte));
    for (const char* name : {"smpte.mid", "smpte.rmi"}) {
        SCOPED_TRACE(name);
        KvLogCapture log;
        KvMidi music;
        EXPECT_FALSE(music.LoadSong(name));
        EXPECT_FALSE(music.Play(1));
        // SMPTE timing is the only warning: one per name, with nothing else logged.
        EXPECT_EQ(1, log.Warnings());
        EXPECT_EQ(1, log.WarningsContaining("SMPTE"));
    }
    // No SMPTE song reached the device, and a metrical-time song still loads and plays after them.
    EXPECT_TRUE(Device().SongPlays().empty());
    KvMidi plain;
    ASSERT_TRUE(plain.LoadSong("plain.mid"));
    EXPECT_TRUE(plain.Play(1));
}

TEST_F(MidiTest, WithoutASoundFontMidiIsOffButOtherSongsPlay) {
    unsetenv("HOVERFARE_SOUNDFONT");
    // With the variable unset and the only system path missing, no SoundFont can be found.
    chime::test::SetSoundFontSystemPaths({m_root.Path() + "nowhere.sf2"});
    KvLogCapture log;
    KvMidi first, second, ogg;
    EXPECT_FALSE(first.Init());
    EXPECT_FALSE(first.LoadSong("intermission.rmi"));
    EXPECT_FALSE(second.LoadSong("plain.mid"));
    EXPECT_FALSE(first.Play(1));
    // Four failed calls over three objects give just one warning.
    EXPECT_EQ(1, log.Warnings());
    EXPECT_EQ(1, log.WarningsContaining("SoundFont"));
    // Only MIDI is switched off; the Ogg goes through the same KvMidi path and plays.
    ASSERT_TRUE(ogg.LoadSong("ambient.ogg"));
    ASSERT_TRUE(ogg.Play(1));
    EXPECT_EQ("ambient.ogg", Device().CurrentSong());
}

TEST_F(MidiTest, AFileThatIsNoSoundFontTurnsMidiOffWithOneWarning) {
    const struct {
        const char* file;
        Bytes bytes;
    } cases[] = {
        {"fonts/broken.sf2", {'n', 'o', 't', ' ', 'a', ' ', 'S', 'o', 'u', 'n', 'd', 'F', 'o', 'n', 't'}},
        // A sound named as the SoundFont: RIFF, but no "sfbk".
        {"fonts/tone.wav", MakeWave(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Audio().Close();
        // A fresh Open, plus a reset of the warn-once state, lets each case look for its SoundFont
        // again and log its own warning.
        ASSERT_TRUE(Audio().Open()); // the SoundFont is looked for anew
        KvResetWarnOnce();
        m_root.Write(c.file, c.bytes);
        setenv("HOVERFARE_SOUNDFONT", (m_root.Path() + c.file).c_str(), 1);
        KvLogCapture log;
        KvMidi midi, ogg;
        EXPECT_FALSE(midi.LoadSong("intermission.rmi"));
        EXPECT_FALSE(midi.Play(1));
        EXPECT_EQ(1, log.Warnings());
        EXPECT_EQ(1, log.WarningsContaining(c.file));
        // The rejected file is never handed to the device.
        EXPECT_EQ("", Device().SoundFont());
        ASSERT_TRUE(ogg.LoadSong("ambient.ogg"));
        EXPECT_TRUE(ogg.Play(1));
    }
}

// There is one music stream: the later play replaces the earlier one, and Stop on an object whose
// song is not current leaves the stream alone.
TEST_F(MidiTest, TheLastPlayWinsAndStopOfAnotherObjectChangesNothing) {
    KvMidi screen, level;
    ASSERT_TRUE(screen.LoadSong("intermission.rmi"));
    ASSERT_TRUE(level.LoadSong("ambient.ogg"));
    ASSERT_TRUE(screen.Play(1));
    ASSERT_TRUE(level.Play(1));
    screen.Stop();
    EXPECT_EQ("ambient.ogg", Device().CurrentSong());
    level.Stop();
    EXPECT_EQ("", Device().CurrentSong());
}

TEST_F(MidiTest, LoadSongStopsTheObjectsOwnSong) {
    KvMidi music;
    ASSERT_TRUE(music.LoadSong("intermission.rmi"));
    ASSERT_TRUE(music.Play(1));
    // Loading a new song stops this object's playing song and frees it, so only one song stays
    // live.
    ASSERT_TRUE(music.LoadSong("ambient.ogg"));
    EXPECT_EQ("", Device().CurrentSong());
    EXPECT_EQ(1, Device().LiveSongs());
    ASSERT_TRUE(music.Play(1));
    EXPECT_EQ("ambient.ogg", Device().CurrentSong());
}

TEST_F(MidiTest, MissingSongIsSilentWithOneWarning) {
    KvLogCapture log;
    KvMidi music;
    EXPECT_FALSE(music.LoadSong("vuzeverivu.rmi"));
    EXPECT_FALSE(music.Play(1));
    EXPECT_EQ(1, log.WarningsContaining("vuzeverivu.rmi"));
}

// Enable(false) stops the current song and refuses plays. Enable(true) does not resume the song,
// but a new Play works.
TEST_F(MidiTest, SwitchingMusicOffStopsItAndOnDoesNotRestart) {
    KvMidi music;
    ASSERT_TRUE(music.LoadSong("ambient.ogg"));
    ASSERT_TRUE(music.Play(1));
    KvMidi::Enable(false);
    EXPECT_FALSE(KvMidi::Enabled());
    EXPECT_EQ("", Device().CurrentSong());
    EXPECT_FALSE(music.Play(1));
    KvMidi::Enable(true);
    EXPECT_EQ("", Device().CurrentSong());
    EXPECT_TRUE(music.Play(1));
}

// The volume is clamped to 0..100 (for example, -5 gives 0 and 150 gives 100). Each setting
// reaches the device's song volume at once, with nothing playing.
TEST_F(MidiTest, VolumeIsClampedAndAppliedAtOnce) {
    const struct {
        int set;
        int expected;
    } cases[] = {{-5, 0}, {150, 100}, {37, 37}, {0, 0}, {100, 100}};
    for (const auto& c : cases) {
        KvMidi::SetDefaultVolume(c.set);
        EXPECT_EQ(c.expected, KvMidi::GetDefaultVolume());
        EXPECT_EQ(c.expected, Device().SongVolume());
    }
}

TEST_F(MidiTest, ShutdownFreesSongsAndLeavesThemInert) {
    auto music = std::make_unique<KvMidi>();
    ASSERT_TRUE(music->LoadSong("ambient.ogg"));
    ASSERT_TRUE(music->Play(1));
    // Close frees every song on the device. After that, Play fails, and both Stop and the
    // destructor must not touch the freed song.
    Audio().Close();
    EXPECT_EQ(0, Device().LiveSongs());
    EXPECT_FALSE(music->Play(1));
    music->Stop();
    music.reset();
}

} // namespace
} // namespace chimetest
