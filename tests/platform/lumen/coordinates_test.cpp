// World and screen: scrolling and its limits, screen-fixed overlays, wrap, placements, screen tests,
// clipping and shaking.
#include "lumen_fixture.h"

#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"

#include <climits>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Pixels that nothing drew over read back as this colour in these tests.
constexpr uint32_t kBlack = 0xFF000000u;

class CoordinatesTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        stub::AddPicture("dot", Solid(4, 4, kWhite));
    }
};

TEST_F(CoordinatesTest, ScrollMovesWorldOverlaysOnlyAndAnswersTheMoveMade) {
    LUMEN::SetScrollLimits(RECT{0, 0, 2000, 600});
    KvOverlay world;
    KvOverlay fixed;
    world.SetWorldPos(500, 300);
    fixed.m_inWorld = 0;
    fixed.SetScreenPos(10, 10);
    // A negative dx moves the view right: the world position grows by 100 and world overlays are
    // drawn 100 further left, 500 - 100 = 400.
    CSize moved = LUMEN::Scroll(-100, 0);
    EXPECT_EQ(moved.cx, -100);
    EXPECT_EQ(moved.cy, 0);
    EXPECT_EQ(LUMEN::GetWorldPos().x, 100);
    EXPECT_EQ(world.ScreenX(), 400);
    EXPECT_EQ(world.WorldX(), 500);
    EXPECT_EQ(fixed.ScreenX(), 10);
    EXPECT_EQ(fixed.WorldX(), 110); // world = screen + scroll for every overlay
    LUMEN::ResetWorld();
    EXPECT_EQ(LUMEN::GetWorldPos().x, 0);
}

TEST_F(CoordinatesTest, ScrollIsClampedToTheLimits) {
    struct Row {
        const char* what;
        RECT limits;
        int dx, dy;
        LONG cx, cy; // the move made
    };
    // The view is 800 by 600: a world 1000 wide lets the world position run 0..200, so -500 stops
    // at -200 and +100 at 0; a world smaller than the view keeps it at 0.
    const Row rows[] = {
        {"world smaller than the view: pinned", {0, 0, 640, 480}, -50, -50, 0, 0},
        {"right edge", {0, 0, 1000, 600}, -500, 0, -200, 0},
        {"left edge", {0, 0, 1000, 600}, 100, 0, 0, 0},
        {"whole int range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, -1000, 2000, -1000, 2000},
    };
    for (const Row& row : rows) {
        LUMEN::SetScrollLimits(row.limits);
        LUMEN::ResetWorld();
        CSize moved = LUMEN::Scroll(row.dx, row.dy);
        EXPECT_EQ(moved.cx, row.cx) << row.what;
        EXPECT_EQ(moved.cy, row.cy) << row.what;
    }
    // Even a zero scroll clamps.
    LUMEN::SetScrollLimits(RECT{100, 50, 2000, 2000});
    LUMEN::ResetWorld();
    CSize moved = LUMEN::Scroll(0, 0);
    // ResetWorld puts the world position at 0, 0, outside limits starting at 100, 50, so even
    // Scroll(0, 0) moves it there and reports (-100, -50).
    EXPECT_EQ(moved.cx, -100);
    EXPECT_EQ(moved.cy, -50);
}

TEST_F(CoordinatesTest, BadWrapWidthsMeanNoWrapWithAWarning) {
    struct Row {
        int w, h;
        int warnings;
    };
    // -1 means no wrap and passes quietly; 0, negative widths other than -1, and 640 are refused
    // with one warning each, and wrap stays off.
    const Row rows[] = {{0, -1, 1}, {-5, -1, 1}, {640, -1, 1}, {-1, 0, 1}, {-1, -1, 0}};
    for (const Row& row : rows) {
        KvLogCapture log;
        LUMEN::SetWrap(row.w, row.h);
        EXPECT_EQ(LUMEN::GetWrap().cx, -1) << row.w;
        EXPECT_EQ(LUMEN::GetWrap().cy, -1) << row.h;
        EXPECT_EQ(log.Warnings(), row.warnings) << row.w << "," << row.h;
    }
}

TEST_F(CoordinatesTest, WrapKeepsOverlaysWithinHalfAPeriodOfTheView) {
    struct Shifted : KvSprite {
        std::vector<int> steps;
        void MoveByX(int step) override {
            steps.push_back(step);
            KvSprite::MoveByX(step);
        }
    };
    LUMEN::SetScrollLimits(RECT{0, 0, 2400, 600});
    LUMEN::SetWrap(2400, -1);
    RECT world = LUMEN::GetWorldRect();
    EXPECT_EQ(world.left, 0);
    EXPECT_EQ(world.right, 2400);
    LUMEN::Scroll(-1600, 0); // the view's centre at x 2000; wrapping frees the horizontal scroll
    EXPECT_EQ(LUMEN::GetWorldPos().x, 1600);
    Shifted far;
    Shifted near;
    far.InitKeyed("dot", false);
    near.InitKeyed("dot", false);
    far.SetWorldPos(0, 100);
    near.SetWorldPos(1900, 100);
    KvOverlay fixed; // screen-fixed overlays never wrap
    fixed.m_inWorld = 0;
    fixed.RegisterThis();
    Step();
    // far at 0 is 2000 from the centre, more than half of 2400, so one MoveByX(2400) brings it to
    // 2400; near at 1900 is only 100 away and stays.
    EXPECT_EQ(far.steps, std::vector<int>({2400}));
    EXPECT_EQ(far.WorldX(), 2400);
    EXPECT_TRUE(near.steps.empty());
    LUMEN::Scroll(2000, 0); // the view's centre at 0
    Step();
    // With the world position at -400 the centre is 0; near is now 1900 away and moves back by
    // 2400 to -500.
    EXPECT_EQ(near.steps, std::vector<int>({-2400}));
    EXPECT_EQ(near.WorldX(), -500);
}

TEST_F(CoordinatesTest, PlacementsAndScreenTests) {
    KvOverlay o;
    ASSERT_TRUE(o.InitKeyed("dot", false));
    o.Center(RECT{0, 0, 0, 0});
    // Centring on an empty rectangle uses the 800 by 600 screen: (800 - 4) / 2 = 398 and (600 - 4)
    // / 2 = 298.
    EXPECT_EQ(o.ScreenX(), 398);
    EXPECT_EQ(o.ScreenY(), 298);
    o.UpperRight(RECT{100, 100, 200, 200});
    EXPECT_EQ(o.ScreenRect(), CRect(196, 100, 200, 104));
    o.LowerRight(RECT{100, 100, 200, 200});
    EXPECT_EQ(o.ScreenRect(), CRect(196, 196, 200, 200));
    o.LowerCenter(RECT{100, 100, 200, 200});
    // LowerCenter centres on x (100 + 200) / 2 = 150, so the 4-wide dot spans 148..152 and rests
    // on the bottom edge.
    EXPECT_EQ(o.ScreenRect(), CRect(148, 196, 152, 200));

    struct Row {
        int x, y, margin;
        bool off, fully;
    };
    // A margin widens the screen for OffScreen and narrows it for FullyOnScreen: at x -10 the dot
    // spans -10..-7, inside with margin 7 and off with 6; at (10, 10) it is fully on with margin
    // 10 but not 11.
    const Row rows[] = {
        {10, 10, 0, false, true},   {-4, 10, 0, true, false},   {-3, 10, 0, false, false},
        {10, 10, 10, false, true},  {10, 10, 11, false, false}, {800, 10, 0, true, false},
        {-10, 10, 7, false, false}, {-10, 10, 6, true, false},
    };
    for (const Row& row : rows) {
        o.SetScreenPos(row.x, row.y);
        EXPECT_EQ(o.OffScreen(row.margin), row.off) << row.x << " " << row.margin;
        EXPECT_EQ(o.FullyOnScreen(row.margin), row.fully) << row.x << " " << row.margin;
    }
    KvOverlay empty; // no picture: tested as its point
    empty.SetScreenPos(799, 599);
    // 799 is the last on-screen column of the 800-wide screen, 800 the first off it.
    EXPECT_FALSE(empty.OffScreen(0));
    empty.SetScreenPos(800, 599);
    EXPECT_TRUE(empty.OffScreen(0));
}

// Level files may put overlays anywhere in the int range: sums with sizes and scroll stay in it.
TEST_F(CoordinatesTest, PositionsAtTheEndsOfTheIntRange) {
    LUMEN::SetScrollLimits(RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    struct Row {
        const char* what;
        int x, y;   // world position
        int scroll; // both axes
        CRect screen, world;
        int worldCentreX, screenCentreY;
    };
    // Sums past the int range stop at its ends instead of wrapping: INT_MAX - 2 plus the width 4
    // gives INT_MAX, and with the world position at -1000 the screen position INT_MAX - 2 + 1000
    // also stops at INT_MAX while y shows 5 + 1000 = 1005.
    const Row rows[] = {
        {"right and bottom ends", INT_MAX, INT_MAX, 0, CRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX),
         CRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX), INT_MAX, INT_MAX},
        {"left and top ends", INT_MIN, INT_MIN, 0, CRect(INT_MIN, INT_MIN, INT_MIN + 4, INT_MIN + 4),
         CRect(INT_MIN, INT_MIN, INT_MIN + 4, INT_MIN + 4), INT_MIN + 2, INT_MIN + 2},
        {"left end, view scrolled away", INT_MIN, INT_MIN, 1000, CRect(INT_MIN, INT_MIN, INT_MIN, INT_MIN),
         CRect(INT_MIN, INT_MIN, INT_MIN + 4, INT_MIN + 4), INT_MIN + 2, INT_MIN},
        {"near the right end, view scrolled away", INT_MAX - 2, 5, -1000, CRect(INT_MAX, 1005, INT_MAX, 1009),
         CRect(INT_MAX - 2, 5, INT_MAX, 9), INT_MAX, 1007},
    };
    for (const Row& row : rows) {
        LUMEN::ResetWorld();
        // Scroll(-1000, -1000) sets the world position to 1000, 1000, so screen = world - 1000;
        // row three's screen rectangle then clamps to INT_MIN on all sides.
        LUMEN::Scroll(-row.scroll, -row.scroll);
        KvOverlay o;
        ASSERT_TRUE(o.InitKeyed("dot", false));
        o.SetWorldPos(row.x, row.y);
        EXPECT_EQ(o.ScreenRect(), row.screen) << row.what;
        EXPECT_EQ(o.WorldRect(), row.world) << row.what;
        EXPECT_EQ(o.WorldX(), row.world.left) << row.what;
        EXPECT_EQ(o.WorldXCenter(), row.worldCentreX) << row.what;
        EXPECT_EQ(o.ScreenYCenter(), row.screenCentreY) << row.what;
        // The position was kept whole: back at scroll 0 the screen shows the world position.
        LUMEN::ResetWorld();
        EXPECT_EQ(o.ScreenRect(), row.world) << row.what;
        // A flip with the overlay registered also draws it at these extreme positions.
        o.RegisterThis();
        Step();
        o.UnregisterThis();
    }

    // Placements relative to rectangles or centres at the ends of the range.
    KvOverlay o;
    ASSERT_TRUE(o.InitKeyed("dot", false));
    o.m_inWorld = 0;
    // Placements by centre or against a corner rectangle at INT_MIN stop at INT_MIN rather than
    // wrapping below it.
    o.SetScreenPosCenter(INT_MIN, INT_MIN);
    EXPECT_EQ(o.ScreenRect(), CRect(INT_MIN, INT_MIN, INT_MIN + 4, INT_MIN + 4));
    o.SetWorldPosCenter(INT_MIN, INT_MIN);
    EXPECT_EQ(o.ScreenX(), INT_MIN);
    const RECT corner{INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1};
    o.UpperRight(corner);
    EXPECT_EQ(o.ScreenX(), INT_MIN);
    o.LowerRight(corner);
    EXPECT_EQ(o.ScreenY(), INT_MIN);
    o.LowerCenter(corner);
    EXPECT_EQ(o.ScreenX(), INT_MIN);
}

// Degrees past what thousandths hold turn the same as their remainder of a whole turn.
TEST_F(CoordinatesTest, AnglesOfAnyInt) {
    const struct {
        int degrees;
        int thousandths;
    } rows[] = {{90, 90000},      {-45, -45000},     {2147483, 2147483000}, {-2147483, -2147483000},
                {2147484, 84000}, {INT_MAX, 127000}, {INT_MIN, -128000}};
    KvOverlay o;
    // Thousandths overflow an int past 2147483 degrees, so larger angles are reduced by whole
    // turns first: 2147484 = 5965 x 360 + 84 gives 84000, and INT_MIN leaves -128 and keeps its
    // sign.
    for (const auto& row : rows) {
        o.SetAngle(row.degrees);
        EXPECT_EQ(o.Get1000Angle(), row.thousandths) << row.degrees;
    }
}

TEST_F(CoordinatesTest, PlayfieldAndClipRectanglesLimitDrawing) {
    LUMEN::SetPlayfield(0, 0, 800, 500);
    KvSprite s;
    ASSERT_TRUE(s.InitKeyed("dot", false));
    s.ClipToPlayfield(true);
    s.SetScreenPos(100, 498);
    Step();
    // The 4-tall sprite at y 498 would cover 498..501, but the playfield ends at 500, so row 499
    // is its last drawn row.
    EXPECT_EQ(Screen(100, 499), kWhite);
    EXPECT_EQ(Screen(100, 500), kBlack);

    // Two overlapping clip rectangles: a half-transparent picture is drawn once per pixel.
    stub::AddPicture("glass", Solid(10, 10, 0x80FFFFFFu));
    KvSprite glass;
    ASSERT_TRUE(glass.InitKeyed("glass", false));
    glass.SetWorldPos(200, 200);
    glass.AddClipRect(RECT{200, 200, 206, 210});
    glass.AddClipRect(RECT{203, 200, 208, 210});
    Step();
    uint32_t once = Screen(201, 201);
    EXPECT_NE(once, kBlack);
    // Where the two clip rectangles overlap, the half-transparent glass blends once, matching a
    // pixel covered by one rectangle only.
    EXPECT_EQ(Screen(204, 201), once); // in both rectangles
    EXPECT_EQ(Screen(207, 201), once);
    EXPECT_EQ(Screen(208, 201), kBlack); // in neither
    EXPECT_TRUE(stub::AllRectsInside());
}

TEST_F(CoordinatesTest, OverlaysPartlyOffScreenAreClippedBeforeTheBackEnd) {
    stub::AddPicture("big", Solid(100, 100, kWhite));
    KvSprite s;
    ASSERT_TRUE(s.InitKeyed("big", false));
    // Places half or almost wholly off screen, some near the int limits, each mirrored
    // differently, must all reach the back end clipped to the screen.
    const POINT places[] = {{-50, -50}, {750, 550}, {-2000000000, 10}, {10, 2000000000}, {-99, 599}};
    for (POINT p : places) {
        s.SetScreenPos(p.x, p.y);
        s.MirrorImage(p.x<0, p.y> 500);
        Step();
    }
    // Rectangles larger than the screen, drawn through LUMEN or straight on the back buffer, are
    // clipped too.
    LUMEN::DrawRectToBack(RECT{-10, -10, 900, 700}, 0x0000FF, 0x00FF00, false);
    LUMEN::BackBuffer().DrawRect(RECT{790, 590, 820, 620}, 0, 0);
    EXPECT_TRUE(stub::AllRectsInside());
}

TEST_F(CoordinatesTest, ShakesMoveDrawingForTheirTimeOnly) {
    KvSprite s;
    ASSERT_TRUE(s.InitKeyed("dot", false));
    s.SetScreenPos(100, 100);
    const POINT screenShake[] = {{5, 0}};
    const POINT ownShake[] = {{0, 3}, {0, 6}};
    Step();
    LUMEN::StartShaking(screenShake, 1, 50, true);
    s.StartShaking(ownShake, 2, 50, false);
    EXPECT_EQ(s.m_shaking, 1);
    Step();
    EXPECT_EQ(Screen(105, 103), kWhite);
    EXPECT_EQ(Screen(104, 103), kBlack);
    // Shakes offset only the drawing: the sprite draws at 105, 103 from both shakes while its
    // position stays 100.
    EXPECT_EQ(s.ScreenX(), 100); // positions are not shaken
    // Sixty more milliseconds make the shakes 70 ms old: past the single 50 ms screen offset and
    // into the second of the own 50 ms offsets, which ends at 100 ms.
    Step(6);
    EXPECT_EQ(Screen(100, 106), kWhite); // the screen shake ran out, the own one is on its second offset
    EXPECT_EQ(s.m_shaking, 1);
    Step(5);
    // At 120 ms the own shake is over and the sprite draws at its plain position.
    EXPECT_EQ(s.m_shaking, 0);
    EXPECT_EQ(Screen(100, 100), kWhite);
}

} // namespace
