// Where MIDI music finds its SoundFont.

#include "chime/sound_font.h"

#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace chimetest {
namespace {

class SoundFontTest : public ::testing::Test {
protected:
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

TEST_F(SoundFontTest, FirstExistingCandidateInOrder) {
    EXPECT_EQ(Path("c.sf2"), chime::FindSoundFont());

    setenv("SDL_SOUNDFONTS", (Path("gone.sf2") + ";" + Path("b.sf2")).c_str(), 1);
    EXPECT_EQ(Path("b.sf2"), chime::FindSoundFont());

    setenv("HOVERFARE_SOUNDFONT", Path("a.sf2").c_str(), 1);
    EXPECT_EQ(Path("a.sf2"), chime::FindSoundFont());

    // A named file that is not there, or a folder, is passed over.
    setenv("HOVERFARE_SOUNDFONT", m_root.Path().c_str(), 1);
    EXPECT_EQ(Path("b.sf2"), chime::FindSoundFont());
}

TEST_F(SoundFontTest, NoneFound) {
    chime::test::SetSoundFontSystemPaths({});
    EXPECT_EQ("", chime::FindSoundFont());
    chime::test::ResetSoundFontSystemPaths();
    const auto candidates = chime::SoundFontCandidates();
    ASSERT_EQ(3u, candidates.size());
    EXPECT_EQ("/usr/share/sounds/sf2/TimGM6mb.sf2", candidates.back());
}

} // namespace
} // namespace chimetest
