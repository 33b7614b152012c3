// Where MIDI music finds its SoundFont.

#include "chime/sound_font.h"

#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace chimetest {
namespace {

class SoundFontTest : public ::testing::Test {
protected:
    // The environment is cleared so that only the system path list applies. Each font is one byte,
    // which shows that FindSoundFont picks a file by its existence, not its content.
    void SetUp() override {
        unsetenv("HOVERFARE_SOUNDFONT");
        unsetenv("SDL_SOUNDFONTS");
        m_root.Write("a.sf2", {1});
        m_root.Write("b.sf2", {1});
        m_root.Write("c.sf2", {1});
        chime::test::SetSoundFontSystemPaths({Path("missing.sf2"), Path("c.sf2")});
    }
    void TearDown() override {
        unsetenv("HOVERFARE_SOUNDFONT");
        unsetenv("SDL_SOUNDFONTS");
        chime::test::ResetSoundFontSystemPaths();
    }
    std::string Path(const char* name) const { return m_root.Path() + name; }

    DataRoot m_root;
};

// Order of preference: HOVERFARE_SOUNDFONT, then SDL_SOUNDFONTS, then the system paths. At each
// level a name that is missing is skipped.
TEST_F(SoundFontTest, FirstExistingCandidateInOrder) {
    EXPECT_EQ(Path("c.sf2"), chime::FindSoundFont());

    // SDL_SOUNDFONTS is a semicolon-separated list. "gone.sf2" is missing, so b wins over the
    // system path c.
    setenv("SDL_SOUNDFONTS", (Path("gone.sf2") + ";" + Path("b.sf2")).c_str(), 1);
    EXPECT_EQ(Path("b.sf2"), chime::FindSoundFont());

    setenv("HOVERFARE_SOUNDFONT", Path("a.sf2").c_str(), 1);
    EXPECT_EQ(Path("a.sf2"), chime::FindSoundFont());

    // A named file that is not there, or a folder, is passed over.
    setenv("HOVERFARE_SOUNDFONT", m_root.Path().c_str(), 1);
    EXPECT_EQ(Path("b.sf2"), chime::FindSoundFont());
}

TEST_F(SoundFontTest, NoneFound) {
    // With an empty system list and no variables set, the result is an empty string.
    chime::test::SetSoundFontSystemPaths({});
    EXPECT_EQ("", chime::FindSoundFont());
    // After the reset, the default list holds three candidates.
    chime::test::ResetSoundFontSystemPaths();
    const auto candidates = chime::SoundFontCandidates();
    ASSERT_EQ(3u, candidates.size());
    EXPECT_EQ("/usr/share/sounds/sf2/TimGM6mb.sf2", candidates.back());
}

// Only a RIFF "sfbk" (or "DLS ") file is taken for a SoundFont: the mixer takes any file and, given
// a sound or a song, plays every MIDI song silent without a word.
TEST_F(SoundFontTest, OnlyARiffSoundFontLooksLikeOne) {
    // Twelve bytes: "RIFF", a little-endian size of 4, and the form type.
    const Bytes soundFont = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'};
    const Bytes downloadable = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'D', 'L', 'S', ' '};
    Bytes bigEndian = soundFont;
    bigEndian[3] = 'X'; // "RIFX"
    Bytes listOfBanks = soundFont;
    std::copy_n("LIST", 4, listOfBanks.begin());
    const struct {
        const char* name;
        Bytes bytes;
        bool looks;
    } cases[] = {
        {"a SoundFont", soundFont, true},
        {"a downloadable sound bank", downloadable, true},
        {"a RIFF WAVE sound", MakeWave(10), false},
        {"a RIFF RMID song", WrapRmid(MakeMidi()), false},
        {"a RIFF WAVE whose first chunk is named sfbk",
         MakeRiffWave({{"sfbk", {1, 2}}, {"fmt ", Bytes(16, 0)}, {"data", {0, 0}}}), false},
        {"a big-endian RIFF form", bigEndian, false},
        {"a LIST of banks", listOfBanks, false},
        {"a SoundFont header cut short", Bytes(soundFont.begin(), soundFont.end() - 1), false},
        {"an Ogg Vorbis stream", MakeOgg(10), false},
        {"a MIDI song", MakeMidi(), false},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'S', 'o', 'u', 'n', 'd', 'F', 'o', 'n', 't'}, false},
        {"an empty file", {}, false},
    };
    // Each case overwrites the same file before it is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_root.Write("font.sf2", c.bytes);
        EXPECT_EQ(c.looks, chime::LooksLikeSoundFont(Path("font.sf2")));
    }
    EXPECT_FALSE(chime::LooksLikeSoundFont(Path("missing.sf2")));
}

} // namespace
} // namespace chimetest
