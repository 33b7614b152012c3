// Shared, reference-counted pictures: keys, tiled or plain, frame lists, counts.

#include "zonechart_fixture.h"

#include "lumen/kv_overlay.h"

namespace {

using Calls = std::vector<std::string>;

// Fixture for the shared picture entries behind DELAYED_OVERLAY, reached through its static
// look-ups.
class SharedPictures : public ZonechartTest {
protected:
    // tiles.dat of the root, then the map started on it.
    void Tiles(const std::string& text) {
        root.Write("tiles.dat", text);
        StartMap();
    }
    // Wraps the keys in a section named [S] and looks up, or makes, the shared entry for that
    // section.
    DELAYED_OVERLAY* Find(const std::string& sectionText) {
        KvInifile ini = IniText("[S]\n" + sectionText);
        return DELAYED_OVERLAY::FindDOverlay(SectionOf(ini, "S"));
    }
};

TEST_F(SharedPictures, OneEntryPerFileWhateverItsCase) {
    Tiles("");
    // The entry is made by the first section. The second section's other case, mask and grid do
    // not change it: it stays a plain picture loaded with the first section's colour key.
    DELAYED_OVERLAY* rock = Find("Filename=Rock.png\nColorKey=true\n");
    DELAYED_OVERLAY* again =
        Find("Filename=ROCK.PNG\nAlphaMask=rock_mask.bmp\nRows=2\nCols=2\nNumImages=4\n");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock, again);
    EXPECT_EQ(Entries().size(), 1u);
    // Nothing is loaded until the first reference. The second AddRef does not load again, so
    // exactly one Load call is recorded.
    rock->AddRef();
    again->AddRef();
    EXPECT_EQ(kernel.Matching("Load"), (Calls{"LoadPlain(Rock.png, key true)"}));
    EXPECT_FALSE(rock->IsTileGroup());
    // Two SubRefs balance the two AddRefs above.
    rock->SubRef(false);
    rock->SubRef(false);
}

TEST_F(SharedPictures, AFileNamedLikeAGroupGetsTheGroup) {
    // Groups declared in tiles.dat are made at start-up and keyed by the section name; the look-up
    // by name ignores case.
    Tiles("[Crate]\nFilename=crate.bmp\nCols=1\nRows=1\nNumImages=1\n");
    DELAYED_OVERLAY* group = DELAYED_OVERLAY::FindDOverlay(KvString("crate"));
    // A Filename equal to a group's name, in any case, gets that group instead of a new plain
    // entry.
    EXPECT_EQ(Find("Filename=CRATE\n"), group);
    EXPECT_EQ(Find("TileGroup=Crate\n"), group);
    EXPECT_EQ(Entries().size(), 1u);
}

// A plain picture and a tile group asked for by the same name are two entries; a section naming
// the file gets the one made first, and the other once the first is gone.
TEST_F(SharedPictures, APictureAndAGroupOfOneNameInTheOrderMade) {
    Tiles("");
    // The plain entry comes first. The group of the same name, looked up directly, is a second
    // entry marked as a tile group.
    DELAYED_OVERLAY* plain = Find("Filename=crate.bmp\n");
    DELAYED_OVERLAY* group = DELAYED_OVERLAY::FindDOverlay(KvString("CRATE.BMP"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(group, plain);
    EXPECT_FALSE(plain->IsTileGroup());
    EXPECT_TRUE(group->IsTileGroup());
    EXPECT_EQ(Entries().size(), 2u);
    // Case is ignored for both look-ups. Each still returns the entry of its own kind while both
    // exist.
    EXPECT_EQ(Find("Filename=Crate.bmp\n"), plain);
    EXPECT_EQ(DELAYED_OVERLAY::FindDOverlay(KvString("crate.bmp")), group);
    plain->AddRef();
    plain->SubRef(true); // the last reference: deleted and off the list
    EXPECT_EQ(Find("Filename=crate.bmp\n"), group);
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(SharedPictures, TiledOrPlainTable) {
    // A section counts as tiled only if Rows, Cols and NumImages all give positive numbers. "2x"
    // reads as 2, while a zero, a negative or an empty value makes it plain.
    Tiles("");
    struct Case {
        const char* keys;
        bool tiled;
    } cases[] = {
        {"Rows=2\nCols=2\nNumImages=4\n", true},   {"Rows=2\nCols=0\nNumImages=4\n", false},
        {"Rows=-1\nCols=2\nNumImages=4\n", false}, {"", false},
        {"Rows=2x\nCols=2\nNumImages=4\n", true},  {"Rows=2\nCols=2\nNumImages=\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case uses a new file name, so it makes its own entry instead of finding the one
        // from an earlier case.
        std::string file = "f" + std::to_string(n++) + ".png";
        DELAYED_OVERLAY* entry = Find("Filename=" + file + "\n" + c.keys);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->IsTileGroup(), c.tiled) << c.keys;
        // Entries made from level sections are never global; only tiles.dat groups are.
        EXPECT_FALSE(entry->IsGlobal());
    }
}

TEST_F(SharedPictures, FrameListTable) {
    Tiles("");
    std::string thousand;
    std::string expectedThousand;
    for (int i = 0; i < 1000; ++i) {
        // The thousand-item list cycles 0..3, so every frame is valid for NumImages=4. The
        // expected text is built the same way because items come back comma-joined.
        thousand += (i ? "," : "") + std::to_string(i % 4);
        expectedThousand += (i ? "," : "") + std::to_string(i % 4);
    }
    struct Case {
        std::string set;
        Calls calls; // after the load
    } cases[] = {
        {"0,1,2,1", {"SetAnimationSet(0,1,2,1)", "SetAnimationDelay(80)"}},
        {"3, 1 ,2", {"SetAnimationSet(3,1,2)", "SetAnimationDelay(80)"}},
        {"1,,2", {"SetAnimationSet(1,0,2)", "SetAnimationDelay(80)"}},
        {",1", {"SetAnimationSet(0,1)", "SetAnimationDelay(80)"}},
        {"1,2,", {"SetAnimationSet(1,2)", "SetAnimationDelay(80)"}},
        {"", {"SetAnimationDelay(80)"}},
        {thousand, {"SetAnimationSet(" + expectedThousand + ")", "SetAnimationDelay(80)"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.substr(0, 20));
        std::string file = "anim" + std::to_string(n++) + ".png";
        DELAYED_OVERLAY* entry = Find(
            "Filename=" + file + "\nCols=2\nRows=2\nNumImages=4\nAnimDelay=80\nAnimationSet=" + c.set + "\n");
        // Cleared here so that calls[0] is the load triggered by the first AddRef.
        kernel.calls.clear();
        entry->AddRef();
        ASSERT_FALSE(kernel.calls.empty());
        EXPECT_EQ(kernel.calls[0], "LoadTiled(" + file + ", key false, 2, 2, 4)");
        EXPECT_EQ(Calls(kernel.calls.begin() + 1, kernel.calls.end()), c.calls);
        // The list is used up: a picture made again (after a clear) has none.
        entry->SubRef(true);
    }
}

TEST_F(SharedPictures, ReferenceCounting) {
    Tiles("");
    // The entry is made now, but nothing is loaded until the first AddRef.
    DELAYED_OVERLAY* entry = Find("Filename=tree.png\n");
    kernel.calls.clear();
    for (int i = 0; i < 3; ++i) entry->AddRef();
    EXPECT_EQ(kernel.calls, (Calls{"LoadPlain(tree.png, key false)"}));
    KvOverlay* picture = entry->Overlay();
    ASSERT_NE(picture, nullptr);
    // At count 0 the picture is hidden once, not deleted. Deleting needs SubRef(true).
    for (int i = 0; i < 3; ++i) entry->SubRef(false);
    EXPECT_EQ(entry->Refs(), 0);
    EXPECT_EQ(kernel.Matching("Hide").size(), 1u);
    EXPECT_EQ(Entries().size(), 1u) << "kept while hidden";
    kernel.calls.clear();
    entry->AddRef();
    EXPECT_EQ(kernel.calls, (Calls{"Show"})) << "shown again, not reloaded";
    EXPECT_EQ(entry->Overlay(), picture);
    entry->SubRef(false);
    kernel.calls.clear();
    // Both SubRefs find the count already at 0: neither hides, deletes nor takes the count below
    // 0.
    entry->SubRef(false);
    entry->SubRef(true);
    EXPECT_EQ(entry->Refs(), 0);
    EXPECT_TRUE(kernel.calls.empty()) << "nothing happens at count 0";
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(SharedPictures, DestroyOnTheLastReference) {
    // [Global] is declared in tiles.dat, so it is global.
    Tiles("[Global]\nFilename=g.png\nCols=1\nRows=1\nNumImages=1\n");
    DELAYED_OVERLAY* local = Find("Filename=local.png\n");
    local->AddRef();
    // A non-global entry released with SubRef(true) at its last reference is deleted.
    local->SubRef(true);
    EXPECT_EQ(EntryKeyed("local.png"), nullptr) << "deleted and off the list";

    DELAYED_OVERLAY* global = EntryKeyed("Global");
    ASSERT_NE(global, nullptr);
    global->AddRef();
    kernel.calls.clear();
    // A global entry at its last reference is only hidden, even with SubRef(true), and stays on
    // the list.
    global->SubRef(true);
    EXPECT_EQ(kernel.calls, (Calls{"Hide"}));
    EXPECT_EQ(EntryKeyed("Global"), global);
}

TEST_F(SharedPictures, LevelClearRemovesEveryNonGlobalEntry) {
    Tiles("[G1]\nFilename=g1.png\nCols=1\nRows=1\nNumImages=1\n");
    DELAYED_OVERLAY* n1 = Find("Filename=n1.png\n");
    root.Write("tiles2.dat", "[G2]\nFilename=g2.png\nCols=1\nRows=1\nNumImages=1\n");
    // Init with a second file adds G2 to the list after n1, so the list runs G1, n1, G2, n2.
    DELAYED_OVERLAY::Init((root.Path() + "tiles2.dat").c_str()); // a second global after n1
    DELAYED_OVERLAY* n2 = Find("Filename=n2.png\n");
    n1->AddRef();
    n2->AddRef();
    EntryKeyed("G1")->AddRef();
    ASSERT_EQ(Entries().size(), 4u);
    // n1 and n2 are removed despite holding a reference. The globals stay in list order with their
    // counts unchanged.
    DELAYED_OVERLAY::ClearAllNonGlobalTiles();
    std::vector<std::string> keys;
    for (DELAYED_OVERLAY* e : Entries()) keys.push_back(e->Key().c_str());
    EXPECT_EQ(keys, (Calls{"G1", "G2"}));
    EXPECT_EQ(EntryKeyed("G1")->Refs(), 1);
    EXPECT_EQ(EntryKeyed("G2")->Refs(), 0);
}

TEST_F(SharedPictures, PersistentGroupsAreMadeAtStartUpAndKept) {
    // The file sits in a subfolder written with a backslash in tiles.dat, and is loaded under that
    // name.
    root.WritePicture("Sprites/taxi.bmp", 8, 4);
    Tiles(
        "[Taxi]\nFilename=Sprites\\taxi.bmp\nAlphaMask=Sprites\\taxi_mask.bmp\nCols=2\nRows=1\nNumImages=2\n"
        "Persistent=TRUE\nAnimDelay=50\nAnimationSet=1,0\n");
    DELAYED_OVERLAY* taxi = EntryKeyed("taxi");
    ASSERT_NE(taxi, nullptr);
    // Persistent makes the start-up code take one reference, so the group is loaded at once and
    // counted 1.
    EXPECT_EQ(taxi->Refs(), 1);
    EXPECT_TRUE(taxi->IsPersistent());
    // Groups asked for by name take no animation from tiles.dat.
    EXPECT_EQ(kernel.Matching("Load"),
              (Calls{"LoadTiled(Sprites\\taxi.bmp, mask Sprites\\taxi_mask.bmp, 2, 1, 2)"}));
    EXPECT_EQ(kernel.Count("SetAnimationSet"), 0);
    // The AnimDelay of 50 is not used either: the delay set is 0.
    EXPECT_EQ(kernel.Count("SetAnimationDelay(0)"), 1);
    map.Clear(true);
    DELAYED_OVERLAY::ClearAllNonGlobalTiles();
    // Neither a map clear nor clearing non-global entries releases the persistent reference, so no
    // Hide is seen.
    EXPECT_EQ(kernel.Count("Hide"), 0);
    EXPECT_EQ(taxi->Refs(), 1);
}

TEST_F(SharedPictures, UnknownGroups) {
    Tiles("[Known]\nFilename=k.png\nCols=1\nRows=1\nNumImages=1\n");
    size_t before = Entries().size();
    log.Clear();
    // A section naming an undeclared group gets null, no entry is made and one warning names the
    // group.
    EXPECT_EQ(Find("TileGroup=Nope\n"), nullptr);
    EXPECT_EQ(Entries().size(), before) << "nothing made for an unknown group";
    EXPECT_EQ(MapWarnings(), 1);
    EXPECT_EQ(log.WarningsContaining("Nope"), 1);

    log.Clear();
    // Asking for the group directly by name does make an entry: an empty, non-global tile group,
    // shared in any case of the name. The map's warning count stays at the one from the section.
    DELAYED_OVERLAY* first = DELAYED_OVERLAY::FindDOverlay(KvString("Nope"));
    DELAYED_OVERLAY* second = DELAYED_OVERLAY::FindDOverlay(KvString("NOPE"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->IsGlobal());
    EXPECT_TRUE(first->IsTileGroup());
    EXPECT_EQ(first->File(), "");
    EXPECT_EQ(MapWarnings(), 1);
    first->AddRef(); // an empty picture, no crash
    ASSERT_NE(first->Overlay(), nullptr);
    EXPECT_EQ(first->Overlay()->Width(), 0);
    first->SubRef(true);
}

TEST_F(SharedPictures, MaskOrKeyTable) {
    Tiles("");
    struct Case {
        const char* keys;
        const char* load;
    } cases[] = {
        {"Filename=a.png\nAlphaMask=a_mask.bmp\nColorKey=true\n", "LoadPlain(a.png, mask a_mask.bmp)"},
        {"Filename=b.png\nColorKey=TRUE\n", "LoadPlain(b.png, key true)"},
        {"Filename=c.png\nColorKey=yes\n", "LoadPlain(c.png, key false)"},
        {"Filename=d.png\nCols=2\nRows=1\nNumImages=2\nAlphaMask=d_mask.bmp\n",
         "LoadTiled(d.png, mask d_mask.bmp, 2, 1, 2)"},
        {"Filename=e.png\nCols=2\nRows=1\nNumImages=2\nColorKey=true\n",
         "LoadTiled(e.png, key true, 2, 1, 2)"},
    };
    for (const Case& c : cases) {
        kernel.calls.clear();
        Find(c.keys)->AddRef();
        ASSERT_FALSE(kernel.calls.empty());
        EXPECT_EQ(kernel.calls[0], c.load);
    }
}

TEST_F(SharedPictures, BadFrameDataWarnsOnceAndStillMakesThePicture) {
    struct Case {
        const char* tiles;
        const char* section; // a level section asking for the file (empty: none)
        const char* mention;
    } cases[] = {
        {"[Zero]\nFilename=z.png\nCols=0\nRows=1\nNumImages=1\n", "", "[Zero]"},
        {"[NoGrid]\nFilename=z.png\n", "", "[NoGrid]"},
        {"[NoFile]\nCols=1\nRows=1\nNumImages=1\n", "", "[NoFile]"},
        {"[TooMany]\nFilename=z.png\nCols=2\nRows=1\nNumImages=3\n", "", "[TooMany]"},
        {"", "Filename=f.png\nCols=2\nRows=2\nNumImages=4\nAnimationSet=0,4\n", "[S]"},
        {"", "Filename=f.png\nCols=2\nRows=2\nNumImages=4\nAnimationSet=-1\n", "[S]"},
        {"[Grp]\nFilename=g.png\nCols=2\nRows=1\nNumImages=2\nAnimationSet=0,1,2\n", "TileGroup=Grp\n",
         "[Grp]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mention);
        root.Write("tiles.dat", c.tiles);
        log.Clear();
        StartMap();
        DELAYED_OVERLAY* entry = nullptr;
        if (*c.section) {
            DELAYED_OVERLAY::Uninit(); // so the level section makes the group's entry
            entry = Find(c.section);
        } else {
            // Cases without a level section check the one global entry made from that tiles.dat.
            entry = Entries().at(0);
        }
        EXPECT_EQ(MapWarnings(), 1);
        EXPECT_EQ(log.WarningsContaining(c.mention), 1);
        ASSERT_NE(entry, nullptr);
        entry->AddRef();
        EXPECT_EQ(kernel.Count("Load"), 1);
        // Each case starts over: the map is released and StartMap reads the next tiles.dat.
        map.Uninit();
        kernel.calls.clear();
    }
}

TEST_F(SharedPictures, UninitDeletesEveryPictureAndKeepsTilesDat) {
    Tiles("[A]\nFilename=a.png\nCols=1\nRows=1\nNumImages=1\nPersistent=true\n[B]\nFilename=b.png\n");
    Find("Filename=x.png\n")->AddRef();
    ASSERT_EQ(Entries().size(), 3u);
    // Uninit deletes every entry, global and persistent ones too, but keeps tiles.dat as read: its
    // 2 sections remain.
    DELAYED_OVERLAY::Uninit();
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(DELAYED_OVERLAY::g_iniTilesFile.NumSections(), 2);
    // After Uninit a level section's group is made from tiles.dat again, not global.
    DELAYED_OVERLAY* again = Find("TileGroup=a\n");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsGlobal());
    EXPECT_EQ(again->Refs(), 1) << "persistent";
}

} // namespace
