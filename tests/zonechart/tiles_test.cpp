// Tiles of a level: set-up order, look-ups by name, showing and drawing, handles.

#include "zonechart_fixture.h"

#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Fixture for tiles made from sections of a loaded level. It checks their set-up through the
// recorded kernel calls and their state through the map.
class Tiles : public ZonechartTest {
protected:
    // Loads a one-level map whose file holds these sections.
    void LoadLevel(const std::string& sections) {
        root.Write("Levels/SKILL1/Level_001.map", sections);
        StartMap();
        ASSERT_TRUE(map.Load(LEVEL(1, 1)));
    }
    // The kernel calls made for one section's tile, from its copy on.
    Calls SetUpOf(const std::string& section) {
        Calls calls = kernel.calls;
        auto start = std::find(calls.begin(), calls.end(), "tile " + section);
        EXPECT_NE(start, calls.end());
        if (start == calls.end()) return {};
        Calls out;
        for (auto it = start + 1; it != calls.end(); ++it) {
            // rfind(prefix, 0) == 0 is a starts-with test.
            if (it->rfind("tile ", 0) == 0 || it->rfind("piece ", 0) == 0 || *it == "ResetWorld") break;
            out.push_back(*it);
        }
        return out;
    }
    KvInifile::SECTION Section(const char* name) { return map.Inifile().GetSection(name); }
};

TEST_F(Tiles, SetUpOrderOfATiledSectionWithEveryKey) {
    root.WritePicture("tree.bmp", 8, 8);
    // The shared picture is first used here, so its load and delay come inside this tile's set-up,
    // before the copy. Reverse=true appears as the second StartAnimation argument. Draw=FALSE is
    // read without regard to case.
    LoadLevel("[Tree]\nFilename=tree.bmp\nRows=2\nCols=2\nNumImages=4\nImage=3\nAnimate=true\nReverse=true\n"
              "AnimDelay=40\nZPos=600\nXPos=10\nYPos=-20\nType=Land\nGroup=2\nUseTransforms=TRUE\n"
              "UseLighting=true\nPreload=true\nDraw=FALSE\nMirrorX=true\nMirrorY=false\nAngle=90\n"
              "1000Angle=45000\n");
    EXPECT_EQ(SetUpOf("Tree"), (Calls{"LoadTiled(tree.bmp, key false, 2, 2, 4)",
                                      "SetAnimationDelay(40)",
                                      "CopyTiled",
                                      "SetCurrentImage(3)",
                                      "StartAnimation(false, true)",
                                      "SetZPos(600)",
                                      "SetWorldPos(10, -20)",
                                      "SetType(Land)",
                                      "RegisterThis",
                                      "ClipToPlayfield(true)",
                                      "SetGroup(2)",
                                      "UseGlobalTransforms(true)",
                                      "GetPixel(0, 0, false, false)",
                                      "UseGlobalLightingEffects(true)",
                                      "GetPixel(0, 0, false, false)",
                                      "GetPixel(0, 0, false, false)",
                                      "SetDraw(false)",
                                      "MirrorImage(true, false)",
                                      "SetAngle(90)",
                                      "Set1000Angle(45000)"}));
    TILE* tile = map.TileAt(0);
    EXPECT_EQ(tile->m_zpos, 600);
    // Angle=90 and 1000Angle=45000 are both set, and the later Set1000Angle decides the angle
    // kept.
    EXPECT_EQ(tile->m_overlay->Get1000Angle(), 45000) << "1000Angle is applied last";
    EXPECT_TRUE(tile->m_overlay->IsRegistered());
    EXPECT_EQ(tile->m_overlay->m_draw, 0);
    EXPECT_EQ(tile->m_overlay->GetType(), "Land");
}

TEST_F(Tiles, OptionalKeysTable) {
    root.WritePicture("p.bmp", 4, 4);
    struct Case {
        const char* keys;
        Calls expected; // what the plain tile's set-up does after its copy
    } cases[] = {
        {"",
         {"SetZPos(0)", "SetWorldPos(0, 0)", "SetType()", "RegisterThis", "ClipToPlayfield(true)",
          "MirrorImage(false, false)"}},
        {"Group=\nAngle=\n1000Angle=\n",
         {"SetZPos(0)", "SetWorldPos(0, 0)", "SetType()", "RegisterThis", "ClipToPlayfield(true)",
          "MirrorImage(false, false)"}},
        {"Group=0\nAngle=0\nDraw=true\nPreload=yes\n",
         {"SetZPos(0)", "SetWorldPos(0, 0)", "SetType()", "RegisterThis", "ClipToPlayfield(true)",
          "SetGroup(0)", "MirrorImage(false, false)", "SetAngle(0)"}},
        {"MirrorY=yes\nAngle=90\nImage=2\nAnimate=true\n",
         {"SetZPos(0)", "SetWorldPos(0, 0)", "SetType()", "RegisterThis", "ClipToPlayfield(true)",
          "MirrorImage(false, true)", "SetAngle(90)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        LoadLevel(std::string("[P]\nFilename=p.bmp\n") + c.keys);
        Calls calls = SetUpOf("P");
        auto copy = std::find(calls.begin(), calls.end(), "CopyPlain");
        ASSERT_NE(copy, calls.end());
        EXPECT_EQ(Calls(copy + 1, calls.end()), c.expected);
        // Each case loads a fresh level, so the last one's tiles and calls must go first.
        map.Uninit();
        kernel.calls.clear();
    }
}

TEST_F(Tiles, FramesOfATiledTile) {
    root.WritePicture("Tree.bmp", 8, 8);
    // [Bad] and [Neg] have no grid keys but share Tree.bmp with [T], whose entry is the 4-frame
    // group. Their frames 7 and -1 each warn, and both tiles are still made.
    LoadLevel("[T]\nFilename=Tree.bmp\nRows=2\nCols=2\nNumImages=4\nImage=3\nAnimate=true\n"
              "[Bad]\nFilename=Tree.bmp\nImage=7\n[Neg]\nFilename=Tree.bmp\nImage=-1\n");
    Calls t = SetUpOf("T");
    EXPECT_NE(std::find(t.begin(), t.end(), "SetCurrentImage(3)"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "StartAnimation(false, false)"), t.end());
    EXPECT_TRUE(map.TileAt(0)->m_shared->IsTileGroup());
    EXPECT_EQ(MapWarnings(), 2) << "Image 7 and Image -1 on 4 frames";
    EXPECT_EQ(log.WarningsContaining("[Bad]"), 1);
    EXPECT_EQ(map.TileCount(), 3);
}

TEST_F(Tiles, FindingTilesByName) {
    root.WritePicture("w.bmp", 4, 4);
    LoadLevel(
        "[Wall]\nFilename=w.bmp\nXPos=5\n[Bare]\n[W]\nFilename=w.bmp\nXPos=1\n[W]\nFilename=w.bmp\nXPos=2\n");
    EXPECT_EQ(map.TileRect("wall"), CRect(0, 0, 0, 0)) << "names are case-sensitive";
    EXPECT_EQ(map.TileRect("Bare"), CRect(0, 0, 0, 0)) << "a tile without picture is skipped";
    EXPECT_EQ(map.TileRect("unknown"), CRect(0, 0, 0, 0));
    // Only the first tile with a matching name is hidden; the second W stays registered.
    map.ShowTile("W", false);
    EXPECT_FALSE(map.TileAt(2)->m_overlay->IsRegistered()) << "the first of two";
    EXPECT_TRUE(map.TileAt(3)->m_overlay->IsRegistered());
    // A tile without a picture never intersects anything.
    EXPECT_FALSE(map.IntersectsTile(Section("Bare"), CPoint(0, 0)));
}

// Among hundreds of sections a name still finds the first tile of that name with a picture (names
// case-sensitive), through a reload too, and nothing of a level no longer loaded.
TEST_F(Tiles, FindingTilesByNameAmongManySectionsTable) {
    root.WritePicture("w.bmp", 4, 4);
    std::string level;
    for (int i = 0; i < 500; ++i)
        level += "[T" + std::to_string(i) + "]\nFilename=w.bmp\nXPos=" + std::to_string(10 * i) + "\n";
    // The indexes are T0..T499 at 0..499, then Late (no picture) 500, late 501, Late 502 and Late
    // 503. So "Late" finds 502, the first Late with a picture.
    level += "[Late]\n[late]\nFilename=w.bmp\nXPos=7001\n[Late]\nFilename=w.bmp\nXPos=7002\n"
             "[Late]\nFilename=w.bmp\nXPos=7003\n";
    LoadLevel(level);
    ASSERT_EQ(map.TileCount(), 504);
    struct Case {
        const char* name;
        int tile; // index in the level's tiles; -1: none found
    } cases[] = {
        {"T0", 0},     {"T499", 499}, {"T250", 250}, {"t250", -1},
        {"Late", 502}, {"late", 501}, {"LATE", -1},  {"T500", -1},
    };
    // The tiles a name hides, by index.
    const auto hiddenBy = [this](const char* name) {
        map.ShowTile(name, false);
        std::vector<int> hidden;
        for (int i = 0; i < map.TileCount(); ++i) {
            const KvOverlay* overlay = map.TileAt(unsigned(i))->m_overlay;
            if (overlay && !overlay->IsRegistered()) hidden.push_back(i);
        }
        map.ShowTile(name, true);
        return hidden;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            EXPECT_EQ(hiddenBy(c.name), c.tile < 0 ? std::vector<int>{} : std::vector<int>{c.tile})
                << c.name << " pass " << pass;
            const CRect rect =
                c.tile < 0 ? CRect(0, 0, 0, 0) : map.TileAt(unsigned(c.tile))->m_overlay->ScreenRect();
            EXPECT_EQ(map.TileRect(c.name), rect) << c.name;
        }
        // The second pass checks the same answers on the tiles made anew.
        map.Reload(); // the tiles are made anew
        ASSERT_EQ(map.TileCount(), 504);
    }
    map.ShowTile("Late", false);
    EXPECT_FALSE(map.TileAt(502)->m_overlay->IsRegistered());
    EXPECT_TRUE(map.TileAt(503)->m_overlay->IsRegistered());
    map.TurnDraw(Section("T499"), false);
    EXPECT_EQ(map.TileAt(499)->m_overlay->m_draw, 0);

    root.Write("Levels/SKILL1/Level_002.map", "[Other]\nFilename=w.bmp\n");
    // The names of level 1 now find nothing; only level 2's one tile answers.
    ASSERT_TRUE(map.Load(LEVEL(1, 2)));
    EXPECT_EQ(map.TileRect("T0"), CRect(0, 0, 0, 0));
    EXPECT_EQ(hiddenBy("T0"), std::vector<int>{});
    EXPECT_EQ(hiddenBy("Other"), std::vector<int>{0});
}

TEST_F(Tiles, ShowingAndDrawing) {
    root.WritePicture("s.bmp", 4, 4);
    LoadLevel("[Sign]\nFilename=s.bmp\nDraw=false\n");
    KvOverlay* sign = map.TileAt(0)->m_overlay;
    struct Step {
        const char* name;
        bool show;
        int redraws;
        bool registered;
    } steps[] = {
        {"Sign", false, 1, false}, {"Sign", false, 0, false}, {"Sign", true, 1, true},
        {"Sign", true, 0, true},   {"sign", false, 0, true},  {"Nothing", false, 0, true},
    };
    for (const Step& s : steps) {
        kernel.calls.clear();
        map.ShowTile(s.name, s.show);
        EXPECT_EQ(kernel.Count("ForceRedrawAll"), s.redraws) << s.name << " " << s.show;
        EXPECT_EQ(sign->IsRegistered(), s.registered) << s.name << " " << s.show;
    }
    // Showing and hiding go through registration and leave the draw flag from Draw=false as it
    // was.
    EXPECT_EQ(sign->m_draw, 0);
    map.TurnDraw(Section("Sign"), true);
    EXPECT_EQ(sign->m_draw, 1);
    // Turning drawing on also sets m_redraw to 2.
    EXPECT_EQ(sign->m_redraw, 2);
    map.TurnDraw(Section("Sign"), false);
    EXPECT_EQ(sign->m_draw, 0);
}

TEST_F(Tiles, ScrollingSkipsTilesWithoutPicture) {
    root.WritePicture("s.bmp", 4, 4);
    // [None] has no picture and takes index 1, so the pictured tiles are 0 and 2.
    LoadLevel("[A]\nFilename=s.bmp\nXPos=10\nYPos=20\n[None]\n[B]\nFilename=s.bmp\nXPos=-5\n");
    KvOverlay* a = map.TileAt(0)->m_overlay;
    KvOverlay* b = map.TileAt(2)->m_overlay;
    int ax = a->ScreenX(), ay = a->ScreenY(), bx = b->ScreenX();
    map.ScrollAllTiles(3, -4);
    EXPECT_EQ(a->ScreenX(), ax + 3);
    EXPECT_EQ(a->ScreenY(), ay - 4);
    EXPECT_EQ(b->ScreenX(), bx + 3);
}

// Tiles anywhere in the int range scroll by any amount; what passes an end of the range is kept in
// the tile's own position and comes back whole.
TEST_F(Tiles, ScrollingAtTheEndsOfTheIntRange) {
    root.WritePicture("s.bmp", 4, 4);
    struct Row {
        const char* xpos;
        const char* ypos;
        std::vector<std::pair<int, int>> moves;
        int x, y; // world position after the moves
    };
    const Row rows[] = {
        {"2147483647", "-2147483648", {{1, -1}, {-1, 1}, {-10, 10}}, INT_MAX - 10, INT_MIN + 10},
        {"10", "20", {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}}, 9, 19},
        {"-2147483647", "2147483646", {{-1, 1}, {-1, 1}, {2, -2}}, INT_MIN + 1, INT_MAX - 1},
        {"-2147483648",
         "2147483647",
         {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {1, -1}},
         INT_MIN,
         INT_MAX - 2},
    };
    for (const Row& row : rows) {
        LoadLevel(std::string("[A]\nFilename=s.bmp\nXPos=") + row.xpos + "\nYPos=" + row.ypos + "\n");
        KvOverlay* a = map.TileAt(0)->m_overlay;
        for (const auto& move : row.moves) map.ScrollAllTiles(move.first, move.second);
        EXPECT_EQ(a->WorldX(), row.x) << row.xpos;
        EXPECT_EQ(a->WorldY(), row.y) << row.ypos;
        // Each row loads its own level, so the last row's tile is released first.
        map.Uninit();
    }
}

TEST_F(Tiles, HandlesTable) {
    root.WritePicture("plain.bmp", 4, 4);
    root.WritePicture("strip.bmp", 8, 4);
    root.Write("tiles.dat", "[Strip]\nFilename=strip.bmp\nCols=2\nRows=1\nNumImages=2\n");
    StartMap();
    KvInifile ini = IniText("[Plain]\nFilename=plain.bmp\n[Group]\nTileGroup=Strip\n"
                            "[Tiled]\nFilename=strip.bmp\nCols=2\nRows=1\nNumImages=2\n[None]\nType=Land\n"
                            "[Unknown]\nTileGroup=Nope\n");
    struct Case {
        const char* section;
        bool tile;
        bool group;
    } cases[] = {
        {"Plain", true, false}, {"Group", false, true},    {"Tiled", false, true},
        {"None", false, false}, {"Unknown", false, false},
    };
    for (const Case& c : cases) {
        SMART_POINTER<KvOverlay> tile = map.Tile(SectionOf(ini, c.section));
        SMART_POINTER<KvTiledOverlay> group = map.TileGroup(SectionOf(ini, c.section));
        EXPECT_NE(tile.Block(), nullptr) << c.section << ": never a null handle";
        EXPECT_NE(group.Block(), nullptr) << c.section;
        EXPECT_EQ(tile.Get() != nullptr, c.tile) << c.section;
        EXPECT_EQ(group.Get() != nullptr, c.group) << c.section;
    }
    // By name, TileGroup finds [Strip] in any case. An undeclared name gets an empty group made on
    // the spot.
    SMART_POINTER<KvTiledOverlay> byName = map.TileGroup(KvString("strip"));
    ASSERT_NE(byName.Get(), nullptr);
    SMART_POINTER<KvTiledOverlay> undeclared = map.TileGroup(KvString("Nope"));
    ASSERT_NE(undeclared.Get(), nullptr) << "an undeclared group still gives an (empty) overlay";
    EXPECT_EQ(undeclared->Width(), 0);
    // Handles hold no reference: the shared pictures are released again.
    EXPECT_EQ(EntryKeyed("plain.bmp")->Refs(), 0);
    EXPECT_EQ(EntryKeyed("Strip")->Refs(), 0);
}

TEST_F(Tiles, LoadAndClearBalanceTheSharedCounts) {
    root.WritePicture("p.bmp", 4, 4);
    root.Write("tiles.dat", "[G]\nFilename=p.bmp\nCols=1\nRows=1\nNumImages=1\n[P]\nFilename=p.bmp\nCols=1\n"
                            "Rows=1\nNumImages=1\nPersistent=true\n");
    // [D] finds G in another case, so G is counted twice. P starts at 1, being persistent, and [B]
    // adds one. [C] counts on its own entry keyed p.bmp, apart from the groups drawing on the same
    // file.
    LoadLevel("[A]\nTileGroup=G\n[B]\nTileGroup=P\n[C]\nFilename=p.bmp\n[D]\nTileGroup=g\n");
    EXPECT_EQ(EntryKeyed("G")->Refs(), 2);
    EXPECT_EQ(EntryKeyed("P")->Refs(), 2);
    EXPECT_EQ(EntryKeyed("p.bmp")->Refs(), 1);
    // A second level: the first one's references are gone, the second's counted.
    root.Write("Levels/SKILL1/Level_002.map", "[E]\nTileGroup=G\n[F]\nFilename=P.BMP\n[H]\nFilename=p.bmp\n");
    ASSERT_TRUE(map.Load(LEVEL(1, 2)));
    EXPECT_EQ(EntryKeyed("G")->Refs(), 1);
    EXPECT_EQ(EntryKeyed("P")->Refs(), 1);
    EXPECT_EQ(EntryKeyed("p.bmp")->Refs(), 2);
    // The clear releases level 2's references. p.bmp, being non-global, is deleted at 0, while G
    // and P stay.
    map.Clear(true);
    EXPECT_EQ(EntryKeyed("G")->Refs(), 0);
    EXPECT_EQ(EntryKeyed("P")->Refs(), 1) << "as before the load";
    EXPECT_EQ(EntryKeyed("p.bmp"), nullptr);
    EXPECT_EQ(Entries().size(), 2u);
    // A picture made again after its entry went is a new entry, found by every section naming it.
    ASSERT_TRUE(map.Load(LEVEL(1, 2)));
    EXPECT_EQ(EntryKeyed("p.bmp")->Refs(), 2);
    EXPECT_EQ(Entries().size(), 3u);
}

} // namespace
