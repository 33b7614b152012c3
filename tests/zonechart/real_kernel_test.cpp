// The level map over the real kernel and back-end (headless): pictures are decoded,
// copied, drawn and read back.

#include "zonechart_fixture.h"

#include "lumen/kv_lumen_app.h"
#include "lumen/lumen.h"
#include "testing/harness.h"

#include <climits>
#include <memory>

namespace {

class RealKernel : public ZonechartTest {
protected:
    void SetUp() override {
        kernel.forward = true;
        harness = std::make_unique<kvtesting::Harness>();
        ASSERT_TRUE(harness->OpenDisplay(app));
        // p.bmp is 4 by 4 and its pixels follow PictureColour. Tree.bmp is 8 by 8, which is why a
        // 2 by 2 grid of it gives frames 4 wide in FramesOfTiledTiles.
        root.WritePicture("p.bmp", 4, 4);
        root.WritePicture("Tree.bmp", 8, 8);
    }
    // The map is released first, then the graphics, then the kernel, so the map's overlays go
    // before the graphics and kernel they were made on.
    void TearDown() override {
        map.Uninit();
        app.UninitGraphics();
        kvtesting::Harness::ResetKernel();
    }
    void LoadLevel(const std::string& sections) {
        root.Write("Levels/SKILL1/Level_001.map", sections);
        StartMap();
        ASSERT_TRUE(map.Load(LEVEL(1, 1)));
    }
    // Pixel (x, y) of p.bmp as the back buffer holds it (0xAARRGGBB).
    static uint32_t PictureColour(int x, int y) {
        // The expected ARGB pixel is built from the same formula per channel. For (1, 2): red is
        // 100+1+2 = 103 (0x67), green is 20+10 = 30 (0x1E) and blue is 10+7 = 17 (0x11), giving
        // 0xFF671E11.
        return 0xFF000000u | uint32_t(100 + x + y) << 16 | uint32_t(20 + y * 5) << 8 | uint32_t(10 + x * 7);
    }
    // The same as GetPixel answers it (COLORREF).
    static COLORREF PictureColorRef(int x, int y) { return RGB(100 + x + y, 20 + y * 5, 10 + x * 7); }

    std::unique_ptr<kvtesting::Harness> harness;
    KvLumenApp app;
};

// Each Tile call hands out its own copy of the shared picture. The copies keep their size and
// pixels after the map is cleared and every shared entry is deleted, and a copy can still be drawn
// afterwards.
TEST_F(RealKernel, CopiesOutliveTheSharedPictures) {
    StartMap();
    KvInifile ini = IniText("[S]\nFilename=p.bmp\n");
    SMART_POINTER<KvOverlay> first = map.Tile(SectionOf(ini, "S"));
    SMART_POINTER<KvOverlay> second = map.Tile(SectionOf(ini, "S"));
    ASSERT_NE(first.Get(), nullptr);
    ASSERT_NE(first.Get(), second.Get());
    map.Clear(true);
    DELAYED_OVERLAY::Uninit();
    ASSERT_TRUE(Entries().empty());
    for (KvOverlay* copy : {first.Get(), second.Get()}) {
        EXPECT_EQ(copy->Width(), 4);
        EXPECT_EQ(copy->GetPixel(1, 2, false, false), PictureColorRef(1, 2));
    }
    // Only the first copy stays alive, so only it can reach the back buffer at the flip.
    second = SMART_POINTER<KvOverlay>();
    // With m_inWorld cleared, the flip draws the copy at the screen position set next. Pixel (1,
    // 2) of the picture then lands at (100+1, 50+2).
    first->m_inWorld = 0;
    first->SetScreenPos(100, 50);
    first->RegisterThis();
    LUMEN::SpriteFlip();
    EXPECT_EQ(harness->Pixel(101, 52), PictureColour(1, 2));
}

TEST_F(RealKernel, FramesOfTiledTiles) {
    // Only [T] has a grid, but all three sections name Tree.bmp. [Bad] asks for frame 7, which
    // does not exist among the 4 frames.
    LoadLevel("[T]\nFilename=Tree.bmp\nRows=2\nCols=2\nNumImages=4\nImage=3\nAnimate=true\n"
              "[Still]\nFilename=Tree.bmp\nImage=3\n[Bad]\nFilename=Tree.bmp\nImage=7\n");
    auto* tree = static_cast<KvTiledOverlay*>(map.TileAt(0)->m_overlay);
    EXPECT_EQ(tree->GetImageCount(), 4);
    EXPECT_EQ(tree->Width(), 4);
    // The animation runs on from the frame the section shows: 3, then forwards round to 0.
    EXPECT_TRUE(tree->IsAnimating());
    EXPECT_EQ(tree->GetCurrentImage(), 3);
    LUMEN::SpriteFlip();
    // No time has passed yet, so the flip leaves the frame where it was.
    EXPECT_EQ(tree->GetCurrentImage(), 3);
    harness->Advance(10); // no delay given: one frame every 10 ms
    LUMEN::SpriteFlip();
    EXPECT_EQ(tree->GetCurrentImage(), 0);
    auto* still = static_cast<KvTiledOverlay*>(map.TileAt(1)->m_overlay);
    EXPECT_EQ(still->GetCurrentImage(), 3);
    EXPECT_FALSE(still->IsAnimating());
    auto* bad = static_cast<KvTiledOverlay*>(map.TileAt(2)->m_overlay);
    EXPECT_EQ(bad->GetCurrentImage(), 0) << "an unknown frame leaves the frame as it was";
    EXPECT_EQ(log.WarningsContaining("[Bad]"), 1);
}

TEST_F(RealKernel, UndrawnTilesAreRegisteredAndIntersect) {
    // The tile is not drawn, but it is still registered, so hit tests and its rectangle work. Its
    // 4 by 4 picture at (30, 40) covers x 30..33 and y 40..43.
    LoadLevel("[Glass]\nFilename=p.bmp\nXPos=30\nYPos=40\nDraw=false\n");
    KvInifile::SECTION glass = map.Inifile().GetSection("Glass");
    EXPECT_TRUE(map.IntersectsTile(glass, CPoint(31, 41)));
    EXPECT_FALSE(map.IntersectsTile(glass, CPoint(29, 41)));
    EXPECT_EQ(map.TileRect("Glass"), CRect(30, 40, 34, 44));
    LUMEN::SpriteFlip();
    // Pixel (31, 41) is picture pixel (1, 1). It only shows after TurnDraw, because the flip skips
    // undrawn tiles.
    EXPECT_NE(harness->Pixel(31, 41), PictureColour(1, 1));
    map.TurnDraw(glass, true);
    LUMEN::SpriteFlip();
    EXPECT_EQ(harness->Pixel(31, 41), PictureColour(1, 1));
}

TEST_F(RealKernel, TheWorldOfALoadedLevel) {
    // Keys before the first section belong to the level as a whole: world bounds and start
    // position.
    LoadLevel("Left=0\nRight=1600\nTop=0\nBottom=1000\nWorldXStart=300\nWorldYStart=100\n[A]\n");
    POINT at = LUMEN::GetWorldPos();
    EXPECT_EQ(at.x, 300);
    EXPECT_EQ(at.y, 100);
    RECT world = LUMEN::GetWorldRect();
    EXPECT_EQ(CRect(world), CRect(0, 0, 1600, 1000));
    // Loading again replaces the first level's world. Only a wrap width is given, so the height
    // part reads -1.
    LoadLevel("Wrap=true\nWidth=1920\nLeft=0\nRight=640\n[A]\n");
    SIZE wrap = LUMEN::GetWrap();
    EXPECT_EQ(wrap.cx, 1920);
    EXPECT_EQ(wrap.cy, -1);
}

// Positions and angles from the level file may be anywhere in the int range: the rectangles stay in
// it, the angle turns as far as it can say, and frames draw without harm.
TEST_F(RealKernel, TileKeysAtTheEndsOfTheIntRange) {
    // [C] is 4 by 4 at (-2, -3), so its rectangle is (-2, -3, 2, 1).
    LoadLevel("[A]\nFilename=p.bmp\nXPos=2147483647\nYPos=2147483647\nAngle=2147483647\n"
              "[B]\nFilename=p.bmp\nXPos=-2147483648\nYPos=-2147483648\nAngle=-2147483648\n"
              "[C]\nFilename=p.bmp\nXPos=-2\nYPos=-3\n1000Angle=-2147483648\n");
    const struct {
        const char* name;
        unsigned index;
        CRect rect;
        int thousandths;
    } rows[] = {
        {"A", 0, CRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX), 127000},
        {"B", 1, CRect(INT_MIN, INT_MIN, INT_MIN + 4, INT_MIN + 4), -128000},
        {"C", 2, CRect(-2, -3, 2, 1), INT_MIN},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(map.TileRect(row.name), row.rect) << row.name;
        EXPECT_EQ(map.TileAt(row.index)->m_overlay->Get1000Angle(), row.thousandths) << row.name;
    }
    LUMEN::SpriteFlip();
    // Each edge is its true value held in the int range. For [C], x runs INT_MAX-2 .. INT_MAX+2,
    // so the right edge clamps to INT_MAX. y runs INT_MIN-3 .. INT_MIN+1, so only the top clamps,
    // to INT_MIN.
    map.ScrollAllTiles(INT_MAX, INT_MIN);
    LUMEN::SpriteFlip();
    EXPECT_EQ(map.TileRect("C"), CRect(INT_MAX - 2, INT_MIN, INT_MAX, INT_MIN + 1));
    // Scrolling back by the opposite ends adds INT_MIN+INT_MAX = -1 on each axis, so [C] ends one
    // step up and left of where it began.
    map.ScrollAllTiles(INT_MIN, INT_MAX);
    EXPECT_EQ(map.TileRect("C"), CRect(-3, -4, 1, 0));
}

} // namespace
