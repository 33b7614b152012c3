// The game's own file layer (its resolver and ini reader) finds every file that the
// bundled data names: the game's fixed names, tiles.dat, the templates with their
// voices, and every level, without a single warning.
#include "catalog.h"
#include "voice.h"

#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh fixture, so the list of missing names starts empty and grows only through
// Need.
class FileLayer : public ::testing::Test {
protected:
    // Points the file layer at the data root the build generated, so every relative name below is
    // looked up there and nowhere else.
    void SetUp() override { KvSetDataRoot(HOVERFARE_BUILD_DATA_DIR); }

    void Need(const std::string& who, const std::string& name) {
        KvResolvedPath p;
        // A name counts as missing when it is empty, when the resolver cannot find it, or when it
        // resolves to a folder rather than a file.
        if (name.empty() || !KvResolveDataPath(name.c_str(), &p) || p.isFolder)
            missing.push_back(who + " names " + name);
    }
    void NeedSound(const std::string& who, const std::string& name) {
        // An empty sound name means no sound and is skipped; any other name is looked up under the
        // Sounds folder, joined with a backslash as the data spells it.
        if (!name.empty()) Need(who, "Sounds\\" + name);
    }
    std::string Report() const {
        std::string s;
        // One indented line per missing name, so a single failure message lists them all.
        for (const std::string& m : missing) s += "  " + m + "\n";
        return s;
    }

    std::vector<std::string> missing;
};

TEST_F(FileLayer, FindsEveryFileTheBundledDataNames) {
    // Captures what the file layer logs during the test; its warnings are counted at the end, so a
    // lookup that succeeds only with a warning still fails.
    KvLogCapture log;
    for (const datagen::GamePicture& p : datagen::GamePictures()) {
        Need("the game", p.name);
        // The mask is optional: a null mask pointer means the picture has none.
        if (p.mask) Need("the game", p.mask);
    }
    for (const datagen::GameFont& f : datagen::GameFonts()) Need("the game", f.name);
    for (const char* s : datagen::GameSounds()) NeedSound("the game", s);
    for (const char* s : datagen::GameSongs()) NeedSound("the game", s);
    Need("the game", "keyboard.ini");

    const KvInifile tiles("tiles.dat");
    // The tile-group checks for templates and levels below all read this object, so nothing after
    // it means anything without it.
    ASSERT_TRUE(tiles.IsLoaded());
    for (POSITION pos = tiles.GetFirstSection(); pos;) {
        const KvInifile::SECTION s = tiles.GetNextSection(pos);
        const std::string who = "tiles.dat [" + std::string(s.Name().c_str()) + "]";
        // Filename is required in every section, so an empty value is reported through Need, while
        // AlphaMask is checked only when set.
        Need(who, s.Get("Filename").c_str());
        if (!s.Get("AlphaMask").IsEmpty()) Need(who, s.Get("AlphaMask").c_str());
    }

    LIST<KvInifile> pieces = KvInifile::LoadAllInifiles("Pieces\\", "*.PCE");
    // At least 16 templates must load; fewer means the folder or pattern lookup found less than
    // the bundled set.
    EXPECT_GE(pieces.GetCount(), 16);
    for (POSITION pos = pieces.GetHeadPosition(); pos;) {
        const KvInifile& t = pieces.GetNext(pos);
        const KvInifile::SECTION p = t.GetSection("PARAMETERS");
        const std::string who = t.FileName().c_str();
        ASSERT_TRUE(p.IsValid()) << who;
        for (const char* key : {"TileGroup", "FadeGroup", "ChuteGroup"}) {
            const KvString group = p.Get(key);
            // A group must name a section of tiles.dat; an empty group is allowed.
            if (!group.IsEmpty() && !tiles.GetSection(group.c_str()).IsValid())
                missing.push_back(who + " names the tile group " + group.c_str());
        }
        const std::string voices = p.Get("Voices").c_str();
        if (voices.empty()) continue;
        // Spelled as the game builds them: "voices\" for the words, "Voices\" for the call.
        for (const std::string& word : datagen::VoiceWords())
            NeedSound(who, (word == "HeyTaxi1" ? "Voices\\" : "voices\\") + voices + "\\" + word + ".ogg");
    }

    int levels = 0;
    // Probes 3 skills of 9 levels each, 27 names; a name that does not resolve is skipped, and
    // only the number found is checked at the end.
    for (int skill = 1; skill <= 3; ++skill) {
        for (int level = 1; level <= 9; ++level) {
            char name[64];
            std::snprintf(name, sizeof name, "Levels\\SKILL%d\\Level_%03d.map", skill, level);
            KvResolvedPath found;
            if (!KvResolveDataPath(name, &found)) continue;
            ++levels;
            const KvInifile map(name);
            const KvInifile::SECTION u = map.NullSection();
            const std::string music = u.Get("music").c_str();
            // Music given as a link: the target starts at index 9, after the 8 characters of "<a
            // href=" and the opening quote, and runs to the next quote, so <a href="x.rmi">X</a>
            // yields x.rmi, which is looked up beside the map file rather than under Sounds.
            if (music.rfind("<a href=", 0) == 0) {
                const std::string target = music.substr(9, music.find('"', 9) - 9);
                Need(name, ExtractDirectory(name).c_str() + target);
            } else {
                NeedSound(name, music);
            }
            NeedSound(name, u.Get("sound").c_str());
            for (POSITION pos = map.GetFirstSection(); pos;) {
                const KvInifile::SECTION s = map.GetNextSection(pos);
                const std::string who = std::string(name) + " [" + s.Name().c_str() + "]";
                // These three picture keys are optional in a level section, so each is looked up
                // only when set.
                for (const char* key : {"Filename", "AlphaMask", "FileName1"})
                    if (!s.Get(key).IsEmpty()) Need(who, s.Get(key).c_str());
                for (const char* key : {"ActivateSound", "DeactivateSound"})
                    NeedSound(who, s.Get(key).c_str());
                const KvString group = s.Get("TileGroup");
                if (!group.IsEmpty() && !tiles.GetSection(group.c_str()).IsValid())
                    missing.push_back(who + " names the tile group " + group.c_str());
            }
        }
    }
    // Exactly 12 of the 27 probed names must exist.
    EXPECT_EQ(levels, 12);
    EXPECT_TRUE(missing.empty()) << Report();
    std::string lines;
    for (const std::string& l : log.Lines()) lines += l + "\n";
    // Any warning logged by the lookups above fails the test, with every captured line shown.
    EXPECT_EQ(log.Warnings(), 0) << lines;
}

} // namespace
