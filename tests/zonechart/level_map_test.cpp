// Finding, selecting and loading levels; parameters, world limits, hooks.

#include "zonechart_fixture.h"

#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"

#include <climits>
#include <type_traits>

namespace {

using Calls = std::vector<std::string>;

// Adds helpers that write level files under the fixture root and capture the kernel calls one Load
// makes.
class LevelMap : public ZonechartTest {
protected:
    // Writes level (skill, level) of the standard level folder.
    void Level(unsigned skill, unsigned level, const std::string& text) {
        // For example Level(1, 7, text) writes Levels/SKILL1/Level_007.map.
        root.Write("Levels/SKILL" + std::to_string(skill) + "/Level_" + Three(level) + ".map", text);
    }
    static std::string Three(unsigned n) {
        char buffer[16];
        // %03u pads to three digits but never truncates: 7 gives "007" and 1000 gives "1000".
        snprintf(buffer, sizeof buffer, "%03u", n);
        return buffer;
    }
    // Reads a key from the level's section-less part, where parameters and the defaults written
    // back live.
    std::string Unnamed(const char* key) { return map.Inifile().NullSection().Get(key).c_str(); }
    // The calls from the first world call on (Init's are left out).
    Calls LoadCalls(LEVEL level) {
        // Cleared first, so calls made by StartMap and Init are left out.
        kernel.calls.clear();
        map.Load(level);
        return kernel.calls;
    }
};

TEST_F(LevelMap, NoParametersGiveTheDefaultWorldAndDefaultsInMemory) {
    Level(1, 1, "[A]\nType=Land\n[B]\nPiece=Fuel\n");
    StartMap();
    Calls calls = LoadCalls(LEVEL(1, 1));
    // Order: wrap and limits, each section's hook in file order, then ResetWorld and the start
    // Scroll.
    EXPECT_EQ(calls, (Calls{"SetWrap(-1, -1)", "SetScrollLimits(0, 0, 640, 480)", "tile A", "piece B",
                            "ResetWorld", "Scroll(0, 0)"}));
    struct Key {
        const char* key;
        const char* value;
    } keys[] = {{"Wrap", "false"},    {"Left", "0"},     {"Right", "640"},
                {"Top", "0"},         {"Bottom", "480"}, {"WorldXStart", "0"},
                {"WorldYStart", "0"}, {"Width", ""},     {"UseScalingWhenWrapping", ""}};
    // With no parameters, the defaults are written back into memory. Width and
    // UseScalingWhenWrapping stay empty because the level does not wrap.
    for (const Key& k : keys) EXPECT_EQ(Unnamed(k.key), k.value) << k.key;
    EXPECT_EQ(MapWarnings(), 0);
}

TEST_F(LevelMap, WrapAndScrollLimitsTable) {
    struct Case {
        const char* params;
        Calls world; // world calls up to the limits
        int warnings;
    } cases[] = {
        {"Wrap=TRUE\nWidth=1920\n",
         {"SetWrap(1920, -1)", "UseScalingWhenWrapping(false)",
          "SetScrollLimits(-2147483648, 0, 2147483647, 480)"},
         0},
        {"Wrap=true\nWidth=1920\nUseScalingWhenWrapping=TRUE\nTop=-50\nBottom=900\n",
         {"SetWrap(1920, -1)", "UseScalingWhenWrapping(true)",
          "SetScrollLimits(-2147483648, -50, 2147483647, 900)"},
         0},
        {"Wrap=yes\n", {"SetWrap(-1, -1)", "SetScrollLimits(0, 0, 640, 480)"}, 0},
        {"Wrap=true\n", {"SetWrap(-1, -1)", "SetScrollLimits(0, 0, 640, 480)"}, 1},
        {"Wrap=true\nWidth=0\nLeft=-100\n", {"SetWrap(-1, -1)", "SetScrollLimits(-100, 0, 640, 480)"}, 1},
        {"Wrap=true\nWidth=abc\n", {"SetWrap(-1, -1)", "SetScrollLimits(0, 0, 640, 480)"}, 1},
        // Narrower than the screen: the kernel would refuse the wrap and keep endless limits.
        {"Wrap=true\nWidth=640\n", {"SetWrap(-1, -1)", "SetScrollLimits(0, 0, 640, 480)"}, 1},
        {"Left=100\nRight=900\nTop=10\nBottom=1000\n",
         {"SetWrap(-1, -1)", "SetScrollLimits(100, 10, 900, 1000)"},
         0},
        {"Left=700\nRight=700\n", {"SetWrap(-1, -1)", "SetScrollLimits(700, 0, 700, 480)"}, 1},
    };
    // Cases: a valid wrap width opens the horizontal limits to INT_MIN..INT_MAX. "yes" is not
    // true, so it neither wraps nor warns. A wrap without a usable width wider than 640 falls back
    // to no wrap with one warning. Equal Left and Right warn but are still passed on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        Level(1, 1, std::string(c.params) + "[A]\n");
        // Each case restarts the map and ends with Uninit, so no level state carries into the next
        // case.
        StartMap();
        log.Clear();
        Calls calls = LoadCalls(LEVEL(1, 1));
        // Only the prefix as long as the expected list is compared; the tile and scroll calls that
        // follow are not part of the case. min keeps a shorter call list from being read past its
        // end.
        Calls world(calls.begin(), calls.begin() + std::min(calls.size(), c.world.size()));
        EXPECT_EQ(world, c.world);
        EXPECT_EQ(MapWarnings(), c.warnings);
        if (c.warnings) {
            EXPECT_TRUE(log.Contains("Level_001.map"));
        }
        map.Uninit();
    }
}

// A wrapping level gets no Left/Right default in memory, while Top still gets its default of 0.
TEST_F(LevelMap, WrappingLevelsNeitherReadNorAddLeftAndRight) {
    Level(1, 1, "Wrap=TRUE\nWidth=1920\n");
    StartMap();
    map.Load(LEVEL(1, 1));
    EXPECT_EQ(Unnamed("Left"), "");
    EXPECT_EQ(Unnamed("Right"), "");
    EXPECT_EQ(Unnamed("Top"), "0");
}

// The start position is negated for Scroll. INT_MIN cannot be negated, so it becomes INT_MAX with
// a warning, while INT_MAX becomes -2147483647 silently. Junk reads as 0 with no warning.
TEST_F(LevelMap, StartPositionScrollsTheOtherWay) {
    struct Case {
        const char* params;
        const char* scroll;
        int warnings; // the start that cannot be reached is told
    } cases[] = {
        {"WorldXStart=120\nWorldYStart=-40\n", "Scroll(-120, 40)", 0},
        {"WorldXStart=-2147483648\n", "Scroll(2147483647, 0)", 1}, // no overflow
        {"WorldXStart=2147483647\nWorldYStart=-2147483648\n", "Scroll(-2147483647, 2147483647)", 1},
        {"WorldXStart=junk\n", "Scroll(0, 0)", 0},
    };
    for (const Case& c : cases) {
        Level(1, 1, c.params);
        StartMap();
        // A local capture, so each case counts only its own warnings.
        KvLogCapture log;
        Calls calls = LoadCalls(LEVEL(1, 1));
        ASSERT_GE(calls.size(), 2u);
        // ResetWorld comes right before the final Scroll.
        EXPECT_EQ(calls[calls.size() - 2], "ResetWorld") << c.params;
        EXPECT_EQ(calls.back(), c.scroll) << c.params;
        EXPECT_EQ(log.Warnings(), c.warnings) << c.params;
        EXPECT_EQ(log.WarningsContaining("Level_001.map: World"), c.warnings) << c.params;
        map.Uninit();
    }
}

// An empty default stores nothing. The first non-empty default is stored, and later defaults are
// ignored. An empty value in the file counts as missing. A value from the file wins, and
// SetParameter replaces it.
TEST_F(LevelMap, ParameterDefaultsTable) {
    Level(1, 1, "Empty=\nGiven=3\n");
    StartMap();
    map.Load(LEVEL(1, 1));
    int keys = map.Inifile().NullSection().KeyCount();
    EXPECT_EQ(map.GetParameter("Missing", ""), "");
    EXPECT_EQ(map.Inifile().NullSection().KeyCount(), keys) << "an empty default stores nothing";
    EXPECT_EQ(map.GetParameter("Late", "5"), "5");
    EXPECT_EQ(map.GetParameter("Late", "7"), "5") << "the first default was stored";
    EXPECT_EQ(map.GetParameter("Empty", "5"), "5");
    EXPECT_EQ(map.GetParameter("Given", "9"), "3");
    map.SetParameter("Given", "4");
    EXPECT_EQ(map.GetParameter("Given", ""), "4");
    EXPECT_EQ(MapWarnings(), 0);
}

// Values in <a href> form resolve against the level folder, in either case and quoted or not.
// Absolute targets are kept, and plain values are returned untouched. A link that climbs out of
// the root warns once when read.
TEST_F(LevelMap, LinkFormTable) {
    // The level folder ends in backslashes after the root path.
    const std::string levelDir = root.Path() + "Levels\\SKILL1\\";
    const std::string inside = root.Path() + "Sounds/inside.ogg";
    Level(1, 1,
          "music=<A HREF=music.rmi>x</A>\n"
          "sound=<a href=\"Sounds\\wind.ogg\">Wind</a>\n"
          "absolute=<a href=\"" +
              inside +
              "\">In</a>\n"
              "escape=<a href=\"..\\..\\..\\..\\etc\\x\">Out</a>\n"
              "plain=Sounds\\wind.ogg\n");
    StartMap();
    map.Load(LEVEL(1, 1));
    struct Case {
        const char* key;
        std::string expected;
        int warnings;
    } cases[] = {
        {"sound", levelDir + "Sounds\\wind.ogg", 0},
        {"music", levelDir + "music.rmi", 0},
        {"absolute", inside, 0},
        {"plain", "Sounds\\wind.ogg", 0},
        {"escape", levelDir + "..\\..\\..\\..\\etc\\x", 1},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(map.GetParameter(c.key, "").c_str(), c.expected) << c.key;
        EXPECT_EQ(MapWarnings(), c.warnings) << c.key;
    }
    // The escaping link is refused when opened, with a warning of its own.
    log.Clear();
    KvResolvedPath resolved;
    // Resolving the climbing link fails and marks it refused.
    EXPECT_FALSE(KvResolveDataPath(map.GetParameter("escape", ""), &resolved));
    EXPECT_TRUE(resolved.refused);
    EXPECT_GE(log.Warnings(), 1);
}

TEST_F(LevelMap, LevelFoldersAndFileNames) {
    StartMap();
    // The default folder is root + "Levels\\". A relative name is joined to the root, the
    // separator is added only once, and an absolute name is kept as given.
    EXPECT_EQ(map.LevelDir().c_str(), root.Path() + "Levels\\");
    struct Case {
        const char* dir;
        std::string expected;
    } cases[] = {
        {"Maps", root.Path() + "Maps\\"},
        {"Maps\\", root.Path() + "Maps\\"},
        {"/abs/maps", "/abs/maps\\"},
    };
    for (const Case& c : cases) {
        map.SetLevelDir(c.dir);
        EXPECT_EQ(map.LevelDir().c_str(), c.expected) << c.dir;
    }
    root.Write("Maps/SKILL2/Level_007.map", "[A]\n");
    root.Write("Maps/SKILL1/Level_1000.map", "[A]\n");
    root.Write("Maps/SKILL1/Level_100.map", "");
    map.SetLevelDir("Maps");
    // Exists finds Level_007 for 7 and Level_1000 for 1000. Level_100 exists even though the file
    // is empty. There is no Level_070.
    EXPECT_TRUE(map.Exists(LEVEL(2, 7)));
    EXPECT_TRUE(map.Exists(LEVEL(1, 1000)));
    EXPECT_TRUE(map.Exists(LEVEL(1, 100)));
    EXPECT_FALSE(map.Exists(LEVEL(2, 70)));
}

// SetLevelDir drops the current level and its parameters but keeps the tiles already made.
TEST_F(LevelMap, SetLevelDirForgetsTheLevelButKeepsTiles) {
    root.WritePicture("a.bmp", 4, 4);
    Level(1, 1, "Key=1\n[A]\nFilename=a.bmp\n");
    StartMap();
    map.Load(LEVEL(1, 1));
    ASSERT_EQ(map.TileCount(), 1);
    map.SetLevelDir("Maps");
    EXPECT_EQ(map.CurrLevel().skill, 0u);
    EXPECT_EQ(map.CurrLevel().level, 0u);
    EXPECT_EQ(map.Inifile().NullSection().KeyCount(), 0);
    EXPECT_EQ(map.TileCount(), 1);
}

TEST_F(LevelMap, SelectionTable) {
    for (unsigned n = 1; n <= 3; ++n) Level(1, n, "Name=" + std::to_string(n) + "\n[T]\nFilename=t.bmp\n");
    root.WritePicture("t.bmp", 4, 4);
    StartMap();

    // A missing level: false, nothing selected.
    map.Load(LEVEL(1, 2));
    // SetCurrLevel clears the loaded level before finding the target is missing.
    EXPECT_FALSE(map.SetCurrLevel(LEVEL(4, 1)));
    EXPECT_EQ(map.CurrLevel().skill, 0u);
    EXPECT_EQ(map.TileCount(), 0) << "SetCurrLevel clears first";

    // Opened, not loaded.
    kernel.calls.clear();
    // SetCurrLevel only opens the file: no world calls and no hooks.
    EXPECT_TRUE(map.SetCurrLevel(LEVEL(1, 2)));
    EXPECT_EQ(map.CurrLevel().level, 2u);
    EXPECT_EQ(Unnamed("Name"), "2");
    EXPECT_EQ(kernel.Count("SetWrap"), 0);
    EXPECT_EQ(kernel.Count("tile"), 0);

    // Increment on the last level changes nothing, tiles included.
    map.Load(LEVEL(1, 3));
    ASSERT_EQ(map.TileCount(), 1);
    // Level 4 does not exist, so IncrementLevel fails and leaves the level, parameters and tiles
    // as they were.
    EXPECT_FALSE(map.IncrementLevel());
    EXPECT_EQ(map.CurrLevel().level, 3u);
    EXPECT_EQ(Unnamed("Name"), "3");
    EXPECT_EQ(map.TileCount(), 1);

    // A successful increment clears and opens the next.
    map.Load(LEVEL(1, 1));
    // The increment clears tiles and opens level 2 without walking it.
    EXPECT_TRUE(map.IncrementLevel());
    EXPECT_EQ(map.CurrLevel().level, 2u);
    EXPECT_EQ(Unnamed("Name"), "2");
    EXPECT_EQ(map.TileCount(), 0);

    // A part 0: refused, cleared.
    map.Load(LEVEL(1, 1));
    // Skill 0 is refused after clearing, leaving no level, tiles or parameters.
    EXPECT_FALSE(map.Load(LEVEL(0, 5)));
    EXPECT_EQ(map.CurrLevel().skill, 0u);
    EXPECT_EQ(map.TileCount(), 0);
    EXPECT_EQ(map.Inifile().NullSection().KeyCount(), 0);

    // A missing file: false and one warning naming it; the world still gets its defaults.
    log.Clear();
    kernel.calls.clear();
    // A missing file gives one map warning naming it, yet the default scroll limits are still set.
    EXPECT_FALSE(map.Load(LEVEL(1, 9)));
    EXPECT_EQ(MapWarnings(), 1);
    EXPECT_EQ(log.WarningsContaining("Level_009.map"), 1);
    EXPECT_EQ(log.Warnings(), 1) << "the ini reader is not asked for the missing file";
    EXPECT_EQ(kernel.Count("SetScrollLimits(0, 0, 640, 480)"), 1);
    EXPECT_EQ(map.TileCount(), 0);

    EXPECT_TRUE(map.Load(LEVEL(1, 1)));
}

// Skill or level 0 never exists, even when the file is there, and counts as zero sections.
TEST_F(LevelMap, LevelZeroNeverExists) {
    Level(1, 0, "[A]\n");
    root.Write("Levels/SKILL0/Level_001.map", "[A]\n");
    StartMap();
    EXPECT_FALSE(map.Exists(LEVEL(1, 0)));
    EXPECT_FALSE(map.Exists(LEVEL(0, 1)));
    EXPECT_FALSE(map.SetCurrLevel(LEVEL(1, 0)));
    EXPECT_EQ(map.NumObjects(LEVEL(0, 1)), 0u);
}

TEST_F(LevelMap, SectionsGoToTheHooksInFileOrder) {
    root.WritePicture("c.bmp", 4, 4);
    Level(1, 1, "[A]\nPiece=Fuel\n[B]\nPiece=\n[C]\nFilename=c.bmp\n[D]\nType=Land\n");
    StartMap();
    // The tile hook refuses C, so C keeps no tile.
    map.refuseTiles = {"C"};
    Calls keys;
    map.inHook = [&keys](TestMap&, const KvInifile::SECTION& s) {
        keys.push_back(std::string(s.Name().c_str()) + ":" + s.Get("Piece").c_str() + ":" +
                       s.Get("Type").c_str());
    };
    Calls calls = LoadCalls(LEVEL(1, 1));
    EXPECT_EQ(keys, (Calls{"A:Fuel:", "B::", "C::", "D::Land"})) << "each hook gets its own section";
    Calls hooks;
    for (const std::string& call : calls)
        if (call.rfind("tile ", 0) == 0 || call.rfind("piece ", 0) == 0) hooks.push_back(call);
    // An empty Piece= makes B a tile, and D with only Type is a tile too.
    EXPECT_EQ(hooks, (Calls{"piece A", "tile B", "tile C", "tile D"}));
    // TileNames lists kept tiles: "-" marks one without a picture, and refused C is absent.
    EXPECT_EQ(map.TileNames(), (Calls{"-", "-"})) << "B and D have no picture, C was refused";
    EXPECT_EQ(kernel.Count("LoadPlain"), 0);
    kernel.calls.clear();
    map.ShowTile("D", false);
    map.ShowTile("D", true);
    // Showing or hiding a tile without a picture reaches no kernel call.
    EXPECT_TRUE(kernel.calls.empty());
}

// Each case calls a level-changing method from inside a hook. The call is refused with a warning
// and the walk finishes unchanged.
TEST_F(LevelMap, HooksMayReadButNotPullTheLevelAway) {
    root.WritePicture("p.bmp", 4, 4);
    Level(1, 1, "[A]\nFilename=p.bmp\n[B]\nPiece=Man\n[C]\nFilename=p.bmp\n[D]\n");
    Level(1, 2, "[X]\n");
    StartMap();
    struct Case {
        const char* name;
        std::function<void(TestMap&)> call;
    } cases[] = {
        {"Load", [](TestMap& m) { EXPECT_FALSE(m.Load(LEVEL(1, 2))); }},
        {"SetCurrLevel", [](TestMap& m) { EXPECT_FALSE(m.SetCurrLevel(LEVEL(1, 2))); }},
        {"IncrementLevel", [](TestMap& m) { EXPECT_FALSE(m.IncrementLevel()); }},
        {"Reload", [](TestMap& m) { m.Reload(); }},
        {"Clear", [](TestMap& m) { m.Clear(true); }},
        {"SetLevelDir", [](TestMap& m) { m.SetLevelDir("Elsewhere"); }},
        {"Uninit", [](TestMap& m) { m.Uninit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.inHook = [&c](TestMap& m, const KvInifile::SECTION&) { c.call(m); };
        log.Clear();
        LoadCalls(LEVEL(1, 1));
        EXPECT_EQ(kernel.Matching("tile "), (Calls{"tile A", "tile C", "tile D"}));
        EXPECT_EQ(kernel.Matching("piece "), (Calls{"piece B"}));
        // Four hook calls (A to D), each refused once.
        EXPECT_EQ(log.WarningsContaining("refused"), 4) << "once per hook call";
        EXPECT_EQ(map.TileNames(), (Calls{"A", "C", "-"}));
        EXPECT_EQ(map.CurrLevel().level, 1u);
        EXPECT_EQ(EntryKeyed("p.bmp")->Refs(), 2);
    }
    map.inHook = nullptr;
    // The ban lasts only during the walk.
    EXPECT_TRUE(map.Load(LEVEL(1, 2))) << "allowed again once the walk is over";
}

// Inside hooks, parameters may be read with defaults and written, existence checked and tile
// copies taken, all without warnings.
TEST_F(LevelMap, HooksReadParametersAndPicturesDuringTheWalk) {
    root.WritePicture("p.bmp", 4, 4);
    Level(1, 1, "[A]\nFilename=p.bmp\n[B]\nPiece=Man\n[C]\n");
    StartMap();
    std::vector<std::string> seen;
    map.inHook = [&seen](TestMap& m, const KvInifile::SECTION& s) {
        seen.push_back(s.Name().c_str());
        m.GetParameter(("New" + std::string(s.Name().c_str())).c_str(), "1");
        m.SetParameter("Written", s.Name());
        EXPECT_TRUE(m.Exists(LEVEL(1, 1)));
        EXPECT_TRUE(m.Inifile().IsLoaded());
        SMART_POINTER<KvOverlay> copy = m.Tile(s);
        (void)copy;
    };
    map.Load(LEVEL(1, 1));
    EXPECT_EQ(seen, (Calls{"A", "B", "C"}));
    EXPECT_EQ(Unnamed("NewB"), "1");
    // The last hook, C's, wrote last.
    EXPECT_EQ(Unnamed("Written"), "C");
    EXPECT_EQ(MapWarnings(), 0);
}

TEST_F(LevelMap, CountingSections) {
    root.WritePicture("p.bmp", 4, 4);
    Level(1, 1, "Title=x\nWrap=false\n[A]\nFilename=p.bmp\n[B]\nPiece=Fuel\n[C]\nFilename=p.bmp\n");
    StartMap();
    // Only the three named sections count, not the unnamed keys. A missing level counts 0.
    EXPECT_EQ(map.NumObjects(LEVEL(1, 1)), 3u);
    EXPECT_EQ(map.NumObjects(LEVEL(1, 5)), 0u);
    EXPECT_EQ(map.CurrLevel().skill, 0u) << "counting selects nothing";
    LoadCalls(LEVEL(1, 1));
    EXPECT_EQ(kernel.Count("tile ") + kernel.Count("piece "), 3);
    for (int pass = 0; pass < 2; ++pass) {
        // Each reload releases the old tiles first, so p.bmp stays at 2 references rather than
        // growing.
        map.Reload();
        EXPECT_EQ(map.TileNames(), (Calls{"A", "C"}));
        EXPECT_EQ(EntryKeyed("p.bmp")->Refs(), 2) << "each tile holds one reference";
    }
    // A reload walks the level as it is in memory: values put into it stay, the file is not read
    // again.
    map.SetParameter("Right", "2000");
    map.Inifile().GetSection("C").Put("Piece", "Fuel");
    kernel.calls.clear();
    map.Reload();
    // The reload uses the changed Right, read from memory.
    EXPECT_EQ(kernel.Count("SetScrollLimits(0, 0, 2000, 480)"), 1);
    EXPECT_EQ(map.TileNames(), (Calls{"A"}));
    // C, now a piece in memory, joins B as a piece, leaving only A tiled.
    EXPECT_EQ(kernel.Count("piece "), 2);
    EXPECT_EQ(Unnamed("Right"), "2000");
}

// Levels 1-3 of skill 1 and 1-2 of skill 3. Skill 2 has no level 1.
TEST_F(LevelMap, RandomLevelsAmongTheCountedSkills) {
    for (unsigned n = 1; n <= 3; ++n) Level(1, n, "[A]\n");
    for (unsigned n = 1; n <= 2; ++n) Level(3, n, "[A]\n");
    StartMap();
    struct Draw {
        uint64_t raw;
        LEVEL expected;
    };
    auto pick = [this](const LIST<unsigned>& skills, uint64_t raw) {
        // A fixed source makes the pick repeatable: raw 0 picks the first candidate and UINT64_MAX
        // the last. It is reset afterwards so other code gets real randomness.
        KvSetRandomSource([raw] { return raw; });
        map.RandomizeLevel(skills);
        KvSetRandomSource(nullptr);
        return map.CurrLevel();
    };
    LIST<unsigned> none;
    // Probing stops at skill 2 (no level 1): only skill 1 counts.
    EXPECT_EQ(pick(none, 0), LEVEL(1, 1));
    EXPECT_EQ(pick(none, UINT64_MAX), LEVEL(1, 3));
    // Probing stops at the first skill without level 1, so the default maximum is 1.
    EXPECT_EQ(map.MaxSkill(), 1u);
    map.SetMaxSkillLevel(3);
    EXPECT_TRUE(map.LevelCounts().empty()) << "counted again on demand";
    EXPECT_EQ(pick(none, UINT64_MAX), LEVEL(3, 2));
    // The counts cover skills 1 to 3, with 0 for skill 2.
    EXPECT_EQ(map.LevelCounts(), (std::vector<unsigned>{3, 0, 2}));
    LIST<unsigned> three;
    three.AddTail(3u);
    EXPECT_EQ(pick(three, 0), LEVEL(3, 1));
    // Skills outside the counts give no candidate: no level.
    LIST<unsigned> outside;
    outside.AddTail(0u);
    outside.AddTail(7u);
    // Skills 0 and 7 lie outside the counts, so nothing is selected.
    EXPECT_EQ(pick(outside, 0).skill, 0u);
    EXPECT_EQ(map.CurrLevel().level, 0u);
    map.Uninit();
    // Uninit drops the counts.
    EXPECT_TRUE(map.LevelCounts().empty());
}

TEST_F(LevelMap, StartUpTable) {
    root.Write("Pieces/man.pce", "[PARAMETERS]\nId=m\n");
    root.Write("Pieces/Fuel.PCE", "[PARAMETERS]\nId=f\n");
    root.Write("Pieces/notes.txt", "[PARAMETERS]\nId=n\n");
    root.Write("tiles.dat", "[Taxi]\nFilename=t.bmp\nCols=1\nRows=1\nNumImages=1\n");

    // Uninitialized kernel: Init returns 0 and reads nothing, leaving no piece keys, entries or
    // root.
    kernel.initialized = false;
    EXPECT_EQ(map.Init(root.Path().c_str()), 0);
    EXPECT_TRUE(map.pieceFileKeys.empty());
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(map.RootDir(), "");

    kernel.initialized = true;
    EXPECT_EQ(map.Init(root.Path().c_str()), 1);
    // Only .pce files count, matched in either case; notes.txt is skipped.
    EXPECT_EQ(map.pieceFileKeys, (Calls{"Fuel:f", "man:m"}));
    ASSERT_EQ(Entries().size(), 1u);
    // tiles.dat's single group becomes one global entry.
    EXPECT_TRUE(Entries()[0]->IsGlobal());
    EXPECT_EQ(map.CurrLevel().skill, 0u);
}

TEST_F(LevelMap, StartUpWithoutDataIsNoError) {
    // A root with no data still starts, and random selection then finds no skill.
    EXPECT_EQ(map.Init(root.Path().c_str()), 1);
    EXPECT_TRUE(map.pieceFileKeys.empty());
    EXPECT_FALSE(map.Exists(LEVEL(1, 1)));
    map.RandomizeLevel(LIST<unsigned>());
    EXPECT_EQ(map.MaxSkill(), 0u);
}

// Piece-file hooks run during Init. Load and Init from inside are both refused, which gives two
// warnings, and the level folder stays the first Init's.
TEST_F(LevelMap, PieceFileHooksCannotReenter) {
    root.Write("Pieces/A.PCE", "[PARAMETERS]\nId=a\n");
    Level(1, 1, "[A]\n");
    map.inPieceFile = [](TestMap& m, const KvInifile&) {
        EXPECT_FALSE(m.Load(LEVEL(1, 1)));
        EXPECT_EQ(m.Init("elsewhere"), 0);
    };
    StartMap();
    EXPECT_EQ(log.WarningsContaining("refused"), 2);
    EXPECT_EQ(map.LevelDir().c_str(), root.Path() + "Levels\\");
}

TEST_F(LevelMap, UninitLeavesNothingBehind) {
    root.WritePicture("p.bmp", 4, 4);
    root.Write("tiles.dat", "[G]\nFilename=p.bmp\nCols=1\nRows=1\nNumImages=1\n");
    Level(1, 1, "[A]\nFilename=p.bmp\n[B]\nTileGroup=G\n");
    StartMap();
    map.Load(LEVEL(1, 1));
    map.Uninit();
    EXPECT_EQ(map.TileCount(), 0);
    // Uninit drops tiles and every entry, the global tiles.dat group included.
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(map.CurrLevel().skill, 0u);
    // The parsed tiles.dat outlives Uninit.
    EXPECT_EQ(DELAYED_OVERLAY::g_iniTilesFile.NumSections(), 1) << "tiles.dat stays parsed";
}

TEST_F(LevelMap, AMapDestroyedWithoutUninitFreesItsCounts) {
    static_assert(!std::is_copy_constructible<KvZonechart>::value, "one level map, never copied");
    static_assert(!std::is_copy_assignable<KvZonechart>::value, "one level map, never copied");
    Level(1, 1, "[A]\n");
    // A second map on the same kernel, destroyed without Uninit after its counts were filled.
    auto other = std::make_unique<TestMap>(kernel);
    ASSERT_EQ(other->Init(root.Path().c_str()), 1);
    other->RandomizeLevel(LIST<unsigned>());
    EXPECT_EQ(other->LevelCounts().size(), 1u);
    other.reset(); // the sanitizer build reports a leak here if the counts were not freed
}

} // namespace
