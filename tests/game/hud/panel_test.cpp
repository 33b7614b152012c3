// The status panel: its fields read back from the screen after scripted events, the velocity
// cross, the lamps and their redraw requests, showing and hiding the panel, and a screenshot of
// the panel and the radar in the bundled art.
#include "panel_fixture.h"

#include "hud/status_panel.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <climits>
#include <cstdlib>

namespace paneltest {
namespace {

TEST_F(PanelTest, InitPutsThePanelAlongTheBottom) {
    EXPECT_EQ(PanelX(), 0);
    EXPECT_EQ(PanelY(), 600 - kPanelHeight);
    EXPECT_EQ(statusPanel.m_inWorld, 0);
    EXPECT_EQ(statusPanel.velocityBars.GetImageCount(), 4);
    EXPECT_EQ(statusPanel.velocityBars.GetCurrentImage(), 0);
    EXPECT_EQ(statusPanel.m_redraw, 2);
    // Screen-fixed: scrolling the world leaves it where it is.
    LUMEN::SetScrollLimits(CRect(0, 0, 4000, 4000));
    LUMEN::Scroll(-300, -200);
    EXPECT_EQ(PanelY(), 600 - kPanelHeight);
}

TEST_F(PanelTest, MoneyAndFareInDollarsAndCents) {
    struct Case {
        int fare, money;
        const char *fareDollars, *fareCents, *moneyDollars, *moneyCents;
    };
    const Case cases[] = {
        {0, 0, "   0", "00", "   0", "00"},
        {1234, 1234567, "  12", "34", "    ", "67"},
        {-50, 99999, "   0", "00", " 999", "99"},
        {999999, 1000000, "9999", "99", "    ", "00"},
        {INT_MIN, INT_MAX, "   0", "00", "    ", "47"},
        {5, 100, "   0", "05", "   1", "00"},
    };
    for (const Case& c : cases) {
        app->m_fare = c.fare;
        app->m_score = c.money;
        const PanelReading r = ReadPanel();
        EXPECT_EQ(r.fareDollars, c.fareDollars) << "fare " << c.fare;
        EXPECT_EQ(r.fareCents, c.fareCents) << "fare " << c.fare;
        EXPECT_EQ(r.moneyDollars, c.moneyDollars) << "money " << c.money;
        EXPECT_EQ(r.moneyCents, c.moneyCents) << "money " << c.money;
    }
}

TEST_F(PanelTest, FieldsFollowScriptedEvents) {
    // One short game, read back from the panel after each event.
    struct Step {
        const char* what;
        void (*event)(TestApp&);
        const char *fareDollars, *fareCents, *moneyDollars, *moneyCents, *message;
        int lives;
    };
    const Step steps[] = {
        {"new game", [](TestApp& a) { a.Reset(3, 10000); }, "   0", "00", "   0", "00", "", 3},
        {"hailed", [](TestApp& a) { a.SetPanelMessage(" HEY, TAXI!"); }, "   0", "00", "   0", "00",
         " HEY, TAXI!", 3},
        {"fare runs", [](TestApp& a) { a.SetFare(2345); }, "  23", "45", "   0", "00", " HEY, TAXI!", 3},
        {"destination", [](TestApp& a) { a.SetPanelMessage("PAD 3 PLEASE"); }, "  23", "45", "   0", "00",
         "PAD 3 PLEASE", 3},
        {"paid with a tip", [](TestApp& a) { a.AddScore(2345 + 250, true); }, "  23", "45", "  25", "95",
         "PAD 3 PLEASE", 3},
        {"thanked", [](TestApp& a) { a.SetPanelMessage("   THANKS!"); }, "  23", "45", "  25", "95",
         "   THANKS!", 3},
        {"ticket", [](TestApp& a) { a.AddScore(-95, true); }, "  23", "45", "  25", "00", "   THANKS!", 3},
        {"crash",
         [](TestApp& a) {
             a.SetPanelMessage("");
             a.AddLives(-1);
         },
         "  23", "45", "  25", "00", "", 2},
        {"extra lives", [](TestApp& a) { a.AddLives(5); }, "  23", "45", "  25", "00", "", 5},
    };
    for (const Step& s : steps) {
        statusPanel.m_redraw = 0;
        s.event(*app);
        const PanelReading r = ReadPanel();
        EXPECT_EQ(r.fareDollars, s.fareDollars) << s.what;
        EXPECT_EQ(r.fareCents, s.fareCents) << s.what;
        EXPECT_EQ(r.moneyDollars, s.moneyDollars) << s.what;
        EXPECT_EQ(r.moneyCents, s.moneyCents) << s.what;
        EXPECT_EQ(r.message, s.message) << s.what;
        EXPECT_EQ(r.lives, s.lives) << s.what;
    }
}

TEST_F(PanelTest, MessageIsKeptExactly) {
    statusPanel.m_redraw = 0;
    app->SetPanelMessage(" UP PLEASE!");
    EXPECT_EQ(app->GetPanelMessage(), CString(" UP PLEASE!"));
    EXPECT_NE(app->GetPanelMessage(), CString("UP PLEASE!"));
    EXPECT_EQ(statusPanel.m_redraw, 2);
    EXPECT_EQ(ReadPanel().message, " UP PLEASE!");
    // A copy is kept, not the caller's text.
    char text[] = "PAD 1 PLEASE";
    app->SetPanelMessage(text);
    text[4] = '7';
    EXPECT_EQ(app->GetPanelMessage(), CString("PAD 1 PLEASE"));
    app->SetPanelMessage(nullptr);
    EXPECT_TRUE(app->GetPanelMessage().IsEmpty());
}

TEST_F(PanelTest, LivesAsIconsFromTheRight) {
    const struct {
        int lives, icons;
    } cases[] = {{7, 5}, {5, 5}, {3, 3}, {1, 1}, {0, 0}, {-1, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        app->m_lives = c.lives;
        EXPECT_EQ(ReadPanel().lives, c.icons) << c.lives << " lives";
    }
    // The first icon's top-left is at panel + (762, 29); the next ones run leftwards.
    app->m_lives = 2;
    ReadPanel();
    const int px = PanelX(), py = PanelY();
    EXPECT_EQ(Pixel(px + 762, py + 29), kIconColour);
    EXPECT_NE(Pixel(px + 761, py + 28), kIconColour);
    EXPECT_EQ(Pixel(px + 742, py + 29), kIconColour);
    EXPECT_EQ(Pixel(px + 722 + kIconWidth - 1, py + 29), kPanelColour);
}

TEST_F(PanelTest, VelocityCross) {
    // Arm lengths: |v| x 30 / 100 columns or rows, at most half a frame.
    const struct {
        int vx, vy;
        int left, right, up, down;
    } cases[] = {
        {-25, 0, 7, 0, 0, 0},   {200, 0, 0, 15, 0, 0},  {0, 60, 0, 0, 0, 15}, {0, -10, 0, 0, 3, 0},
        {-10, -30, 3, 0, 9, 0}, {49, 51, 0, 14, 0, 15}, {3, -3, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0},
    };
    const int half = kBarSize / 2;
    for (const auto& c : cases) {
        app->m_taxi.SetVelocity(c.vx, c.vy);
        ReadPanel();
        const int left = PanelX() + 545, top = PanelY() + 11;
        int wrong = 0;
        for (int y = 0; y < kBarSize; ++y)
            for (int x = 0; x < kBarSize; ++x) {
                // The vertical arms are drawn over the horizontal ones.
                uint32_t expected = kPanelColour;
                if (y >= half - c.up && y < half)
                    expected = BarColour(3, x, y);
                else if (y >= half && y < half + c.down)
                    expected = BarColour(1, x, y);
                else if (x >= half - c.left && x < half)
                    expected = BarColour(2, x, y);
                else if (x >= half && x < half + c.right)
                    expected = BarColour(0, x, y);
                if (Pixel(left + x, top + y) != expected && wrong++ < 3)
                    ADD_FAILURE() << "velocity (" << c.vx << ", " << c.vy << "): pixel (" << x << ", " << y
                                  << ") is " << std::hex << Pixel(left + x, top + y) << ", not " << expected;
            }
        EXPECT_EQ(wrong, 0) << "velocity (" << c.vx << ", " << c.vy << ")";
    }
    EXPECT_EQ(StatusPanel::ArmLength(INT_MIN, kBarSize), half);
}

TEST_F(PanelTest, SpeedDigits) {
    const struct {
        int vx, vy;
        bool shown;
        const char* speed;
    } cases[] = {
        {3, 4, true, "  5"}, {1000, 0, true, "999"}, {999, 0, true, "999"},    {-998, 0, true, "998"},
        {0, 0, true, "  0"}, {30, 40, false, "  0"}, {-300, 400, true, "500"}, {7, 7, true, "  9"},
    };
    for (const auto& c : cases) {
        app->m_taxi.SetVelocity(c.vx, c.vy);
        if (c.shown)
            app->m_taxi.Show();
        else
            app->m_taxi.Hide();
        EXPECT_EQ(ReadPanel().speed, c.speed)
            << "(" << c.vx << ", " << c.vy << ")" << (c.shown ? "" : " hidden");
    }
    EXPECT_EQ(StatusPanel::Speed(INT_MIN, INT_MIN), 999);
}

TEST_F(PanelTest, FuelGauge) {
    // A column shows for each whole share of the full tank the gauge's width divides it into.
    const int full = StatusPanel::FullTank;
    const int oneColumn = (full + kGaugeWidth - 1) / kGaugeWidth;
    const struct {
        int fuel, columns;
    } cases[] = {
        {full / 2, kGaugeWidth / 2}, {oneColumn - 1, 0},      {oneColumn, 1}, {0, 0},
        {full, kGaugeWidth},         {2 * full, kGaugeWidth}, {-5, 0},        {full - 1, kGaugeWidth - 1}};
    for (const auto& c : cases) {
        app->m_taxi.fuel = c.fuel;
        EXPECT_EQ(ReadPanel().fuelColumns, c.columns) << c.fuel;
    }
}

TEST_F(PanelTest, ProximityWarningStaysAQuarterSecondAfterTheLastContact) {
    statusPanel.m_redraw = 0;
    app->SetProximityWarning(true);
    EXPECT_EQ(statusPanel.m_redraw, 2);
    EXPECT_TRUE(ReadPanel().proximity);
    // A second contact 100 ms later asks for no redraw: the warning already shows.
    statusPanel.m_redraw = 0;
    harness->Advance(100);
    app->SetProximityWarning(true);
    EXPECT_EQ(statusPanel.m_redraw, 0);
    harness->Advance(249);
    EXPECT_TRUE(ReadPanel().proximity);
    // The first drawing 250 ms after the last contact turns it off, without asking for a redraw.
    harness->Advance(1);
    EXPECT_FALSE(ReadPanel().proximity);
    EXPECT_FALSE(app->ProximityWarningShown());
    EXPECT_EQ(statusPanel.m_redraw, 0);
    // The next contact shows it again.
    app->SetProximityWarning(true);
    EXPECT_EQ(statusPanel.m_redraw, 2);
    // While the game is paused the warning stays.
    KvTickCount::PauseAll();
    harness->Advance(1000);
    EXPECT_TRUE(ReadPanel().proximity);
    KvTickCount::ResumeAll();
    harness->Advance(250);
    EXPECT_FALSE(ReadPanel().proximity);
}

TEST_F(PanelTest, ProximityContactSettlesFirst) {
    app->SetProximityWarning(true);
    harness->Advance(300);
    // No drawing turned it off yet; the contact finds it due, settles, and shows it again.
    statusPanel.m_redraw = 0;
    app->SetProximityWarning(true);
    EXPECT_EQ(statusPanel.m_redraw, 2);
    EXPECT_TRUE(app->ProximityWarningShown());
    // Off while already off: nothing changes.
    harness->Advance(300);
    ReadPanel();
    statusPanel.m_redraw = 0;
    app->SetProximityWarning(false);
    EXPECT_EQ(statusPanel.m_redraw, 0);
}

TEST_F(PanelTest, GearIndicatorRedrawsOnlyOnAChange) {
    statusPanel.m_redraw = 0;
    app->SetGearIndicator(true);
    EXPECT_EQ(statusPanel.m_redraw, 2);
    statusPanel.m_redraw = 0;
    app->SetGearIndicator(true);
    EXPECT_EQ(statusPanel.m_redraw, 0);
    EXPECT_TRUE(app->GearIndicator());
    EXPECT_TRUE(ReadPanel().gear);
    EXPECT_EQ(Pixel(PanelX() + 747, PanelY()), kGearColour);
    app->SetGearIndicator(false);
    EXPECT_EQ(statusPanel.m_redraw, 2);
    EXPECT_FALSE(ReadPanel().gear);
}

TEST_F(PanelTest, ShowingThePanelEndsThePlayfieldAtItsTop) {
    statusPanel.m_redraw = 0;
    app->ShowPanel(true);
    EXPECT_EQ(CRect(LUMEN::PlayfieldRect()), CRect(0, 0, 800, 600 - kPanelHeight));
    EXPECT_TRUE(statusPanel.IsRegistered());
    EXPECT_EQ(statusPanel.m_redraw, 2);
    // The kernel draws it with the frame.
    app->m_score = 4200;
    Flip();
    EXPECT_EQ(Pixel(PanelX() + 1, PanelY() + 1), kPanelColour);
    EXPECT_EQ(ReadDigits(PanelX() + 114, PanelY() + 22, 4), "  42");
    app->ShowPanel(false);
    EXPECT_EQ(CRect(LUMEN::PlayfieldRect()), CRect(0, 0, 800, 600));
    EXPECT_FALSE(statusPanel.IsRegistered());
    Flip();
    EXPECT_EQ(Pixel(PanelX() + 1, PanelY() + 1), 0u);
}

TEST_F(PanelTest, MissingPartsWarnAndStayBlank) {
    std::remove(root->File("taxi_icon.bmp").c_str());
    std::remove(root->File("Fonts/panel_font.bmp").c_str());
    KvSetDataRoot((root->Path() + "/").c_str());
    KvLogCapture log;
    app->InitPanel();
    EXPECT_GE(log.WarningsContaining("taxi_icon.bmp"), 1);
    EXPECT_GE(log.WarningsContaining("panel_font.bmp"), 1);
    app->m_lives = 3;
    app->m_score = 700;
    app->SetPanelMessage(" HEY, TAXI!");
    const PanelReading r = ReadPanel();
    EXPECT_EQ(r.lives, 0);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.moneyDollars, "   7");
}

// The screenshot: the bundled panel and radar art over a fixture level, every field in use.
class PanelScreenshot : public PanelTest {
protected:
    PanelScreenshot() { bundledArt = true; }
};

TEST_F(PanelScreenshot, PanelAndRadar) {
    LoadLevel(1);
    app->ShowPanel(true);
    app->m_radar.Init();
    app->m_radar.RegisterThis();
    app->Reset(3, 10000);
    app->SetFare(1234);
    app->AddScore(56789, false);
    app->SetPanelMessage(" UP PLEASE!");
    app->SetGearIndicator(true);
    app->m_taxi.fuel = 600000;
    app->m_taxi.SetWorldPos(1000, 500);
    app->m_taxi.SetVelocity(-30, 20);
    // The exit at the upper right of the level.
    ASSERT_TRUE(app->m_doorBeam.image.InitKeyed("Art\\door.bmp", false, 1, 1, 1));
    app->m_doorBeam.SetEndpoints(1700, 200, 1900, 200);
    app->m_hasDoorBeam = true;
    // The next frame refreshes the radar; a contact just before it lights the warning.
    harness->Advance(500);
    app->SetProximityWarning(true);
    Flip();
    ASSERT_TRUE(harness->HasFrame());

    const std::string differs = harness->CompareWithGolden(std::string(HOVERFARE_SOURCE_DIR) +
                                                               "/tests/game/hud/golden/panel_and_radar.png",
                                                           "panel_and_radar.actual.png");
    EXPECT_TRUE(differs.empty()) << differs;
}

} // namespace
} // namespace paneltest
