// The level name the map relies on, and the hooks' defaults.

#include "zonechart_fixture.h"

namespace {

// The rows pin down the order the map relies on: skill first, then level, so {1,9} < {2,1} and
// {1,5} < {2,0}. A level numbered 0 on the left is neither equal nor less, even against {0,0}.
TEST(LevelName, ComparisonsTheMapRelies) {
    struct Case {
        LEVEL a, b;
        bool equal, less;
    } cases[] = {
        {{0, 0}, {0, 0}, false, false}, {{1, 2}, {1, 2}, true, false}, {{1, 2}, {1, 3}, false, true},
        {{1, 0}, {2, 1}, false, false}, {{1, 9}, {2, 1}, false, true}, {{2, 3}, {2, 3}, true, false},
        {{2, 1}, {1, 9}, false, false}, {{1, 5}, {2, 0}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal)
            << c.a.skill << "," << c.a.level << " == " << c.b.skill << "," << c.b.level;
        EXPECT_EQ(c.a < c.b, c.less) << c.a.skill << "," << c.a.level << " < " << c.b.skill << ","
                                     << c.b.level;
    }
}

// Overrides nothing.
class PlainMap : public KvZonechart {
public:
    // The number of tiles the map kept after loading.
    int TileCount() const { return m_tiles.GetCount(); }
};

TEST_F(ZonechartTest, DefaultHooksTileEveryNonPieceSection) {
    root.WritePicture("p.bmp", 4, 4);
    root.Write("Pieces/Fuel.PCE", "[PARAMETERS]\nType=Fuel\n");
    root.Write("Levels/SKILL1/Level_001.map",
               "[A]\nFilename=p.bmp\n[B]\nPiece=Fuel\n[C]\nType=Land\n[D]\nPiece=\nFilename=p.bmp\n");
    PlainMap plain;
    ASSERT_EQ(plain.Init(root.Path().c_str()), 1);
    EXPECT_TRUE(plain.Load(LEVEL(1, 1)));
    // A, C and D are tiles. B names a piece, C is tiled without a picture, and D's empty Piece=
    // still counts as a tile section.
    EXPECT_EQ(plain.TileCount(), 3);
    // A and D both name p.bmp, and each tile holds one reference.
    EXPECT_EQ(EntryKeyed("p.bmp")->Refs(), 2);
    plain.Uninit();
}

} // namespace
