// The mission screen: the text of what follows the planet rises over the star field; its end or
// "SKIP" offers "NEXT" and "RETIRE", or ends a finished game; progress only grows; the planet
// bonus is paid on every departure and never earns a life; the finished level goes on leaving.
#include "late_screens_fixture.h"

#include "lumen/lumen.h"
#include "screens/state_next_mission.h"
#include "tessel/kv_path.h"

#include <string>

namespace screenstest {
namespace {

using namespace next_mission;

// Each test starts in GAME_OVER, not at the intro. INTERMISSION and GAME_OVER are only recorded,
// so cases can return to GAME_OVER and enter NEXT_MISSION afresh.
class NextMissionTest : public LateScreensTest {
protected:
    void SetUp() override {
        LateScreensTest::SetUp();
        StartWithRecorded({INTERMISSION, GAME_OVER});
        app->ChangeState(GAME_OVER); // off the intro
    }
    void Enter(int planet) {
        app->m_planet = planet;
        // Level 4 stands for a finished planet, as the mission screen is reached after it.
        app->m_level = 4;
        app->ChangeState(NEXT_MISSION);
        // Stops the test if the game refused the state, since every later check assumes the
        // mission screen.
        ASSERT_EQ(app->CurrentState(), NEXT_MISSION);
    }
    // The text has risen past the top: the next step of the scroll ends it.
    void EndScroll() {
        // Two text heights above the top puts the whole box off screen. Run(200) gives the scroll
        // the step that notices this and ends it.
        textBox.SetScreenPos(textBox.ScreenX(), -TextHeight * 2);
        Run(200);
    }
    // 0xDEAD as the default tells an absent key apart from any value the screen writes.
    DWORD Completed() { return app->GetDword("CompletedPlanet", 0xDEAD); }
};

// Drops every '\r', so "A\r\nB" becomes "A\nB", the form the text box holds.
std::string WithoutCarriageReturns(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out.push_back(c);
    return out;
}

TEST_F(NextMissionTest, EnterStartsTheTextBelowTheScreenOverTheStarField) {
    Enter(1);
    // Centred horizontally on the 800-pixel-wide screen.
    EXPECT_EQ(textBox.ScreenX(), (800 - TextWidth) / 2);
    EXPECT_EQ(textBox.ScreenY(), 600);
    EXPECT_TRUE(textBox.IsRegistered() && textBox.IsVisible() && textBox.IsScrolling());
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"SKIP"}));
    // "SKIP" sits in the bottom-right corner with a 10-pixel margin on both sides.
    EXPECT_EQ(skipButton.ScreenX(), 790 - skipButton.Width());
    EXPECT_EQ(skipButton.ScreenY(), 590 - skipButton.Height());
    EXPECT_EQ(LUMEN::GetCursorPos().x, skipButton.ScreenXCenter());
    EXPECT_EQ(LUMEN::GetCursorPos().y, skipButton.ScreenYCenter());
    EXPECT_TRUE(LUMEN::CursorShown());
    EXPECT_TRUE(carrier.IsRegistered());
    EXPECT_EQ(carrier.GetYVelocity(), CarrierSpeed);
    for (int c = 0; c < FieldColumns; ++c) {
        for (int r = 0; r < FieldRows; ++r) {
            const ScrollingStarFieldBit& bit = bits[c * FieldRows + r];
            EXPECT_TRUE(bit.IsRegistered());
            EXPECT_EQ(bit.ScreenX(), BitWidth * c);
            EXPECT_EQ(bit.ScreenY(), BitHeight * r);
            EXPECT_EQ(bit.GetCarrier(), &carrier);
        }
    }
    // One pixel every 50 ms; the field drifts down with its carrier.
    Run(1000);
    // At one pixel per 50 ms, 1000 ms raises the text 20 pixels, from 600 to 580. One pixel of
    // slack allows for frame timing.
    EXPECT_NEAR(textBox.ScreenY(), 600 - 20, 1);
    // bits[0] starts at y 0 and has drifted to about 10 a second later.
    EXPECT_NEAR(bits[0].ScreenY(), 10, 1);
    EXPECT_EQ(app->CurrentState(), NEXT_MISSION);
}

TEST_F(NextMissionTest, TheTextIsWhatFollowsThePlanet) {
    // Indexed by planet - 1, so planet 3 reads the CREDITS text.
    const char* const files[] = {"Zizaz7", "DAZERIRED", "CREDITS"};
    for (int planet = 1; planet <= 3; ++planet) {
        SCOPED_TRACE(planet);
        Enter(planet);
        const std::string file =
            ReadFile(std::string(HOVERFARE_BUILD_DATA_DIR) + "/MissionText/" + files[planet - 1] + ".mis");
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(std::string(textBox.GetText()), WithoutCarriageReturns(file));
        // Leaves the screen so the next planet enters it fresh.
        app->ChangeState(GAME_OVER);
    }
}

TEST(MissionText, CarriageReturnsGoAndAMissingFileIsNamed) {
    const KvString root = KvDataRoot();
    // The root is swapped for the test's own data and restored below. A failing EXPECT does not
    // return early, so the restore still runs.
    KvSetDataRoot(HOVERFARE_TEST_DATA_DIR "/screens2");
    // CR LF line ends leave no stray characters.
    EXPECT_EQ(std::string(MissionText(1)), "[CENTER]MISSION 2\n\nLINE ONE\nLINE TWO\n");
    // A missing file gives a placeholder naming it, not an empty text.
    EXPECT_EQ(std::string(MissionText(2)), "FILE DAZERIRED.MIS-MISSING");
    EXPECT_EQ(std::string(MissionText(3)), "FILE CREDITS.MIS-MISSING");
    KvSetDataRoot(root);
}

TEST_F(NextMissionTest, ProgressOnlyGrows) {
    // Absent: written.
    ASSERT_EQ(Completed(), 0xDEADu);
    // Entering planet 2 with no value stored writes 2.
    Enter(2);
    EXPECT_EQ(Completed(), 2u);
    app->ChangeState(GAME_OVER);
    struct Case {
        DWORD before;
        int planet;
        DWORD after;
    };
    // Each case is {stored, planet entered, stored after}. {3, 1, 3} keeps the higher value and
    // {1, 2, 2} raises it. 0xFFFFFFFF counts as no progress, so planet 1 replaces it.
    const Case cases[] = {
        {3, 1, 3},
        {1, 1, 1},
        {1, 2, 2},
        {0, 1, 1},
        // A value that reads as negative is no progress.
        {0xFFFFFFFF, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.planet);
        app->PutDword("CompletedPlanet", c.before);
        Enter(c.planet);
        EXPECT_EQ(Completed(), c.after);
        app->ChangeState(GAME_OVER);
    }
}

TEST_F(NextMissionTest, EndOfTheTextOffersNextAndRetireWhenAPlanetFollows) {
    Enter(1);
    Run(500);
    ASSERT_TRUE(textBox.IsScrolling());
    EndScroll();
    EXPECT_FALSE(textBox.IsRegistered());
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"NEXT", "RETIRE"}));
    // "NEXT" is 200 pixels right of the screen centre and "RETIRE" 200 pixels left of it.
    EXPECT_EQ(nextButton.ScreenXCenter(), 400 + 200);
    EXPECT_EQ(retireButton.ScreenXCenter(), 400 - 200);
    EXPECT_EQ(LUMEN::GetCursorPos().x, nextButton.ScreenXCenter());
    // The carrier stops once the text has ended, and the unchanged y of bits[0] after a second
    // confirms the field stands still.
    EXPECT_EQ(carrier.GetYVelocity(), 0);
    const int y = bits[0].ScreenY();
    Run(1000);
    EXPECT_EQ(bits[0].ScreenY(), y);
    EXPECT_EQ(app->CurrentState(), NEXT_MISSION);
    EXPECT_FALSE(app->HasFinishedGame());
}

TEST_F(NextMissionTest, AfterTheLastPlanetTheGameIsFinished) {
    for (const char* how : {"scroll", "SKIP", "NEXT"}) {
        SCOPED_TRACE(how);
        // Cleared before each pass, so each way of ending must set it again.
        app->Put("HasFinishedGame", false);
        Enter(3);
        if (std::string(how) == "scroll") {
            EndScroll();
        } else {
            // "NEXT" stands only when a planet follows; a press of it still tests for the planet.
            if (std::string(how) == "NEXT") nextButton.RegisterButton("NEXT");
            KvButton& b = std::string(how) == "SKIP" ? skipButton : nextButton;
            app->NextMissionOnButton(&b);
        }
        EXPECT_EQ(app->CurrentState(), GAME_OVER);
        EXPECT_TRUE(app->HasFinishedGame());
        EXPECT_TRUE(ButtonNames().empty());
    }
}

TEST_F(NextMissionTest, ButtonsLeadOnAndEveryDeparturePaysTheBonusWithoutALife) {
    struct Case {
        int planet;
        const char* press;
        unsigned next;
        int planetAfter;
        int bonus;
    };
    // The bonus is the planet number times 10000 on every departure, "NEXT" or "RETIRE" alike.
    const Case cases[] = {
        {1, "NEXT", INTERMISSION, 2, 10000}, {2, "NEXT", INTERMISSION, 3, 20000},
        {1, "RETIRE", GAME_OVER, 1, 10000},  {2, "RETIRE", GAME_OVER, 2, 20000},
        {3, "RETIRE", GAME_OVER, 3, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planet << " " << c.press);
        app->Reset(4, 10000);
        // 9999 plus a 10000 bonus crosses the step passed to Reset. The unchanged lives below show
        // that no life comes from the bonus.
        app->m_score = 9999; // the bonus crosses a life step
        const int lives = app->m_lives;
        Enter(c.planet);
        KvButton& b = std::string(c.press) == "NEXT" ? nextButton : retireButton;
        // Below planet 3, "SKIP" shows "NEXT" and "RETIRE" to press. On planet 3, "SKIP" ends the
        // game, so the press is posted directly.
        if (c.planet < 3) {
            app->NextMissionOnButton(&skipButton);
            ASSERT_EQ(ButtonNames(), (std::vector<std::string>{"NEXT", "RETIRE"}));
            Press(b);
            Step(2);
        } else {
            app->NextMissionOnButton(&b); // a press posted before the game ended
        }
        EXPECT_EQ(app->CurrentState(), c.next);
        EXPECT_EQ(app->m_planet, c.planetAfter);
        if (c.next == INTERMISSION) {
            EXPECT_EQ(app->m_level, 1);
        }
        EXPECT_EQ(app->m_score, 9999 + c.bonus);
        EXPECT_EQ(app->m_lives, lives);
        EXPECT_TRUE(ButtonNames().empty());
        app->ChangeState(GAME_OVER);
    }
}

TEST_F(NextMissionTest, NamesAreComparedExactly) {
    Enter(1);
    KvButton stranger;
    // "Skip" differs from "SKIP" only in case, and the screen ignores it.
    stranger.RegisterButton("Skip");
    app->NextMissionOnButton(&stranger);
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"SKIP"}));
    // Unregistered before the local button goes out of scope.
    stranger.UnregisterButton();
    EXPECT_EQ(app->CurrentState(), NEXT_MISSION);
}

TEST_F(NextMissionTest, SkipByKeysAndLeavingClearsTheFinishedLevel) {
    app->SetCurrLevel(LEVEL(1, 4));
    Enter(1);
    // On entry the finished level's map is still the current one.
    ASSERT_NE(CurrentLevelFile().find("Level_004.map"), std::string::npos);
    harness->TapKey("Space"); // Landing Gear on "SKIP", where the cursor waits
    Step(3);
    ASSERT_EQ(ButtonNames(), (std::vector<std::string>{"NEXT", "RETIRE"}));
    harness->TapKey("Return"); // Accept on "NEXT"
    Step(4);
    EXPECT_EQ(app->CurrentState(), INTERMISSION);
    // Leaving the screen clears the finished level, so no map is current.
    EXPECT_EQ(CurrentLevelFile(), "");
    EXPECT_FALSE(textBox.IsRegistered() || carrier.IsRegistered() || bits[0].IsRegistered());
    for (const ScrollingStarFieldBit& bit : bits) EXPECT_FALSE(bit.IsRegistered());
}

TEST_F(NextMissionTest, WithoutAPlanetOnlyTheMusicStarts) {
    // With planet 0 no text or buttons appear, and leaving pays no bonus and keeps the planet at
    // 0.
    Enter(0);
    EXPECT_FALSE(textBox.IsRegistered());
    EXPECT_TRUE(ButtonNames().empty());
    const int score = app->m_score;
    app->ChangeState(GAME_OVER);
    EXPECT_EQ(app->m_score, score);
    EXPECT_EQ(app->m_planet, 0);
}

} // namespace
} // namespace screenstest
