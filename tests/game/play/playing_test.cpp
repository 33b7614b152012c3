// The play step: pacing, lift-off, refuelling, turning, tickets, entries and exits, scrolling.
#include "common/game_rules.h"
#include "level_objects/bonus_balloon.h"
#include "passengers/businessman.h"
#include "level_objects/pad.h"
#include "level_objects/piece_template.h"
#include "lumen/kv_button.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "play_fixture.h"
#include "tessel/kv_log.h"

#include <climits>
#include <cstdio>
#include <string>

namespace playtest {
namespace {

// Play tests that start from the flight fixture or from levels written inline, with helpers that
// place the cab and the passenger directly.
class PlayingTest : public PlayTest {
protected:
    // The flight fixture, in play, the cab standing still at its start.
    void Fly() {
        UseFixtureLevel("flight.map");
        ASSERT_TRUE(StartLevel());
    }
    // The cab lands on pad n at the next step.
    void Land(int pad) {
        // Asserts that a single step after the touch-down is enough to land the cab.
        TouchDown(pad);
        Frame();
        ASSERT_TRUE(app->m_landed);
    }
    // Where the world's view is.
    static POINT View() { return LUMEN::GetWorldPos(); }
    // Moves the cab so that its top-left is at the screen point.
    void PlaceOnScreen(int x, int y) {
        // Screen point to world point: the view's world position added to it.
        const POINT view = View();
        app->m_taxi.SetWorldPos(view.x + x, view.y + y);
    }
    // A passenger of the MAN template for pad n's definition.
    MAN* MakePassenger(int pad, bool aboard) {
        MANDEF def = app->GetManDefForPad(pad);
        // The kind is forced to the MAN template, whatever the pad's definition names.
        def.kind = PIECE_TEMPLATE::Find("MAN");
        auto* man = new BUSINESSMAN(def);
        man->aboard = aboard;
        man->waiting = !aboard;
        // The application's current passenger becomes this one; the tests that keep it end it with
        // DeleteMe.
        app->m_passenger = man;
        return man;
    }
};

TEST_F(PlayingTest, AtMostOneStepPerStepTimeAndNoCatchingUp) {
    Fly();
    CountingSprite* counter = AddCountingSprite();
    Frame(); // a step on the grid
    const int start = counter->updates;
    // Frames 4 ms apart: a step comes with the first frame a step's time after the last one.
    constexpr int gap = 4;
    // Frames per step, rounded up. With a 10 ms step, (10 + 3) / 4 = 3: steps fall on frames at
    // 12, 24 and so on ms, so 30 frames give exactly 10 steps.
    constexpr int framesPerStep = (game_rules::kStepMs + gap - 1) / gap;
    for (int i = 0; i < 10 * framesPerStep; ++i) FrameAfter(gap);
    EXPECT_EQ(counter->updates - start, 10);
    const int beforeLate = counter->updates;
    // One frame 35 ms past a step time: one step only, not the three that were due.
    FrameAfter(3 * game_rules::kStepMs + 5); // three steps late and more
    EXPECT_EQ(counter->updates - beforeLate, 1);
    // The late step reset the wait, so 4 ms later no step is due.
    FrameAfter(gap);
    EXPECT_EQ(counter->updates - beforeLate, 1);
}

TEST_F(PlayingTest, EveryFrameScrollsToTheCabAndPlacesTheArrows) {
    Fly();
    CountingSprite* counter = AddCountingSprite();
    Frame();
    const int steps = counter->updates;
    // Between two steps: the cab moving right beyond the box is still followed.
    PlaceOnScreen(560 - game_rules::kCabWidth, 250);
    app->m_taxi.SetVelocity(100, 0);
    const POINT before = View();
    FrameAfter(4);
    EXPECT_EQ(counter->updates, steps) << "no step in this frame";
    // Scrolling runs every frame, not only with a step: the view moves the 10 px of overrun.
    EXPECT_EQ(View().x - before.x, 10);

    app->SetDestinationPad(1);
    app->ShowPadArrow(true);
    ASSERT_TRUE(app->m_nextPadIndicator.IsVisible());
    const int arrowX = app->m_nextPadIndicator.ScreenX();
    // The arrow is placed again on a frame without a step, so it follows the scroll by the same 40
    // px.
    LUMEN::Scroll(-40, 0);
    FrameAfter(4);
    EXPECT_EQ(counter->updates, steps);
    EXPECT_EQ(app->m_nextPadIndicator.ScreenX(), arrowX - 40);
}

TEST_F(PlayingTest, ScrollBox) {
    WriteLevel(1, 1,
               "Left=-4000\nRight=4000\nTop=-4000\nBottom=4000\n[Start]\nPiece=Taxi\nXPos=300\nYPos=250\n");
    ASSERT_TRUE(StartLevel());
    // The cab's top-left for its right edge or its bottom at a screen position.
    const int w = game_rules::kCabWidth, h = game_rules::kCabHeight;
    // The box's edges are 250 left, 550 right, 200 top and 368 bottom. The view moves by how far
    // the cab is past an edge, and only while the cab moves outward. For example, a right edge at
    // 551 moving right moves the view 1 px, and one moving left does not move it.
    struct Row {
        int x, y, vx, vy;
        int dx, dy; // the view's move
    } rows[] = {
        {560 - w, 250, 100, 0, 10, 0},                                // right edge 560, moving right
        {550 - w, 250, 100, 0, 0, 0},                                 // right edge 550: inside
        {551 - w, 250, 100, 0, 1, 0},  {560 - w, 250, -100, 0, 0, 0}, // drifting back: not followed
        {240, 250, -100, 0, -10, 0},                                  // left of 250, moving left
        {240, 250, 100, 0, 0, 0},      {300, 190, 0, -100, 0, -10},   // above 200, moving up
        {300, 190, 0, 100, 0, 0},      {300, 378 - h, 0, 100, 0, 10}, // bottom 378 below 368, moving down
        {300, 368 - h, 0, 100, 0, 0},                                 // bottom 368
        {300, 378 - h, 0, -100, 0, 0}, {560 - w, 190, 100, -100, 10, -10}, {240, 378 - h, -100, 100, -10, 10},
    };
    for (const Row& r : rows) {
        PlaceOnScreen(r.x, r.y);
        app->m_taxi.SetVelocity(r.vx, r.vy);
        const POINT before = View();
        // Called directly so that each row sees one scroll and no play step.
        app->ScrollToTaxi(&app->m_taxi);
        EXPECT_EQ(View().x - before.x, r.dx) << r.x << "," << r.y << " v " << r.vx << "," << r.vy;
        EXPECT_EQ(View().y - before.y, r.dy) << r.x << "," << r.y << " v " << r.vx << "," << r.vy;
    }
}

TEST_F(PlayingTest, LiftOffComes500MsAfterTheLanding) {
    Fly();
    TouchDown(1);
    Hold("Up");
    Frame();
    ASSERT_TRUE(app->m_landed);
    // Read on the landing frame, so the 500 is measured from the landing itself.
    const uint64_t landedAt = harness->Now();
    ASSERT_TRUE(FrameUntil([&] { return !app->m_landed; }, 200));
    EXPECT_EQ(harness->Now() - landedAt, 500u);
    EXPECT_LT(app->m_taxi.GetYVelocity(), 0);
    EXPECT_FALSE(app->m_refuelling);
}

TEST_F(PlayingTest, LiftOffRefusedWhileShakingRestartsTheWait) {
    Fly();
    TouchDown(1);
    Frame();
    ASSERT_TRUE(app->m_landed);
    const uint64_t landedAt = harness->Now();
    // A hard landing's shake: 12 offsets of 50 ms.
    const POINT offsets[2] = {{0, -2}, {0, 0}};
    POINT shake[12];
    // Alternating offsets; 12 of 50 ms make a shake of 600 ms.
    for (int i = 0; i < 12; ++i) shake[i] = offsets[i % 2];
    app->m_taxi.StartShaking(shake, 12, 50, true);
    Hold("Up");
    ASSERT_TRUE(FrameUntil([&] { return !app->m_landed; }, 300));
    // Due at 500 while shaking: refused, and the next attempt comes 500 ms later.
    EXPECT_EQ(harness->Now() - landedAt, 1000u);
}

TEST_F(PlayingTest, GearKeyIsRefusedWhileLandedOrShaking) {
    Fly();
    Land(1);
    const int frame = app->m_taxi.gear.GetCurrentImage();
    harness->TapKey("Space");
    // Twenty frames give any gear animation time to show, and the frame is unchanged.
    Frame(20);
    EXPECT_EQ(app->m_taxi.gear.GetCurrentImage(), frame);
}

// A refuelling case: start money and fuel, milliseconds spent on the fuel pad, and the money and
// fuel expected after.
struct RefuelRow {
    const char* name;
    int money;
    int fuel;
    int ms;
    int fuelAfter;
    int moneyAfter;
};

class Refuelling : public PlayingTest, public ::testing::WithParamInterface<RefuelRow> {};

TEST_P(Refuelling, OneCentBuysAThousandUnits) {
    const RefuelRow& r = GetParam();
    Fly();
    app->m_score = r.money;
    app->m_taxi.fuel = r.fuel;
    // Pad 2 of the flight fixture is where the cab refuels.
    TouchDown(2);
    // Ten milliseconds a frame; 1000 ms gives 100 frames.
    Frame(r.ms / 10);
    EXPECT_EQ(app->m_taxi.fuel, r.fuelAfter);
    EXPECT_EQ(app->m_score, r.moneyAfter);
}

// Seven cents buy 7000 units, and the money is spent. 500 units to a full tank are less than a
// cent's worth and cost nothing. 140 ms hold one purchase of 15000 units for 15 cents.
INSTANTIATE_TEST_SUITE_P(PlayingTest, Refuelling,
                         ::testing::Values(RefuelRow{"seven_cents", 7, 0, 1000, 7000, 0},
                                           RefuelRow{"near_full", 100, Taxi::FullTank - 500, 1000,
                                                     Taxi::FullTank, 100},
                                           RefuelRow{"rich", 3000000, 0, 140, 15000, 3000000 - 15}),
                         [](const ::testing::TestParamInfo<RefuelRow>& info) { return info.param.name; });

TEST_F(PlayingTest, RefuellingBuysFifteenCentsEvery150Ms) {
    Fly();
    app->m_score = 1000;
    app->m_taxi.fuel = 0;
    TouchDown(2);
    Frame();
    ASSERT_TRUE(app->m_refuelling);
    ClearPlays();
    int topUps = 0;
    // 150 frames of 10 ms; a purchase is seen as a frame in which the fuel changed.
    for (int ms = 0; ms < 1500; ms += 10) {
        const int fuel = app->m_taxi.fuel, money = app->m_score;
        Frame();
        if (app->m_taxi.fuel == fuel) continue;
        ++topUps;
        EXPECT_EQ(app->m_taxi.fuel - fuel, 15000);
        EXPECT_EQ(money - app->m_score, 15);
    }
    // 1500 ms at one purchase per 150 ms make 10 purchases.
    EXPECT_EQ(topUps, 10);
    // Three refuelling sounds over the ten purchases: the sound does not follow each one.
    EXPECT_EQ(Plays("Refuelling"), 3);
    EXPECT_EQ(Plays("Full Tank"), 0);
}

TEST_F(PlayingTest, FullTankEndsRefuellingWithOneSound) {
    Fly();
    app->m_score = 100;
    app->m_taxi.fuel = Taxi::FullTank - 500;
    ClearPlays();
    TouchDown(2);
    Frame(50);
    EXPECT_FALSE(app->m_refuelling);
    EXPECT_EQ(app->m_taxi.fuel, Taxi::FullTank);
    EXPECT_EQ(app->m_score, 100);
    EXPECT_EQ(Plays("Full Tank"), 1);
    // A further second on the pad with a full tank plays the sound no more.
    Frame(100);
    EXPECT_EQ(Plays("Full Tank"), 1);
}

TEST_F(PlayingTest, NoMoneyNoFuelNoSound) {
    Fly();
    app->m_score = 7;
    app->m_taxi.fuel = 0;
    TouchDown(2);
    // 40 frames use up the 7 cents: 7000 units bought.
    Frame(40);
    ASSERT_EQ(app->m_score, 0);
    ClearPlays();
    // With no money the cab still counts as refuelling, but silently and without fuel.
    Frame(200);
    EXPECT_EQ(app->m_taxi.fuel, 7000);
    EXPECT_EQ(Plays("Refuelling"), 0);
    EXPECT_TRUE(app->m_refuelling);
}

TEST_F(PlayingTest, SideThrustHeldPast150MsTurnsTheCab) {
    Fly();
    Taxi& cab = app->m_taxi;
    ASSERT_EQ(cab.GetCurrentImage(), 0);
    Hold("Left");
    // The first step of the hold counts 0 ms, so ten frames hold 90 ms.
    Frame(10); // a hold of 90 ms
    EXPECT_FALSE(cab.turning);
    EXPECT_LT(cab.GetXVelocity(), 0);
    // Releasing and one frame start the next hold from 0.
    Release("Left");
    Frame();
    // The first step of a hold counts 0 ms, each further one a step's time: after 16 steps it is
    // not yet more than 150 ms.
    Hold("Left");
    // With a 10 ms step, 150 / 10 + 1 = 16 steps hold exactly 150 ms, not more; the 17th step
    // turns the cab.
    Frame(150 / game_rules::kStepMs + 1);
    EXPECT_FALSE(cab.turning);
    Frame();
    EXPECT_TRUE(cab.turning);
}

TEST_F(PlayingTest, GearDownLocksTheSideThrustAndForgetsTheHold) {
    Fly();
    Taxi& cab = app->m_taxi;
    Hold("Left");
    Frame(10); // a hold of 100 ms
    Release("Left");
    // Tapped after the release, so the gear comes down with no side key held.
    harness->TapKey("Space");
    // Waits for the gear's animation to end, so the next hold meets the gear fully down.
    ASSERT_TRUE(FrameUntil([&] { return cab.IsGearDown() && !cab.gear.IsAnimating(); }, 100));
    cab.SetVelocity(0, 0);
    Hold("Left");
    Frame(10);
    // The gear down keeps the side key from giving any side thrust.
    EXPECT_EQ(cab.GetXVelocity(), 0);
    EXPECT_FALSE(cab.turning);
    Release("Left");
    harness->TapKey("Space");
    ASSERT_TRUE(FrameUntil([&] { return !cab.IsGearDown() && !cab.gear.IsAnimating(); }, 100));
    // The hold starts from 0 again: 100 ms more do not turn the cab.
    Hold("Left");
    Frame(10);
    EXPECT_FALSE(cab.turning);
}

TEST_F(PlayingTest, LowFuelWarnsOncePerSecondWhileThrusting) {
    Fly();
    Taxi& cab = app->m_taxi;
    // The cab is held where it is: only the thrust and the tank matter here.
    auto thrustFor = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            cab.SetVelocity(0, 0);
            Frame();
        }
    };
    // One hundredth of a tank below a quarter.
    const int belowAQuarter = Taxi::FullTank / 4 - Taxi::FullTank / 100;
    Hold("Up");
    cab.fuel = Taxi::FullTank * 9 / 10;
    ClearPlays();
    thrustFor(300);
    EXPECT_EQ(Plays("Low Fuel"), 0) << "a tank above a quarter says nothing";
    cab.fuel = belowAQuarter;
    // One frame passes after the drop before the count starts, so the 300 counted frames hold
    // exactly three once-a-second warnings.
    thrustFor(1);
    ClearPlays();
    thrustFor(300);
    EXPECT_EQ(Plays("Low Fuel"), 3) << "three seconds of thrust below a quarter: three warnings";
    EXPECT_LT(cab.fuel, belowAQuarter);
    Release("Up");
    ClearPlays();
    thrustFor(300);
    EXPECT_EQ(Plays("Low Fuel"), 0) << "no thrust, no warning";
}

TEST_F(PlayingTest, ForcedThrustEndsWithALostLife) {
    Fly();
    // Forced right thrust, left set through the crash.
    app->SetForcedThrust(true, false, false, false);
    app->ChangeState(CRASHED);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == TRANSITION; }, 300));
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == PLAYING; }, 200));
    app->m_taxi.SetVelocity(0, 0);
    Frame(10);
    // Velocity zeroed and ten frames later still 0: the forced thrust no longer pushes.
    EXPECT_EQ(app->m_taxi.GetXVelocity(), 0) << "the entry after the crash cleared the forced thrust";
    EXPECT_FALSE(app->m_taxi.turning);
}

TEST_F(PlayingTest, TicketIsPaid20CentsAStepWhileTheCabStands) {
    Fly();
    app->m_score = 5000;
    app->m_ticketPending = true;
    app->m_ticketDue = 2000;
    app->m_taxi.SetVelocity(0, 0);
    const int fuel = app->m_taxi.fuel;
    Hold("Up");
    // 30 steps at 20 cents a step: 600 paid, 1400 still due.
    Frame(30);
    EXPECT_EQ(app->m_score, 5000 - 600);
    EXPECT_EQ(app->m_ticketDue, 1400);
    // The pause holds the payment; it goes on afterwards.
    Escape();
    ASSERT_EQ(app->CurrentState(), PAUSED);
    Frame(50);
    Escape();
    ASSERT_EQ(app->CurrentState(), PLAYING);
    // The two Escape frames make one play step, 20 cents; the 50 paused frames paid nothing.
    EXPECT_EQ(app->m_ticketDue, 1400 - 20);
    // The 1380 still due take 69 steps at 20 cents; the score ends at 5000 - 2000 = 3000.
    Frame(69);
    EXPECT_EQ(app->m_ticketDue, 0);
    EXPECT_EQ(app->m_score, 3000);
    // No gravity, no thrust while paying.
    EXPECT_EQ(app->m_taxi.GetXVelocity(), 0);
    EXPECT_EQ(app->m_taxi.GetYVelocity(), 0);
    EXPECT_EQ(app->m_taxi.fuel, fuel);
    // The pending flag goes on the step after the ticket is paid off.
    Frame();
    EXPECT_FALSE(app->m_ticketPending);
}

TEST_F(PlayingTest, ReturnFromPauseOnlyBringsBackTheArrows) {
    Fly();
    CountingSprite* counter = AddCountingSprite();
    app->SetDestinationPad(3);
    app->ShowPadArrow(true);
    LUMEN::Scroll(-100, 0);
    const POINT view = View();
    // Forced left-side thrust; the later velocity check shows it pushing right.
    app->SetForcedThrust(false, true, false, false);
    Escape();
    ASSERT_EQ(app->CurrentState(), PAUSED);
    EXPECT_FALSE(app->m_nextPadIndicator.IsVisible());
    EXPECT_EQ(counter->pauses, 1);
    Escape();
    ASSERT_EQ(app->CurrentState(), PLAYING);
    EXPECT_EQ(counter->resumes, 1);
    // The return from the pause is a resume, not a new start of play.
    EXPECT_EQ(counter->playStarts, 0);
    EXPECT_TRUE(app->m_nextPadIndicator.IsVisible());
    // The forced thrust is kept; the world is where it was.
    const int vx = app->m_taxi.GetXVelocity();
    Frame(5);
    // The kept forced thrust has gone on raising the velocity over five frames.
    EXPECT_GT(app->m_taxi.GetXVelocity(), vx);
    EXPECT_EQ(View().x, view.x);
}

TEST_F(PlayingTest, PauseHidesWhatAsksToBeHiddenAndStopsTheClocks) {
    Fly();
    CountingSprite* stays = AddCountingSprite();
    CountingSprite* hides = AddCountingSprite();
    hides->hideWhilePaused = true;
    CountingSprite* hidden = AddCountingSprite();
    hidden->hideWhilePaused = true;
    hidden->Hide();
    // A bonus balloon in flight, and one of the pool that is not up.
    app->LaunchBalloon();
    Frame(5);
    BonusBalloon* rising = nullptr;
    for (POSITION pos = app->m_balloons.GetHeadPosition(); pos;) {
        BonusBalloon* b = app->m_balloons.GetNext(pos);
        if (b->IsVisible()) rising = b;
    }
    ASSERT_NE(rising, nullptr);
    // A balloon of the pool that was never up, added so the resume can be seen to leave it hidden.
    auto* idle = new BonusBalloon;
    idle->Init();
    idle->Hide();
    app->m_balloons.AddTail(idle);
    const int seconds = app->m_levelSeconds;
    Escape();
    ASSERT_EQ(app->CurrentState(), PAUSED);
    EXPECT_TRUE(stays->IsVisible());
    EXPECT_FALSE(hides->IsVisible());
    EXPECT_FALSE(app->m_taxi.IsVisible());
    EXPECT_FALSE(rising->IsVisible());
    // One level of global tick pausing while paused; it goes back to 0 on the resume.
    EXPECT_EQ(KvTickCount::PauseAllDepth(), 1);
    Frame(300);
    // Sprites hidden and shown alike get the same updates while paused.
    EXPECT_EQ(stays->updates, hides->updates);
    EXPECT_FALSE(rising->IsVisible()) << "it stays hidden for the whole pause";
    Escape();
    ASSERT_EQ(app->CurrentState(), PLAYING);
    EXPECT_TRUE(hides->IsVisible());
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(rising->IsVisible()) << "the balloon in flight comes back";
    EXPECT_FALSE(idle->IsVisible()) << "one that was not up stays down";
    EXPECT_TRUE(app->m_taxi.IsVisible());
    EXPECT_EQ(KvTickCount::PauseAllDepth(), 0);
    // The level's seconds stood still for the 300 paused frames.
    EXPECT_EQ(app->m_levelSeconds, seconds);
}

TEST_F(PlayingTest, QuitButtonOfThePauseLeavesTheHiddenHidden) {
    Fly();
    CountingSprite* hides = AddCountingSprite();
    hides->hideWhilePaused = true;
    int resumes = 0;
    // The sprite goes with the level, so its resumes are counted outside it.
    hides->resumesSeen = &resumes;
    Escape();
    ASSERT_EQ(app->CurrentState(), PAUSED);
    const KvButton* quit = nullptr;
    for (POSITION pos = app->m_buttons.GetHeadPosition(); pos;) {
        const KvButton* b = app->m_buttons.GetNext(pos);
        if (b->GetName() == "QUIT") quit = b;
    }
    ASSERT_NE(quit, nullptr);
    // The call posts a key; the state changes only on the next frame.
    app->PausedOnButton(quit);
    // The posted key quits; play's first frame then goes to the intro, and the level goes.
    Frame();
    // The level was cleared from the pause, with no resume first.
    EXPECT_EQ(resumes, 0);
    EXPECT_EQ(app->CurrentState(), INTRO);
    EXPECT_EQ(KvTickCount::PauseAllDepth(), 0);
}

TEST_F(PlayingTest, QuitFromPauseGoesToTheIntro) {
    Fly();
    Escape();
    harness->TapKey("Y");
    Frame();
    EXPECT_EQ(app->CurrentState(), INTRO);
    // Quitting cleared the level: no pads remain.
    EXPECT_TRUE(app->m_pads.IsEmpty());
    EXPECT_FALSE(app->m_taxi.IsVisible());
}

struct LevelParameterRow {
    const char* thrust;  // "" leaves the key out
    const char* scaling; // "" leaves the key out
    const char* fuelRate;
    int x, y, rate;
    int warnings; // each value replaced warns once, naming the level file and the key
};

TEST_F(PlayingTest, LevelParametersSetTheCabsThrustAndFuelRate) {
    // What a level without "Thrust" gives the jets.
    int defaultX = 0, defaultY = 0;
    // The jets' thrust for a level without the Thrust key, parsed from the game's own default
    // string.
    ASSERT_EQ(std::sscanf(game_rules::kDefaultThrust, "%d ,%d", &defaultX, &defaultY), 2);
    // Any number is the level's own; only what is not a number or does not fit an int is replaced.
    const LevelParameterRow rows[] = {
        {"2000, 2000", "1.5", "", 3000, 3000, 1000, 0},
        {"2000, 2000", "abc", "", 2000, 2000, 1000, 1},
        {"2000, 2000", "nan", "", 2000, 2000, 1000, 1},
        {"2000, 2000", "inf", "", 2000, 2000, 1000, 1},
        {"2000, 2000", "1e30", "", INT_MAX, INT_MAX, 1000, 2},
        {"2000, 2000", "0", "", 0, 0, 1000, 0},
        {"2000, 2000", "-2", "", -4000, -4000, 1000, 0},
        {"", "", "", defaultX, defaultY, 1000, 0},
        {"3000, 1500", "0.5", "2500", 1500, 750, 2500, 0},
        {"-500, 700", "2", "-3", -1000, 1400, -3, 0},
        {"2000000000, 1", "100", "", INT_MAX, 100, 1000, 1},
        {"99999999999, 1", "", "-99999999999", INT_MAX, 1, INT_MIN, 2},
    };
    for (const LevelParameterRow& r : rows) {
        std::string level = "Left=0\nRight=800\nTop=0\nBottom=544\n";
        if (*r.thrust) level += std::string("Thrust=") + r.thrust + "\n";
        if (*r.scaling) level += std::string("Scaling=") + r.scaling + "\n";
        if (*r.fuelRate) level += std::string("FuelRate=") + r.fuelRate + "\n";
        level += "[Start]\nPiece=Taxi\nXPos=300\nYPos=250\n";
        WriteLevel(1, 1, level);
        LoadLevel();
        ASSERT_EQ(app->CurrentState(), START_LEVEL);
        // Captures only the entry into PLAYING, where the level's parameters are read.
        KvLogCapture log;
        app->ChangeState(PLAYING);
        EXPECT_EQ(app->m_taxi.thrustX, r.x) << r.thrust << " / " << r.scaling;
        EXPECT_EQ(app->m_taxi.thrustY, r.y) << r.thrust << " / " << r.scaling;
        EXPECT_EQ(app->m_taxi.fuelRate, r.rate) << r.fuelRate;
        EXPECT_EQ(log.Warnings(), r.warnings) << r.thrust << " / " << r.scaling << " / " << r.fuelRate;
        EXPECT_EQ(log.WarningsContaining("Level_001"), r.warnings) << "the warnings name the level file";
        // INTRO ends the level before the next row rewrites it.
        app->ChangeState(INTRO);
    }
}

TEST_F(PlayingTest, LastLifeLostGoesToGameOverWithoutArriving) {
    Fly();
    // No lives left: this crash is the last.
    app->m_lives = 0;
    app->ChangeState(CRASHED);
    ASSERT_TRUE(app->m_resetTaxiPending);
    const int transitions = app->Entered(TRANSITION);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() != CRASHED; }, 300));
    EXPECT_EQ(app->CurrentState(), PLAYING);
    // The lost life goes below 0, and play is entered without an arrival.
    EXPECT_EQ(app->m_lives, -1);
    Frame();
    // Game over comes on the first frame of play; the transition count shows that no arrival came.
    EXPECT_EQ(app->Entered(GAME_OVER), 1);
    EXPECT_EQ(app->Entered(TRANSITION), transitions);
}

TEST_F(PlayingTest, CrashCostsALifeAndTheCabArrivesAgain) {
    Fly();
    const int lives = app->m_lives;
    CountingSprite* counter = AddCountingSprite();
    // Far from the start, so the new cab can be seen placed back at it.
    app->m_taxi.SetWorldPos(1000, 100);
    app->ChangeState(CRASHED);
    EXPECT_FALSE(app->m_taxi.IsVisible());
    // The level goes on for two seconds.
    Frame(100);
    EXPECT_EQ(app->CurrentState(), CRASHED);
    EXPECT_GE(counter->updates, 100);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == TRANSITION; }, 200));
    EXPECT_EQ(app->m_lives, lives - 1);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == PLAYING; }, 200));
    EXPECT_TRUE(app->m_taxi.IsVisible());
    // The flight fixture's start for the cab.
    EXPECT_EQ(app->m_taxi.WorldX(), 332);
    EXPECT_EQ(app->m_taxi.WorldY(), 250);
    // One play start with the first arrival, one with the arrival after the crash.
    EXPECT_EQ(counter->playStarts, 2);
}

TEST_F(PlayingTest, AfterACrashTheWaitingPassengerCallsAgain) {
    Fly();
    // Any passenger the level made is removed, so the waiting one made below is the only one.
    if (app->m_passenger) {
        app->m_passenger->DeleteMe();
        app->m_passenger = nullptr;
    }
    Frame();
    MAN* man = MakePassenger(1, false);
    app->ChangeState(CRASHED);
    // The call shows only once the cab arrives again.
    ASSERT_TRUE(app->GetPanelMessage().IsEmpty());
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == TRANSITION; }, 300));
    EXPECT_EQ(app->m_passenger, man) << "a waiting passenger outlives the crash";
    EXPECT_TRUE(app->GetPanelMessage() == " HEY, TAXI!") << app->GetPanelMessage().c_str();
}

TEST_F(PlayingTest, TicketDoesNotOutliveTheCrash) {
    Fly();
    app->m_score = 5000;
    app->m_ticketPending = true;
    app->m_ticketDue = 1000;
    app->ChangeState(CRASHED);
    EXPECT_FALSE(app->m_ticketPending);
    EXPECT_EQ(app->m_ticketDue, 0);
    ASSERT_TRUE(
        FrameUntil([&] { return app->CurrentState() == PLAYING && app->Entered(TRANSITION) == 2; }, 400));
    // The new cab falls under gravity rather than hanging at its start.
    const int y = app->m_taxi.WorldY();
    Frame(50);
    EXPECT_GT(app->m_taxi.WorldY(), y);
    // Nothing was paid on the ticket the crash cleared.
    EXPECT_EQ(app->m_score, 5000);
}

TEST_F(PlayingTest, ImpoundEndsTheStep) {
    Fly();
    TouchDown(1);
    // 600 ms on the pad: landed and past the lift-off wait.
    Frame(60);
    ASSERT_TRUE(app->m_landed);
    app->m_score = 1999;
    app->m_police.Show();
    // The police stand 110 px to the right of the cab.
    app->m_police.SetScreenPos(app->m_taxi.ScreenX() + 110, app->m_taxi.ScreenY());
    const int gear = app->m_taxi.gear.GetCurrentImage();
    // Up is held so that lift-off would start in this step if the impound did not end it first.
    Hold("Up");
    Frame();
    EXPECT_EQ(app->CurrentState(), IMPOUNDED);
    EXPECT_TRUE(app->m_landed);
    EXPECT_FALSE(app->m_taxi.gear.IsAnimating());
    EXPECT_EQ(app->m_taxi.gear.GetCurrentImage(), gear);
    EXPECT_TRUE(app->m_resetTaxiPending);
}

TEST_F(PlayingTest, PoliceTicketsALandedCabWithinTheRing) {
    Fly();
    TouchDown(1);
    Frame(5);
    app->m_score = 2500;
    app->m_police.Show();
    app->m_police.SetScreenPos(app->m_taxi.ScreenX() + 110, app->m_taxi.ScreenY());
    // The police within range of the landed cab write a ticket, and play goes on.
    Frame();
    EXPECT_TRUE(app->m_ticketPending);
    EXPECT_EQ(app->CurrentState(), PLAYING);
    Frame(100);
    // 100 steps at 20 cents pay the 2000 due: 2500 - 2000 = 500.
    EXPECT_EQ(app->m_score, 500);
    // The ticket ends with the robot's glow.
    EXPECT_TRUE(FrameUntil([&] { return !app->m_ticketPending; }, 300));
}

TEST_F(PlayingTest, LeavingPlayTakesCareOfThePassenger) {
    struct Row {
        unsigned next;
        bool aboard;
        bool kept;        // still the current passenger
        bool clockPaused; // his fare clock
        bool levelKept;
    } rows[] = {
        {CRASHED, true, false, false, true},    {CRASHED, false, true, false, true},
        {IMPOUNDED, true, false, false, true},  {IMPOUNDED, false, true, false, true},
        {END_LEVEL, true, true, true, true},    {END_LEVEL, false, false, false, true},
        {START_LEVEL, true, true, true, true},  {START_LEVEL, false, false, false, true}, // loaded again
        {GAME_OVER, true, false, false, false}, {GAME_OVER, false, false, false, false},
        {INTRO, true, false, false, false},     {INTRO, false, false, false, false},
    };
    UseFixtureLevel("flight.map");
    for (const Row& r : rows) {
        ASSERT_TRUE(StartLevel());
        if (app->m_passenger) {
            app->m_passenger->DeleteMe();
            app->m_passenger = nullptr;
        }
        Frame();
        MAN* man = MakePassenger(1, r.aboard);
        // A destination is set so that CRASHED and IMPOUNDED can be seen to clear it.
        app->SetDestinationPad(2);
        app->ChangeState(r.next);
        const std::string what = std::to_string(r.next) + (r.aboard ? " aboard" : " waiting");
        EXPECT_EQ(app->m_passenger == man, r.kept) << what;
        EXPECT_EQ(man->IsDeleted(), !r.kept) << what;
        if (r.kept) {
            EXPECT_EQ(man->IsPaused(), r.clockPaused) << what;
        }
        if (r.next == CRASHED || r.next == IMPOUNDED) {
            EXPECT_EQ(app->m_destinationPad, nullptr) << what;
        }
        // Which leaving states keep the level: all but GAME_OVER and INTRO.
        EXPECT_EQ(!app->m_pads.IsEmpty(), r.levelKept) << what;
        EXPECT_FALSE(app->m_ticketPending) << what;
        if (app->m_passenger == man) {
            man->Resume();
            if (r.clockPaused) man->Resume();
            app->m_passenger = nullptr;
            man->DeleteMe();
        }
        // Each row leaves through INTRO and one frame, so the next row's StartLevel loads the
        // level anew.
        app->ChangeState(INTRO);
        Frame();
    }
}

TEST_F(PlayingTest, LevelJumpClearsTheLevelAndStopsTheMusic) {
    WriteLevel(1, 1,
               "music=vuzeverivu.rmi\nLeft=0\nRight=800\nTop=0\nBottom=544\n[Start]\nPiece=Taxi\nXPos=300\n"
               "YPos=250\n");
    ASSERT_TRUE(StartLevel());
    ASSERT_NE(harness->Audio(), nullptr);
    ASSERT_NE(harness->Audio()->CurrentSong(), "");
    bool gone = false;
    // The sprite's destruction shows that the level was cleared.
    AddCountingSprite()->destroyed = &gone;
    // Level 6 has no music of its own: whatever still plays was not stopped.
    WriteLevel(1, 6, "Left=0\nRight=800\nTop=0\nBottom=544\n[Start]\nPiece=Taxi\nXPos=100\nYPos=100\n");
    // The level jump goes to level 6 of the same skill.
    app->m_warpRequested = true;
    Frame();
    EXPECT_EQ(app->CurrentState(), START_LEVEL);
    EXPECT_EQ(app->CurrLevel(), LEVEL(1, 6));
    EXPECT_FALSE(app->m_warpRequested);
    EXPECT_TRUE(gone) << "the level was cleared";
    EXPECT_EQ(harness->Audio()->CurrentSong(), "");
}

TEST_F(PlayingTest, LevelJumpWithoutALevel6PlaysOn) {
    Fly();
    CountingSprite* counter = AddCountingSprite();
    KvLogCapture log;
    app->m_warpRequested = true;
    // The jump is refused and the frame still runs a play step: the counter gets its one update.
    Frame();
    EXPECT_EQ(app->CurrentState(), PLAYING);
    EXPECT_FALSE(app->m_warpRequested);
    EXPECT_EQ(counter->updates, 1);
    EXPECT_EQ(app->CurrLevel(), LEVEL(1, 1));
    EXPECT_EQ(log.WarningsContaining("warp"), 1);
}

TEST_F(PlayingTest, LevelWithoutATaxiStartReturnsToTheIntro) {
    UseFixtureLevel("no_start.map");
    LoadLevel();
    ASSERT_EQ(app->CurrentState(), START_LEVEL);
    KvLogCapture log;
    app->ChangeState(PLAYING);
    EXPECT_EQ(log.WarningsContaining("no taxi start"), 1);
    // The state stays PLAYING for this frame, with a quit asked for; the next frame goes to the
    // intro without an arrival.
    EXPECT_EQ(app->CurrentState(), PLAYING);
    EXPECT_TRUE(app->m_quitRequested);
    Frame();
    EXPECT_EQ(app->CurrentState(), INTRO);
    EXPECT_EQ(app->Entered(TRANSITION), 0);
}

TEST_F(PlayingTest, ArrivalWithoutATaxiStartPlacesNothing) {
    Fly();
    // The level's taxi starts are emptied, so the arrival has nowhere to place the cab.
    app->m_taxiStarts.RemoveAll();
    app->ChangeState(TRANSITION);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == INTRO; }, 20));
}

TEST_F(PlayingTest, StartOutsideTheViewIsScrolledIntoIt) {
    UseFixtureLevel("far_start.map");
    ASSERT_TRUE(StartLevel());
    EXPECT_TRUE(app->m_taxi.FullyOnScreen(0));
    // The view was scrolled so the cab stands centred across the screen.
    EXPECT_EQ(app->m_taxi.ScreenXCenter(), LUMEN::ScrXRes() / 2);
    EXPECT_EQ(app->m_taxi.GetCurrentImage(), 11);
    Frame(20);
    EXPECT_EQ(app->CurrentState(), PLAYING);
}

TEST_F(PlayingTest, StartOutsideTheWorldIsMovedIntoIt) {
    struct Case {
        const char* at;
        bool rightEdge; // the cab starts against the world's right edge, else at x
        int x, y;
    } cases[] = {
        {"XPos=50000\nYPos=250", true, 0, 250},
        {"XPos=300\nYPos=-90000", false, 300, 0},
    };
    for (const Case& c : cases) {
        WriteLevel(1, 1,
                   std::string("Left=0\nRight=800\nTop=0\nBottom=544\nGravity=0, 0\n[Start]\nPiece=Taxi\n") +
                       c.at + "\n");
        KvLogCapture log;
        ASSERT_TRUE(StartLevel()) << c.at;
        // One warning for the moved start, naming the file and the section.
        EXPECT_EQ(log.WarningsContaining("Level_001.map [Start]: the taxi start"), 1) << c.at;
        const int w = app->m_taxi.Width();
        EXPECT_EQ(app->m_taxi.WorldX(), c.rightEdge ? 800 - w : c.x) << c.at;
        EXPECT_EQ(app->m_taxi.WorldY(), c.y) << c.at;
        Frame(20);
        EXPECT_EQ(app->CurrentState(), PLAYING) << c.at;
        EXPECT_EQ(app->Entered(END_LEVEL), 0) << c.at;
        app->ChangeState(INTRO);
    }
}

TEST_F(PlayingTest, CabOffTheScreenEndsTheLevel) {
    Fly();
    // A position off the screen ends the level on the next frame, and the cab is hidden.
    app->m_taxi.SetWorldPos(3000, 100);
    Frame();
    EXPECT_EQ(app->Entered(END_LEVEL), 1);
    EXPECT_FALSE(app->m_taxi.IsVisible());
}

TEST_F(PlayingTest, LevelSpritesRemovedDuringTheWalkAreNotSkipped) {
    Fly();
    CountingSprite* a = AddCountingSprite();
    CountingSprite* b = AddCountingSprite();
    CountingSprite* c = AddCountingSprite();
    bool bGone = false;
    b->destroyed = &bGone;
    CountingSprite* d = nullptr;
    // On its first update, a removes b and appends d while the walk is on its way; the early
    // return keeps it from doing so twice.
    a->onUpdate = [&](CountingSprite&) {
        if (d) return;
        app->RemoveLevelSprite(b);
        d = new CountingSprite;
        app->m_levelSprites.AddTail(d);
    };
    Frame();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(c->updates, 1);
    ASSERT_NE(d, nullptr);
    // Appended behind c during the walk, d still gets its update in the same frame.
    EXPECT_EQ(d->updates, 1) << "appended during the walk";
    EXPECT_TRUE(bGone);
    EXPECT_EQ(app->m_levelSprites.Find(static_cast<GameSprite*>(c)) != nullptr, true);
    EXPECT_EQ(app->m_levelSprites.GetTail(), d);

    // One that hands itself to the kernel leaves the list, so it is deleted once.
    bool cGone = false;
    c->destroyed = &cGone;
    // Deleting itself takes it out of the list, so clearing the level does not delete it a second
    // time.
    c->onUpdate = [](CountingSprite& self) { self.DeleteMe(); };
    Frame(2);
    EXPECT_TRUE(cGone);
    EXPECT_EQ(app->m_levelSprites.Find(static_cast<GameSprite*>(c)), nullptr);
    // One update in the first frame, two more in the next two.
    EXPECT_EQ(d->updates, 3);
}

TEST_F(PlayingTest, KeysInPlay) {
    Fly();
    // Toggle Radar slides the radar.
    harness->TapKey("Tab");
    Frame();
    EXPECT_TRUE(app->m_radar.IsSliding());
    // The gear key lowers the gear in the air.
    harness->TapKey("Space");
    Frame();
    EXPECT_TRUE(app->m_taxi.gear.IsAnimating());
    Escape();
    EXPECT_EQ(app->CurrentState(), PAUSED);
}

// A world as wide as the int range, starts at its ends: the arrival's ghosts, the cab's placing and
// the scroll that follows it stay within the range, and play goes on.
TEST_F(PlayingTest, StartsAtTheEndsOfTheIntRange) {
    const struct {
        const char* xpos;
        const char* ypos;
        int x, y;
    } rows[] = {
        {"2147483647", "2147483647", INT_MAX, INT_MAX},
        {"-2147483648", "-2147483648", INT_MIN, INT_MIN},
        {"-2147483600", "2147483000", -2147483600, 2147483000},
    };
    for (const auto& row : rows) {
        WriteLevel(1, 1,
                   std::string("Left=-2147483648\nRight=2147483647\nTop=-2147483648\nBottom=2147483647\n"
                               "[Start]\nPiece=Taxi\nXPos=") +
                       row.xpos + "\nYPos=" + row.ypos + "\n");
        ASSERT_TRUE(StartLevel()) << row.xpos;
        // A cab that would stand wholly past the world's right or bottom end is moved just inside.
        EXPECT_EQ(app->m_taxi.WorldX(), std::min(row.x, INT_MAX - app->m_taxi.Width())) << row.xpos;
        EXPECT_EQ(app->m_taxi.WorldY(), std::min(row.y, INT_MAX - app->m_taxi.Height())) << row.xpos;
        Frame(3);
        // Followed from any distance, moving either way.
        for (int v : {100, -100}) {
            app->m_taxi.SetVelocity(v, v);
            app->ScrollToTaxi(&app->m_taxi);
        }
        Frame();
    }
}

} // namespace
} // namespace playtest
