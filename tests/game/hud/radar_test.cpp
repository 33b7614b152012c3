// The radar: mapping world points onto its 100 x 100 map on plain, wrapping and degenerate
// levels, its refresh every half second, its places, slides and automatic tuck, and which dots
// it draws for the passenger, his destination and the exit.
#include "panel_fixture.h"

#include "passengers/man.h"
#include "level_objects/pad.h"
#include "hud/radar.h"
#include "lumen/lumen.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"

#include <climits>

// Points compare by value (the tables below compare lists of them).
inline bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}

namespace paneltest {
namespace {

class RadarTest : public PanelTest {
protected:
    void TearDown() override {
        app->m_passenger = nullptr;
        app->m_destinationPad = nullptr;
        m_man.reset();
        m_pad.reset();
        PanelTest::TearDown();
    }

    RADAR& radar() { return app->m_radar; }

    // The map's pixels, row by row.
    std::vector<COLORREF> Map() {
        std::vector<COLORREF> map;
        for (int y = 0; y < RADAR::Size; ++y)
            for (int x = 0; x < RADAR::Size; ++x) map.push_back(radar().GetPixel(x, y));
        return map;
    }
    // The set pixels of a cleared map after plotting one point.
    std::vector<POINT> PlotAlone(int x, int y, COLORREF colour = RADAR::CabColour) {
        radar().OnRestore(false);
        radar().Plot(KvPoint(x, y), colour);
        std::vector<POINT> set;
        for (int j = 0; j < RADAR::Size; ++j)
            for (int i = 0; i < RADAR::Size; ++i)
                if (radar().GetPixel(i, j) != 0) set.push_back(POINT{i, j});
        return set;
    }
    // The 3 x 3 square centred on (x, y), as far as it lies on the map.
    static std::vector<POINT> Square(int x, int y) {
        std::vector<POINT> square;
        for (int j = y - 1; j <= y + 1; ++j)
            for (int i = x - 1; i <= x + 1; ++i)
                if (i >= 0 && i < RADAR::Size && j >= 0 && j < RADAR::Size) square.push_back(POINT{i, j});
        return square;
    }
    CPoint Place() { return CPoint(radar().ScreenX(), radar().ScreenY()); }
    // Refreshes now, with the cab far off the map so that only the other dots show.
    void RefreshWithoutCab() {
        app->m_taxi.SetWorldPos(-100000, -100000);
        radar().Refresh();
    }

    std::unique_ptr<MAN> m_man;
    std::unique_ptr<PAD> m_pad;
};

TEST_F(RadarTest, MapsTheWorldRectangle) {
    LoadLevel(1); // 0..2000 x 0..1000
    radar().Init();
    app->m_taxi.SetWorldPos(1000, 500);
    radar().Refresh();
    for (int y = 48; y <= 52; ++y)
        for (int x = 48; x <= 52; ++x) {
            const bool inSquare = x >= 49 && x <= 51 && y >= 49 && y <= 51;
            EXPECT_EQ(radar().GetPixel(x, y), inSquare ? RADAR::CabColour : 0u) << x << ", " << y;
        }
    // Truncation toward zero; a point just outside the rectangle still shows its inner edge.
    const struct {
        int x, y, rx, ry;
    } cases[] = {
        {0, 0, 0, 0}, {1999, 999, 99, 99}, {2000, 1000, 100, 100}, {-10, 500, 0, 50}, {39, 19, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PlotAlone(c.x, c.y), Square(c.rx, c.ry)) << "world (" << c.x << ", " << c.y << ")";
}

TEST_F(RadarTest, OnlyPixelsOnTheMapAreSet) {
    LoadLevel(1);
    radar().Init();
    EXPECT_EQ(PlotAlone(0, 0).size(), 4u);
    EXPECT_EQ(PlotAlone(2000, 1000).size(), 1u);
    EXPECT_EQ(PlotAlone(2020, 1000).size(), 0u);
    for (const POINT& far : {POINT{INT_MAX, INT_MAX}, POINT{INT_MIN, INT_MIN}, POINT{INT_MIN, 500}})
        EXPECT_TRUE(PlotAlone(far.x, far.y).empty()) << far.x << ", " << far.y;
}

TEST_F(RadarTest, WrappingWorldMapsOneWrapWidth) {
    // The level sets no sides: the radar maps 0 .. 1920.
    LoadLevel(2);
    ASSERT_EQ(LUMEN::GetWrap().cx, 1920);
    radar().Init();
    KvLogCapture log;
    const struct {
        int x, sameAs;
    } cases[] = {{1930, 10}, {-10, 1910}, {-1920, 0}, {3840 + 960, 960}, {INT_MIN, INT_MIN % 1920 + 1920}};
    for (const auto& c : cases) {
        const std::vector<POINT> seen = PlotAlone(c.x, 500);
        EXPECT_FALSE(seen.empty()) << c.x;
        EXPECT_EQ(seen, PlotAlone(c.sameAs, 500)) << c.x << " as " << c.sameAs;
    }
    EXPECT_EQ(PlotAlone(960, 500), Square(50, 50));
    EXPECT_EQ(PlotAlone(-10, 500), Square(99, 50));
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(RadarTest, EmptyWorldRectanglePlotsNothing) {
    for (unsigned level : {3u, 4u}) {
        KvResetWarnOnce();
        LoadLevel(level);
        radar().Init();
        KvLogCapture log;
        app->m_taxi.SetWorldPos(300, 500);
        radar().Refresh();
        radar().Refresh();
        EXPECT_EQ(Map(), std::vector<COLORREF>(RADAR::Size * RADAR::Size, 0u)) << "level " << level;
        EXPECT_EQ(log.WarningsContaining("radar shows no dots"), 1) << "level " << level;
        EXPECT_EQ(log.WarningsContaining("Level_00"), 1) << "the warning names the level file";
    }
}

TEST_F(RadarTest, RefreshesEveryHalfSecondUnlessPaused) {
    LoadLevel(1);
    radar().Init();
    radar().refreshTimer.Restart();
    app->m_taxi.SetWorldPos(1000, 500);
    harness->Advance(499);
    radar().DrawToBack();
    EXPECT_EQ(radar().GetPixel(50, 50), 0u);
    harness->Advance(1);
    radar().DrawToBack();
    EXPECT_EQ(radar().GetPixel(50, 50), RADAR::CabColour);
    // Paused: the dots stay where they were.
    app->m_taxi.SetWorldPos(0, 0);
    KvTickCount::PauseAll();
    harness->Advance(5000);
    radar().DrawToBack();
    EXPECT_EQ(radar().GetPixel(50, 50), RADAR::CabColour);
    KvTickCount::ResumeAll();
    radar().DrawToBack();
    EXPECT_EQ(radar().GetPixel(50, 50), RADAR::CabColour) << "the pause froze the timer";
    harness->Advance(500);
    radar().DrawToBack();
    EXPECT_EQ(radar().GetPixel(50, 50), 0u);
    EXPECT_EQ(radar().GetPixel(0, 0), RADAR::CabColour);
}

TEST_F(RadarTest, InitAndHidePlaces) {
    radar().Init();
    EXPECT_EQ(Place(), CPoint(690, 441));
    EXPECT_EQ(radar().border.ScreenX(), 680);
    EXPECT_EQ(radar().border.ScreenY(), 431);
    EXPECT_EQ(radar().m_inWorld, 0);
    EXPECT_EQ(radar().border.m_inWorld, 0);
    EXPECT_EQ(radar().GetGroup(), -1);
    EXPECT_EQ(radar().Width(), 100);
    EXPECT_EQ(radar().GetPixel(50, 50), 0u);
    harness->Advance(700);
    radar().tuckTimer.shown = true;
    radar().Hide();
    EXPECT_EQ(Place(), CPoint(690, 561));
    EXPECT_EQ(radar().border.ScreenX(), 680);
    EXPECT_EQ(radar().border.ScreenY(), 551);
    EXPECT_TRUE(radar().IsVisible());
    EXPECT_EQ(radar().tuckTimer.ElapsedMs(), 0);
    EXPECT_FALSE(radar().tuckTimer.shown);
}

TEST_F(RadarTest, ToggleSlidesOnlyFromRest) {
    radar().Init();
    radar().RegisterThis();
    radar().ToggleSlide();
    Flip(25);
    EXPECT_GT(Place().y, 441);
    EXPECT_LT(Place().y, 561);
    // While it slides the key does nothing.
    radar().ToggleSlide();
    Flip(26);
    EXPECT_EQ(Place(), CPoint(690, 561));
    EXPECT_FALSE(radar().IsSliding());
    // From the tucked place it comes back up.
    radar().ToggleSlide();
    Flip(51);
    EXPECT_EQ(Place(), CPoint(690, 441));
}

TEST_F(RadarTest, HideEndsASlide) {
    radar().Init();
    radar().RegisterThis();
    radar().Hide();
    radar().SlideIn();
    Flip(20);
    ASSERT_TRUE(radar().IsSliding());
    // As the pause does: tucked and unregistered, then registered again on the way back.
    radar().Hide();
    radar().UnregisterThis();
    radar().RegisterThis();
    EXPECT_FALSE(radar().IsSliding());
    Flip(60);
    EXPECT_EQ(Place(), CPoint(690, 561));
}

TEST_F(RadarTest, SlideInRetargetsAMovingRadar) {
    radar().Init();
    radar().RegisterThis();
    radar().ToggleSlide();
    Flip(20);
    ASSERT_TRUE(radar().IsSliding());
    harness->Advance(300); // the tuck timer restarts with SlideIn
    radar().SlideIn();
    EXPECT_EQ(radar().tuckTimer.ElapsedMs(), 0);
    Flip(40);
    EXPECT_GT(Place().y, 441);
    EXPECT_LT(Place().y, 489);
    Flip(11);
    EXPECT_EQ(Place(), CPoint(690, 441));
    // At the shown place it does not move.
    radar().SlideIn();
    EXPECT_FALSE(radar().IsSliding());
}

TEST_F(RadarTest, TucksItselfFiveSecondsAfterSlidingIn) {
    LoadLevel(1);
    radar().Init();
    radar().RegisterThis();
    radar().Hide();
    const uint64_t slid = harness->Now();
    radar().SlideIn();
    uint64_t leftShownAt = 0, tuckedAt = 0;
    for (int frame = 0; frame < 800 && !tuckedAt; ++frame) {
        Flip();
        if (Place().y == 441) leftShownAt = 0;
        if (Place().y > 441 && !leftShownAt && harness->Now() > slid + 1000) leftShownAt = harness->Now();
        if (Place().y == 561 && leftShownAt) tuckedAt = harness->Now();
    }
    ASSERT_NE(leftShownAt, 0u);
    ASSERT_NE(tuckedAt, 0u);
    EXPECT_GE(leftShownAt - slid, 5000u);
    EXPECT_LE(leftShownAt - slid, 5500u + 10u);
    EXPECT_LE(tuckedAt - leftShownAt, 510u);
    EXPECT_GE(tuckedAt - leftShownAt, 490u);
    // Tucked, it stays tucked.
    Flip(1000);
    EXPECT_EQ(Place(), CPoint(690, 561));
}

TEST_F(RadarTest, DotsForPassengerDestinationAndExit) {
    LoadLevel(1);
    radar().Init();
    m_man = std::make_unique<MAN>(MANDEF());
    const char padText[] = "[Pad3]\nPad=3\n";
    m_pad = std::make_unique<PAD>(
        KvInifile::FromText(padText, sizeof padText - 1, "radar.map").GetSection("Pad3"), false);
    m_man->SetWorldPos(1500, 800);
    m_pad->SetWorldPos(400, 900);
    app->m_passenger = m_man.get();

    // Waiting: his dot, red.
    RefreshWithoutCab();
    EXPECT_EQ(radar().GetPixel(75, 80), RADAR::PassengerColour);
    EXPECT_EQ(radar().GetPixel(20, 90), 0u);

    // Riding without a destination yet: no dot; with one: the pad's.
    m_man->aboard = true;
    RefreshWithoutCab();
    EXPECT_EQ(Map(), std::vector<COLORREF>(RADAR::Size * RADAR::Size, 0u));
    app->m_destinationPad = m_pad.get();
    RefreshWithoutCab();
    EXPECT_EQ(radar().GetPixel(20, 90), RADAR::DestinationColour);
    EXPECT_EQ(radar().GetPixel(75, 80), 0u);

    // Going up: the exit's dot at the middle of the door beam's bits.
    app->m_passenger = nullptr;
    app->m_destinationPad = nullptr;
    // Bits of 20 x 10 whose ends are pulled in by half a bit: the rectangle is (100, 495, 300, 505).
    ASSERT_TRUE(app->m_doorBeam.image.InitKeyed("Art\\door.bmp", false, 1, 1, 1));
    app->m_doorBeam.SetEndpoints(100, 500, 300, 500);
    EXPECT_EQ(DoorBeamRect(app->m_doorBeam), CRect(100, 495, 300, 505));
    app->SetPanelMessage(" UP PLEASE!");
    app->m_hasDoorBeam = true;
    RefreshWithoutCab();
    EXPECT_EQ(radar().GetPixel(10, 50), RADAR::DestinationColour);
    // The message must match exactly.
    app->SetPanelMessage("UP PLEASE!");
    RefreshWithoutCab();
    EXPECT_EQ(radar().GetPixel(10, 50), 0u);
    // A level without a door: the beam still holds the last door's ends, but no dot.
    app->SetPanelMessage(" UP PLEASE!");
    app->m_hasDoorBeam = false;
    RefreshWithoutCab();
    EXPECT_EQ(Map(), std::vector<COLORREF>(RADAR::Size * RADAR::Size, 0u));
}

TEST_F(RadarTest, DrawnWithItsBorderOverThePlayfield) {
    LoadLevel(1);
    app->ShowPanel(true);
    radar().Init();
    radar().RegisterThis();
    app->m_taxi.SetWorldPos(1000, 500);
    harness->Advance(500);
    Flip();
    // Border ring at (680, 431); the map behind its hole, half transparent over black.
    EXPECT_EQ(Pixel(681, 432), kBorderColour);
    const uint32_t dot = Pixel(690 + 50, 441 + 50);
    EXPECT_EQ(dot & 0xFF00FF, 0u);
    EXPECT_GT(dot & 0x00FF00, 0x004000u);
    EXPECT_LT(dot & 0x00FF00, 0x00C000u);
    EXPECT_EQ(Pixel(690 + 20, 441 + 20), 0u);
    // Tucked below the playfield it is clipped away.
    radar().Hide();
    Flip();
    EXPECT_NE(Pixel(681, 552), kBorderColour);
    EXPECT_EQ(Pixel(PanelX() + 700, PanelY() + 20) == kBorderColour, false);
}

} // namespace
} // namespace paneltest
