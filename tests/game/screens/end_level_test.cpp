// The end-of-level tally: the rows counted step by step, the fuel paid into the score, a press
// that completes the count (the fuel paid as the count would have), where "Ok" leads, the ticking
// and what does not fit a row.
#include "screens_fixture.h"

#include "cab/taxidef.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "screens/state_end_level.h"
#include "tessel/kv_tick_count.h"

#include <cstdint>
#include <string>
#include <vector>

namespace screenstest {
namespace {

using namespace end_level;

// What the four rows show.
struct Rows {
    // The eight values the four rows show: dollars and cents for fares and for tips, minutes and
    // seconds for the time, and dollars and cents for the fuel.
    unsigned faresDollars, faresCents, tipsDollars, tipsCents, minutes, seconds, fuelDollars, fuelCents;
    // Every field is compared, so NextStep sees a change in any row, and a failed check on a whole
    // Rows names the first step that differs.
    bool operator==(const Rows& o) const {
        return faresDollars == o.faresDollars && faresCents == o.faresCents && tipsDollars == o.tipsDollars &&
               tipsCents == o.tipsCents && minutes == o.minutes && seconds == o.seconds &&
               fuelDollars == o.fuelDollars && fuelCents == o.fuelCents;
    }
};

// Lets gtest print a Rows when a check fails. Cents and seconds print without padding, so 5 cents
// shows as ".5".
std::ostream& operator<<(std::ostream& out, const Rows& r) {
    return out << "$" << r.faresDollars << "." << r.faresCents << " $" << r.tipsDollars << "." << r.tipsCents
               << " " << r.minutes << ":" << r.seconds << " $" << r.fuelDollars << "." << r.fuelCents;
}

// Reads each field's m_value from the end_level fields (brought in by the using-directive): a
// snapshot of what the rows hold now.
Rows Shown() {
    return Rows{faresDollars.m_value, faresCents.m_value, tipsDollars.m_value, tipsCents.m_value,
                minutes.m_value,      seconds.m_value,    fuelDollars.m_value, fuelCents.m_value};
}

// What Enter puts into the application before the tally starts. Fares and tips are in cents,
// seconds is the level's time and fuel is in the taxi's units.
struct Level {
    int fares, tips, seconds, fuel;
};

class EndLevelTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        StartAtIntro();
        // Where "Ok" leads only records.
        app->RecordRow(START_LEVEL);
        app->RecordRow(NEXT_MISSION);
        app->ChangeState(HIGHSCORES); // a fresh score record, and off the intro
        // Each test starts from a score of 0, so a check on m_score counts only what the tally
        // paid.
        app->m_score = 0;
    }
    // The counters and fuel are set before the change of state. The ASSERT_EQ returns only from
    // this helper, not from the test that called it.
    void Enter(const Level& l) {
        app->m_levelFares = l.fares;
        app->m_levelTips = l.tips;
        app->m_levelSeconds = l.seconds;
        app->m_taxi.SetFuel(l.fuel);
        app->ChangeState(END_LEVEL);
        ASSERT_EQ(app->CurrentState(), END_LEVEL);
    }
    // Frames until the count has made one more step; false when none came.
    bool NextStep() {
        const Rows before = Shown();
        const int phaseBefore = phase;
        const int fuelBefore = app->m_taxi.fuel;
        // Five frames at most: a step is any change to a shown row, to the phase or to the fuel. A
        // phase change with nothing shown still counts, such as finding a row finished.
        for (int i = 0; i < 5; ++i) {
            Step();
            if (!(Shown() == before) || phase != phaseBefore || app->m_taxi.fuel != fuelBefore) return true;
        }
        return false;
    }
    // Counts to the end; the rows after each step.
    std::vector<Rows> CountAll() {
        std::vector<Rows> steps;
        while (phase != PHASE_DONE && NextStep()) steps.push_back(Shown());
        // EXPECT rather than ASSERT: a count that stalls before PHASE_DONE fails the test but
        // still returns the steps gathered so far.
        EXPECT_EQ(phase, PHASE_DONE);
        return steps;
    }
    // Row 0 picks fares, row 2 the time and any other number the fuel row. A step is added only
    // when that row changed, so steps spent on other rows leave no repeats.
    static std::vector<std::pair<unsigned, unsigned>> Pairs(const std::vector<Rows>& steps, int row) {
        std::vector<std::pair<unsigned, unsigned>> out;
        for (const Rows& r : steps) {
            std::pair<unsigned, unsigned> p = row == 0   ? std::make_pair(r.faresDollars, r.faresCents)
                                              : row == 2 ? std::make_pair(r.minutes, r.seconds)
                                                         : std::make_pair(r.fuelDollars, r.fuelCents);
            if (out.empty() || out.back() != p) out.push_back(p);
        }
        return out;
    }
};

typedef std::vector<std::pair<unsigned, unsigned>> Shows;

TEST_F(EndLevelTest, EnterShowsThePanelWithADisabledOkAndEveryFieldAtZero) {
    app->m_levelFares = 0;
    // A stale value put in a field beforehand shows that entering sets every field back to zero.
    faresCents.m_value = 42;
    Enter({0, 0, 0, 0});
    EXPECT_TRUE(panel.IsRegistered());
    // The panel is centred across an 800 by 600 screen and raised 20 px above the vertical centre.
    EXPECT_EQ(panel.ScreenX(), (800 - panel.Width()) / 2);
    EXPECT_EQ(panel.ScreenY(), (600 - panel.Height()) / 2 - 20);
    EXPECT_EQ(okButton.ScreenX(), panel.ScreenX() + 400);
    EXPECT_EQ(okButton.ScreenY(), panel.ScreenY() + 260);
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Ok"}));
    EXPECT_FALSE(okButton.IsEnabled());
    // The cursor is moved to Ok's centre, where the Landing Gear key in KeysPressOkToo finds it.
    EXPECT_EQ(LUMEN::GetCursorPos().x, okButton.ScreenXCenter());
    EXPECT_TRUE(LUMEN::CursorShown());
    EXPECT_EQ(Shown(), (Rows{0, 0, 0, 0, 0, 0, 0, 0}));
    const CRect r = panel.ScreenRect();
    struct Place {
        const KvOverlay* field;
        int right, bottom; // the field's lower right, from the panel's lower right or centre
    };
    // Every field is checked with the size of the fares dollar field. The fuel fields are placed
    // from the panel's horizontal centre, the others from its right edge.
    const int w = faresDollars.Width(), h = faresDollars.Height();
    const Place places[] = {
        {&faresDollars, r.right - 185, r.bottom - 190},
        {&faresCents, r.right - 80, r.bottom - 190},
        {&tipsDollars, r.right - 185, r.bottom - 150},
        {&minutes, r.right - 155, r.bottom - 110},
        {&seconds, r.right - 80, r.bottom - 110},
        {&fuelDollars, (r.left + r.right) / 2 + w / 2 - 85, r.bottom - 35},
        {&fuelCents, (r.left + r.right) / 2 + w / 2 + 20, r.bottom - 35},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.field->ScreenX() + w, p.right);
        EXPECT_EQ(p.field->ScreenY() + h, p.bottom);
        EXPECT_TRUE(p.field->IsRegistered());
    }
}

// 130 cents count 30, 60, 90, 120 (1.20), then stop at 130. 95 seconds count 0:30, 1:00, 1:30,
// then 1:35. The time shows 0:0 first, while the fares are still counting.
TEST_F(EndLevelTest, FaresAndTimeAreCountedThirtyAtATime) {
    Enter({130, 0, 95, 0});
    const std::vector<Rows> steps = CountAll();
    EXPECT_EQ(Pairs(steps, 0), (Shows{{0, 30}, {0, 60}, {0, 90}, {1, 20}, {1, 30}}));
    EXPECT_EQ(Pairs(steps, 2), (Shows{{0, 0}, {0, 30}, {1, 0}, {1, 30}, {1, 35}}));
    // 5 fares steps + 1 to find them done, 1 for the tips, 4 + 1 for the time, 1 for the empty tank.
    EXPECT_EQ(steps.size(), 13u);
    EXPECT_EQ(app->m_score, 0); // fares and tips were paid during play
}

TEST_F(EndLevelTest, FuelIsDrainedFourThousandUnitsAStepAtTwoCentsEach) {
    struct Case {
        int fuel;
        unsigned cents;
        size_t fuelSteps;
    };
    // Pay is fuel / 2000 rounded down, and steps are fuel / 4000 rounded up. 3999 gives 1 cent in
    // 1 step, 4001 gives 2 cents in 2 steps, and 1000000 gives 500 cents in 250 steps.
    const Case cases[] = {{3999, 1, 1}, {4000, 2, 1}, {4001, 2, 2}, {1000000, 500, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        app->m_score = 0;
        Enter({0, 0, 0, c.fuel});
        const std::vector<Rows> steps = CountAll();
        // One step each for the empty fares, tips and time rows, then the fuel steps.
        EXPECT_EQ(steps.size(), 3 + c.fuelSteps);
        EXPECT_EQ(fuelDollars.m_value * 100 + fuelCents.m_value, c.cents);
        EXPECT_EQ(app->m_score, int(c.cents));
        EXPECT_EQ(app->m_taxi.fuel, 0);
        // Leaving the tally lets the next Enter start a fresh count.
        app->ChangeState(HIGHSCORES);
    }
}

// Four thousand units pay 2 cents, taking the score from 9999 past 10000 to 10001, and that
// crossing adds a life.
TEST_F(EndLevelTest, FuelMoneyCanEarnALife) {
    app->m_score = 9999;
    const int lives = app->m_lives;
    Enter({0, 0, 0, 4000});
    CountAll();
    EXPECT_EQ(app->m_score, 10001);
    EXPECT_EQ(app->m_lives, lives + 1);
}

TEST_F(EndLevelTest, NothingToCountEndsAfterFourStepsAndOnlyThenEnablesOk) {
    // Counters below 0 count as empty: no step takes from them and nothing is paid.
    const Level levels[] = {{0, 0, 0, 0}, {-130, -1, -95, -4000}};
    for (const Level& l : levels) {
        SCOPED_TRACE(l.fares);
        app->m_score = 0;
        Enter(l);
        std::vector<bool> enabled;
        while (phase != PHASE_DONE && NextStep()) enabled.push_back(okButton.IsEnabled());
        // Four steps in all: fares, tips, time and fuel. Ok is off after each of the first three.
        EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true}));
        EXPECT_EQ(Shown(), (Rows{0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(app->m_score, 0);
        app->ChangeState(HIGHSCORES);
    }
}

TEST_F(EndLevelTest, PressDuringTheCountShowsWhatTheCountWouldHaveReached) {
    const Level levels[] = {
        {130, 250, 95, 1000000}, {0, 0, 95, 3999}, {99999, 501, 3599, 123457},
        {31, 1, 61, 7999},       {0, 0, 0, 0},
    };
    // Each level is counted twice. The first time the count runs to the end, to find its final
    // rows and score. The second time Ok is pressed one step into the time row.
    for (const Level& l : levels) {
        SCOPED_TRACE(testing::Message() << l.fares << " " << l.tips << " " << l.seconds << " " << l.fuel);
        app->m_score = 0;
        Enter(l);
        CountAll();
        const Rows counted = Shown();
        const int countedScore = app->m_score;

        app->ChangeState(HIGHSCORES);
        app->m_score = 0;
        Enter(l);
        // Into the time row: one step of it shown.
        while (phase != PHASE_TIME && NextStep()) {
        }
        ASSERT_EQ(phase, PHASE_TIME);
        ASSERT_TRUE(NextStep());
        // Called directly, so the press is taken even though the count is still running.
        app->EndLevelOnButton(&okButton);
        EXPECT_EQ(phase, PHASE_DONE);
        EXPECT_TRUE(okButton.IsEnabled());
        EXPECT_EQ(Shown(), counted);
        EXPECT_EQ(app->m_score, countedScore);
        EXPECT_EQ(app->m_taxi.fuel, 0);
        // For 95 seconds the time row jumps straight to 1:35 rather than stopping at a 30-second
        // step.
        if (l.seconds == 95) {
            EXPECT_EQ(minutes.m_value, 1u);
            EXPECT_EQ(seconds.m_value, 35u);
        }
        // No further counting or ticking.
        const size_t plays = harness->Audio() ? harness->Audio()->Plays().size() : 0;
        Run(300);
        EXPECT_EQ(Shown(), counted);
        if (harness->Audio()) {
            EXPECT_EQ(harness->Audio()->Plays().size(), plays);
        }
        app->ChangeState(HIGHSCORES);
    }
}

TEST_F(EndLevelTest, OkLeadsToTheNextLevelOrToTheMissionScreen) {
    struct Case {
        int level;
        unsigned next;
        const char* current; // the level the map holds afterwards
        bool cleared;        // the application's level state was cleared
    };
    const Case cases[] = {
        {1, START_LEVEL, "Level_002.map", true},
        {4, NEXT_MISSION, "Level_004.map", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        app->SetCurrLevel(LEVEL(1, c.level));
        // One taxi start is added, so an emptied list shows that the level state was cleared.
        app->m_taxiStarts.AddTail(TAXIDEF());
        Enter({0, 0, 0, 0});
        CountAll();
        Press(okButton);
        Step(2);
        EXPECT_EQ(app->CurrentState(), c.next);
        EXPECT_NE(CurrentLevelFile().find(c.current), std::string::npos) << CurrentLevelFile();
        EXPECT_EQ(app->m_taxiStarts.IsEmpty(), c.cleared);
        EXPECT_TRUE(ButtonNames().empty());
        EXPECT_FALSE(panel.IsRegistered() || faresDollars.IsRegistered() || punctuation.IsRegistered());
        EXPECT_FALSE(LUMEN::CursorShown());
        // The list is emptied by hand, so the next case starts without a taxi start.
        app->m_taxiStarts.RemoveAll();
        app->ChangeState(HIGHSCORES);
    }
    // Anywhere else (the level is given up) the level map lets go of the level too.
    app->SetCurrLevel(LEVEL(1, 1));
    Enter({0, 0, 0, 0});
    app->ChangeState(INTRO);
    EXPECT_EQ(CurrentLevelFile(), "");
}

TEST_F(EndLevelTest, KeysPressOkToo) {
    // 600 seconds would take many steps. Space presses Ok during the count, and the time still
    // shows 10 minutes.
    Enter({0, 0, 600, 0});
    Step(3);
    harness->TapKey("Space"); // Landing Gear over "Ok", where Enter put the cursor
    Step(2);
    EXPECT_EQ(phase, PHASE_DONE);
    EXPECT_EQ(minutes.m_value, 10u);
    harness->TapKey("Return");
    Step(4);
    EXPECT_EQ(app->CurrentState(), NEXT_MISSION);
}

TEST_F(EndLevelTest, TicksAtMostEveryHundredMillisecondsWhileCountingAndNothingWhilePaused) {
    ASSERT_NE(harness->Audio(), nullptr);
    Enter({3000, 0, 0, 200000});
    // While paused, neither the rows nor the ticking may move.
    KvTickCount::PauseAll();
    const Rows frozen = Shown();
    const size_t before = harness->Audio()->Plays().size();
    Run(500);
    EXPECT_EQ(Shown(), frozen);
    EXPECT_EQ(harness->Audio()->Plays().size(), before);
    KvTickCount::ResumeAll();
    CountAll();
    Run(500);
    std::vector<uint64_t> ticks;
    for (const null::NullAudioDevice::PlayRecord& p : harness->Audio()->Plays()) {
        if (p.sound.find("Countdown") == std::string::npos) continue;
        // Every countdown tick plays at volume -1000, centred and once.
        EXPECT_EQ(p.volume, -1000);
        EXPECT_EQ(p.pan, 0);
        EXPECT_FALSE(p.loop);
        ticks.push_back(p.startMs);
    }
    // 100 fares steps and 50 fuel steps take 1.5 s: about 15 ticks.
    ASSERT_GE(ticks.size(), 10u);
    // No two ticks start less than 100 ms apart.
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 100u);
}

TEST_F(EndLevelTest, RowsTooLargeForTheirFieldsStayBlank) {
    // 100000 cents is 1000 dollars, too many for the dollar field. The press stores 1000, and no
    // fuel means nothing is paid.
    Enter({100000, 0, 0, 0});
    app->m_score = 777;
    app->EndLevelOnButton(&okButton);
    EXPECT_EQ(faresDollars.m_value, 1000u);
    EXPECT_EQ(faresCents.m_value, 0u);
    EXPECT_EQ(app->m_score, 777);
    // The dollar row draws nothing at all: the frame is the same without it.
    auto region = [this] {
        std::vector<uint32_t> pixels;
        // The region spans three field widths from the dollar field's left edge.
        for (int y = faresDollars.ScreenY(); y < faresDollars.ScreenY() + faresDollars.Height(); ++y)
            for (int x = faresDollars.ScreenX(); x < faresDollars.ScreenX() + 3 * faresDollars.Width(); ++x)
                pixels.push_back(harness->Pixel(x, y));
        return pixels;
    };
    Step();
    const std::vector<uint32_t> shown = region();
    faresDollars.Hide();
    Step();
    // Hiding the field changes no pixel, so the oversized value drew nothing. The 999 that follows
    // does fit and does draw.
    EXPECT_EQ(region(), shown);
    faresDollars.m_value = 999;
    faresDollars.Show();
    Step();
    EXPECT_NE(region(), shown);
}

} // namespace
} // namespace screenstest
