// The cab's flight: thrust and its fuel cost, misfires, the tank, facing and turns, teleports,
// and what start-up needs of the data.

#include "taxi_fixture.h"

#include "animation/kv_fire_effect.h"
#include "common/game_rules.h"
#include "passengers/man.h"
#include "level_objects/piece_template.h"
#include "pixkit/kv_z_rotation.h"
#include "tessel/kv_log.h"
#include "tessel/kv_reg.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

using cabtest::CabDataTest;
using cabtest::CabTest;
using game_rules::JetBurn;
using lvltest::RandomScript;

namespace {

// The die a damaged jet's misfire is thrown with: its faces count from 0.
constexpr int kTopFace = game_rules::kMisfireDie - 1;

TAXIDEF MakeStart(int x, int y, int pad, bool hasDoor, int image = 0) {
    TAXIDEF s;
    s.x = x;
    s.y = y;
    s.pad = pad;
    s.hasDoor = hasDoor;
    s.firstImage = image;
    return s;
}

} // namespace

// For each case the tank is filled and the up jets are fired once; the fuel taken must equal
// JetBurn at rate over divisor, so divisor 2 turns rate 1000 into 500.
TEST_F(CabTest, ThrustCostsFuelByRateDivisorAndThrust) {
    struct Case {
        int rate, divisor, thrust;
        int64_t cost;
    };
    // A jet burns by the fuel rate over its divisor.
    const Case cases[] = {
        {1000, 1, 2000, JetBurn(1000, 2000)},
        {1000, 2, 2000, JetBurn(500, 2000)},
        {1000, 1, 2005, JetBurn(1000, 2005)},
        {1000, 1, 9, JetBurn(1000, 9)},
        // Level data that used to overflow or fill the tank: it empties, and it never fills.
        {INT_MAX, 1, INT_MAX, Taxi::FullTank},
        {-1000, 1, 2000, 0},
        {1000, 1, -2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/" << c.divisor << "/" << c.thrust);
        cab->fuelRate = c.rate;
        cab->fuelRateDivisor = c.divisor;
        cab->thrustY = c.thrust;
        cab->fuel = Taxi::FullTank;
        // One ThrustUp is charged a single burn, even though it starts both bottom jets.
        cab->ThrustUp(true, false);
        EXPECT_EQ(Taxi::FullTank - cab->fuel, c.cost);
        // The jets are stopped between cases, so each ThrustUp starts from rest.
        cab->StopJets();
    }
    cab->fuelRate = 1000;
    cab->fuelRateDivisor = 1;
    cab->thrustX = 2000;
    cab->thrustY = 2000;
    cab->fuel = 1000;
    cab->ThrustLeft(true);
    cab->ThrustRight(true);
    cab->ThrustDown(true);
    // Left, right and down each pay their own burn; thrustX and thrustY are both 2000, so the
    // three burns are equal.
    EXPECT_EQ(cab->fuel, 1000 - 3 * JetBurn(1000, 2000)) << "every direction pays by its own thrust";
}

// The fuel is set to three quarters of one burn, so the second ThrustUp cannot be paid: the tank
// is emptied, yet nothing changes in the jets until the next frame is drawn.
TEST_F(CabTest, TheCallThatEmptiesTheTankNeitherFiresNorStops) {
    cab->thrustY = 2000;
    cab->ThrustUp(true, false);
    ASSERT_TRUE(cab->bottomJets[0].firing);
    // Thrust up starts both bottom jets.
    ASSERT_EQ(TaxiJet::FiringJets(), 2);
    const int vy = cab->GetYVelocity();
    // For example, a burn of 400 leaves 300 here, short of the 400 the next call needs.
    cab->fuel = int(JetBurn(cab->fuelRate, cab->thrustY)) * 3 / 4; // less than one more burn
    cab->ThrustUp(true, false);
    cab->ThrustDown(true);
    EXPECT_EQ(cab->fuel, 0);
    EXPECT_EQ(cab->GetYVelocity(), vy) << "no push";
    EXPECT_TRUE(cab->bottomJets[0].firing) << "not stopped";
    EXPECT_FALSE(cab->topJets[0].firing) << "not started";
    EXPECT_EQ(TaxiJet::FiringJets(), 2);
    Step();
    EXPECT_EQ(TaxiJet::FiringJets(), 0) << "the next drawing stops all six";
    EXPECT_FALSE(cab->bottomJets[0].firing);
}

// AddFuel clamps the tank to 0..FullTank and returns whether any fuel is left; full - 100000 plus
// INT_MAX stays at full, and plus INT_MIN ends at 0, so the sum does not wrap.
TEST_F(CabTest, TheTankStaysBetweenEmptyAndFull) {
    struct Case {
        int fuel, delta, after;
        bool remains;
    };
    const int full = Taxi::FullTank;
    const Case cases[] = {
        {0, -1, 0, false},
        {full - 100000, 333333, full, true},
        {500, -499, 1, true},
        {full - 100000, INT_MAX, full, true},
        {full - 100000, INT_MIN, 0, false},
        {full, 0, full, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fuel << " + " << c.delta);
        cab->fuel = c.fuel;
        EXPECT_EQ(cab->AddFuel(c.delta), c.remains);
        EXPECT_EQ(cab->fuel, c.after);
    }
}

// PrepareLevel fills the tank to PercentTank of FullTank and resets the divisor to 1: 50 gives
// full/2, absent gives full, -10 gives 0, and 3000 gives full.
TEST_F(CabTest, TheLevelFillsTheTank) {
    struct Case {
        const char* percent; // null: absent
        int fuel;
        bool warned; // a value kept within 0 to 100 is reported once, with the value
    };
    const int full = Taxi::FullTank;
    const Case cases[] = {{"50", full / 2, false}, {nullptr, full, false}, {"150", full, true},
                          {"-10", 0, true},        {"3000", full, true},   {"99999999999", full, true},
                          {"100", full, false},    {"0", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent ? c.percent : "absent");
        // The parameters are cleared in each case, so an earlier PercentTank does not carry over.
        app->Inifile() = KvInifile();
        if (c.percent) app->SetParameter("PercentTank", c.percent);
        // The divisor is set away from 1, so the reset shows.
        cab->fuelRateDivisor = 8;
        KvLogCapture log;
        cab->PrepareLevel();
        EXPECT_EQ(cab->fuel, c.fuel);
        EXPECT_EQ(cab->fuelRateDivisor, 1);
        // The warning must quote the value as written, e.g. PercentTank=99999999999.
        const std::string value = std::string("PercentTank=") + (c.percent ? c.percent : "");
        EXPECT_EQ(log.WarningsContaining(value.c_str()), c.warned ? 1 : 0);
        cab->ResetAfterCrash(); // a life lost fills it again without a second word
        EXPECT_EQ(cab->fuel, c.fuel);
        // Warnings counts every warning in the capture, so a total still at 0 or 1 shows that
        // ResetAfterCrash added none.
        EXPECT_EQ(log.Warnings(), c.warned ? 1 : 0);
    }
}

// Each case queues a throw plus a spare and then fires right, and the number of throws used shows
// whether the die was thrown: damage 0 throws none, every other case throws one, and damage -1
// throws but never misfires.
TEST_F(CabTest, MisfiresByDamageAndRoll) {
    struct Case {
        int damage;
        int roll; // -1: none may be drawn
        bool misfire;
    };
    // A throw below the damage misfires.
    const Case cases[] = {{0, -1, false},       {4, 0, true}, {4, 3, true},  {4, 4, false},
                          {4, kTopFace, false}, {1, 0, true}, {1, 1, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << " roll " << c.roll);
        RandomScript script;
        // Queues the value the next draw over 0..kTopFace returns.
        if (c.roll >= 0) script.Range(c.roll, 0, kTopFace);
        script.Range(3, 0, kTopFace); // a spare, to see whether one was drawn
        const size_t before = script.Left();
        cab->damage = c.damage;
        // Thrust to the right fires the left jet, so that jet's flag is read.
        cab->ThrustRight(true);
        EXPECT_EQ(cab->leftJet.misfiring, c.misfire);
        EXPECT_EQ(before - script.Left(), c.roll >= 0 ? 1u : 0u);
        cab->StopJets();
        // Sparks from a misfire would otherwise count in later cases.
        KvFireEffect::DeleteAll();
    }
}

// A take-off (second argument true) with damage 4 still uses the queued throw of 0, yet the jet
// does not misfire and the cab is pushed up by 1.
TEST_F(CabTest, ATakeOffNeverMisfiresButStillRolls) {
    RandomScript script;
    script.Range(0, 0, kTopFace);
    cab->damage = 4;
    cab->ThrustUp(true, true);
    EXPECT_FALSE(cab->bottomJets[0].misfiring);
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_EQ(cab->GetYVelocity(), -1) << "pushed up";
}

TEST_F(CabTest, AMisfireInExpertSparksWithoutPushOrExtraCost) {
    app->m_gameMode = 1;
    cab->damage = 4;
    cab->thrustX = 2000;
    RandomScript script;
    // A throw of 0 is below damage 4, so the right jet misfires.
    script.Range(0, 0, kTopFace);
    cab->ThrustLeft(true);
    EXPECT_TRUE(cab->rightJet.misfiring);
    EXPECT_EQ(KvFireEffect::All().GetCount(), 2) << "two puffs of sparks";
    EXPECT_EQ(cab->GetXVelocity(), 0) << "no push";
    EXPECT_EQ(Taxi::FullTank - cab->fuel, JetBurn(cab->fuelRate, 2000)) << "charged once";
    EXPECT_FALSE(cab->rightJet.firing) << "the jet does not start";
}

// In standard mode the throw of 1 is below damage 4, so both bottom jets misfire; the cab is still
// pushed up by 2, and it pays one burn at the up thrust of 2000 plus one at the side thrust of
// 3000.
TEST_F(CabTest, AMisfireInStandardPushesAndPaysTwiceByTheSideThrust) {
    cab->damage = 4;
    cab->thrustX = 3000;
    cab->thrustY = 2000;
    RandomScript script;
    script.Range(1, 0, kTopFace);
    cab->ThrustUp(true, false);
    EXPECT_TRUE(cab->bottomJets[0].misfiring);
    EXPECT_TRUE(cab->bottomJets[1].misfiring);
    EXPECT_EQ(KvFireEffect::All().GetCount(), 4) << "sparks at both jets";
    EXPECT_EQ(cab->GetYVelocity(), -2);
    EXPECT_EQ(Taxi::FullTank - cab->fuel, JetBurn(cab->fuelRate, 2000) + JetBurn(cab->fuelRate, 3000));
    EXPECT_TRUE(cab->bottomJets[0].firing);
}

// Frames 0 to 4 and 15 to 21 put the door 10 px left of centre with glow image 1; frames 5 to 14
// put it 10 px right with glow image 0.
TEST_F(CabTest, FacingDoorAndGlow) {
    struct Case {
        int frame, doorOffset, glowImage;
    };
    const Case cases[] = {{0, -10, 1}, {4, -10, 1},  {5, 10, 0},  {11, 10, 0},
                          {14, 10, 0}, {15, -10, 1}, {21, -10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        cab->SetCurrentImage(c.frame);
        EXPECT_EQ(cab->DoorX(), cab->WorldXCenter() + c.doorOffset);
        cab->ShowGlow(true);
        EXPECT_TRUE(cab->glow.IsVisible());
        EXPECT_EQ(cab->glow.GetCurrentImage(), c.glowImage);
        cab->ShowGlow(false);
        EXPECT_FALSE(cab->glow.IsVisible());
    }
}

// The lambda steps at most 100 frames while the cab animates and records each new frame; a left
// turn runs 0 to 11, a right turn runs 11 through 21 and back to 0, and a turn already at its end
// does nothing.
TEST_F(CabTest, TurnsPlayHalfATurnOnce) {
    auto playTurn = [&]() {
        std::vector<int> frames{cab->GetCurrentImage()};
        for (int i = 0; i < 100 && cab->IsAnimating(); ++i) {
            Step();
            if (frames.back() != cab->GetCurrentImage()) frames.push_back(cab->GetCurrentImage());
        }
        return frames;
    };
    cab->TurnLeft();
    EXPECT_TRUE(cab->turning);
    cab->TurnLeft(); // while turning: nothing
    EXPECT_EQ(playTurn(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // One more step after the last frame.
    Step();
    EXPECT_FALSE(cab->turning) << "the drawing after the turn detaches the rotation";
    cab->TurnLeft(); // at 11: nothing
    EXPECT_FALSE(cab->IsAnimating());
    cab->TurnRight();
    EXPECT_EQ(playTurn(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 0}));
    cab->TurnRight(); // at 0: nothing
    EXPECT_FALSE(cab->IsAnimating());
}

// The rotation angle follows the frame: 16 at frame 1 and 180 at frame 11.
TEST_F(CabTest, SetCurrentImageTurnsTheRotationAndTheGearFollowsTheOldFacing) {
    cab->SetCurrentImage(1);
    EXPECT_EQ(cab->rotation->GetAngle(), 16);
    cab->SetCurrentImage(11);
    EXPECT_EQ(cab->rotation->GetAngle(), 180);
    // Going from 4 to 5 leaves the gear's image unchanged; going from 5 to 6 changes it to 19.
    cab->SetCurrentImage(4);
    cab->gear.SetCurrentImage(9);
    cab->SetCurrentImage(5);
    EXPECT_EQ(cab->gear.GetCurrentImage(), 9) << "chosen while the cab still faced right";
    cab->SetCurrentImage(6);
    EXPECT_EQ(cab->gear.GetCurrentImage(), 19);
}

TEST_F(CabTest, TransportsGoToRandomStartsAndEveryThirdToTheTarget) {
    app->m_taxiStarts.AddTail(MakeStart(100, 100, 1, false));
    app->m_taxiStarts.AddTail(MakeStart(400, 100, 2, true, 11));
    app->m_taxiStarts.AddTail(MakeStart(700, 100, 3, false));
    cab->lastStartX = 100;
    cab->lastStartY = 100;
    cab->teleportCount = 0; // as the factory leaves it
    RandomScript script;
    // 1: draws the last start first, then the third; 2: the first; 3: the second.
    script.Range(0, 0, 2).Range(2, 0, 2).Range(0, 0, 2).Range(1, 0, 2);
    std::vector<int> xs;
    // A count of 3 makes the next jump targeted and resets the count to 1: jumps 1 to 3 raise it
    // from 0 to 3, jump 4 is targeted, jumps 5 and 6 raise it to 3 again, and jump 7 is targeted.
    // A random draw that lands on the last start is drawn again.
    for (int i = 1; i <= 4; ++i) {
        cab->Transport();
        xs.push_back(cab->lastStartX);
    }
    EXPECT_EQ(xs, (std::vector<int>{700, 100, 400, 400})) << "the fourth goes to the door start";
    EXPECT_EQ(script.Left(), 0u) << "no draw for the targeted one";
    EXPECT_EQ(cab->GetCurrentImage(), 11) << "facing as the start says";
    // 5: the third; 6: the third again (now the last), then the first.
    script.Range(2, 0, 2).Range(2, 0, 2).Range(0, 0, 2);
    for (int i = 5; i <= 7; ++i) {
        cab->Transport();
        xs.push_back(cab->lastStartX);
    }
    EXPECT_EQ(xs, (std::vector<int>{700, 100, 400, 400, 700, 100, 400}));
    EXPECT_EQ(cab->WorldX(), 400);
    EXPECT_EQ(cab->GetXVelocity(), 0);
    // Each of the seven transports plays the sound once, targeted or not.
    EXPECT_EQ(Plays("Teleport Cab"), 7);
    app->m_taxiStarts.RemoveAll();
}

// A waiting passenger's pad picks the first start on that pad (400 rather than 700 for pad 3);
// with no passenger, or one not waiting, the door start at 400 is chosen; a pad with no start
// falls back to a random jump, and the draw of 2 gives 700.
TEST_F(CabTest, TheTargetIsTheWaitingPassengersPadElseTheDoor) {
    app->m_taxiStarts.AddTail(MakeStart(100, 100, 1, false));
    app->m_taxiStarts.AddTail(MakeStart(400, 100, 3, true));
    app->m_taxiStarts.AddTail(MakeStart(700, 100, 3, false));
    MANDEF def;
    def.pad = 3;
    // The test owns the man and deletes it at the end, after the application's pointer to it is
    // cleared.
    MAN* man = new MAN(def);
    app->m_passenger = man;
    struct Case {
        bool passenger, waiting;
        int pad;
        int expectedX; // -1: a random start
    };
    const Case cases[] = {{true, true, 3, 400},
                          {true, true, 1, 100},
                          {false, false, 0, 400},
                          {true, false, 3, 400},
                          {true, true, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.passenger << c.waiting << c.pad);
        man->def.pad = c.pad;
        man->waiting = c.waiting;
        app->m_passenger = c.passenger ? man : nullptr;
        cab->teleportCount = 3;
        // -100 matches no start, so the queued draw is never redrawn.
        cab->lastStartX = cab->lastStartY = -100;
        RandomScript script;
        script.Range(2, 0, 2);
        cab->Transport();
        EXPECT_EQ(cab->lastStartX, c.expectedX >= 0 ? c.expectedX : 700);
        EXPECT_EQ(cab->teleportCount, 1);
    }
    app->m_passenger = nullptr;
    delete man;
    app->m_taxiStarts.RemoveAll();
}

// A jump needs a start at a position other than the cab's, so no starts, one start where the cab
// is, or two at that same spot all leave it in place; count 3 checks that the targeted jump
// behaves the same.
TEST_F(CabTest, TransportWithoutAnotherPlaceLeavesTheCab) {
    struct Case {
        std::vector<TAXIDEF> starts;
        bool moves;
    };
    const Case cases[] = {
        {{}, false},
        {{MakeStart(300, 200, 1, true)}, false},
        {{MakeStart(300, 200, 1, false), MakeStart(300, 200, 2, false)}, false},
        {{MakeStart(300, 200, 1, false), MakeStart(500, 200, 2, false)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starts.size());
        app->m_taxiStarts.RemoveAll();
        for (const TAXIDEF& s : c.starts) app->m_taxiStarts.AddTail(s);
        // A random jump, and a targeted one that finds no target.
        for (int count : {0, 3}) {
            SCOPED_TRACE(count);
            cab->SetWorldPos(300, 200);
            cab->lastStartX = 300;
            cab->lastStartY = 200;
            cab->teleportCount = count;
            cab->Transport();
            EXPECT_EQ(cab->WorldX() != 300, c.moves);
        }
    }
    app->m_taxiStarts.RemoveAll();
}

TEST_F(CabTest, ResetAfterACrashStartsTheNextLifeWhole) {
    app->SetParameter("PercentTank", "40");
    cab->damage = 3;
    // The damaged picture is set, so the colour check at the end shows the reset brings back the
    // plain one.
    cab->SetPicture("TaxiDamaged");
    cab->fuelRateDivisor = 4;
    cab->ToggleLandingGear();
    // Forty steps give the gear time to extend fully before the reset.
    Step(40);
    ASSERT_TRUE(cab->gear.IsExtended());
    ASSERT_TRUE(app->GearIndicator());
    // The cab is hidden before the reset, so the test can see whether the reset shows it again.
    cab->Hide();
    cab->ResetAfterCrash();
    EXPECT_EQ(cab->damage, 0);
    EXPECT_EQ(cab->fuelRateDivisor, 1);
    EXPECT_EQ(cab->fuel, Taxi::FullTank * 40 / 100);
    EXPECT_TRUE(cab->gear.IsRetracted());
    EXPECT_FALSE(cab->gear.IsAnimating());
    EXPECT_FALSE(app->GearIndicator()) << "the gear went in without its last step";
    EXPECT_FALSE(cab->IsVisible()) << "a hidden cab stays hidden";
    EXPECT_EQ(ColourOf(*cab), CabColour);
}

TEST_F(CabTest, TheRunMayEndDuringATurn) {
    cab->TurnLeft();
    Step(3);
    ASSERT_TRUE(cab->turning);
    // The gear still holds the rotation: the cab must take it back before deleting it.
    app->Uninit();
    app.reset();
    cab = nullptr;
}

TEST_F(CabTest, DebrisRangesStayInsideTheirFrames) {
    struct Case {
        int index, first, last;
    };
    // "0,3"; "5" (one frame); "8,40"; "-4,2"; absent.
    const Case cases[] = {{0, 0, 3}, {1, 5, 5}, {2, 8, 11}, {3, 0, 2}, {4, 0, 0}};
    // Ends are clamped to the 12-frame debris strip, so 8,40 becomes 8 to 11 and -4,2 becomes 0 to
    // 2; the absent Debris4 reads 0 to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const KvAnimationInfo info = cab->debris[c.index].GetAnimationInfo();
        EXPECT_TRUE(info.useRange);
        EXPECT_EQ(info.first, c.first);
        EXPECT_EQ(info.last, c.last);
        EXPECT_FALSE(cab->debris[c.index].IsVisible());
    }
}

// Each pass rewrites tiles.dat without one group, or the template without its sections, and starts
// a fresh application; Init must return 0 with exactly one abort message naming the missing part
// in quotes.
TEST_F(CabDataTest, StartUpEndsWhenTheCabsDataIsMissing) {
    struct Group {
        const char* name;
        const char* keys;
    };
    const Group groups[] = {
        {"Taxi", "Filename=Sprites\\taxi.bmp\nCols=11\nRows=2\nNumImages=22\n"},
        {"Explosion", "Filename=Sprites\\explosion.bmp\nCols=8\nRows=1\nNumImages=8\n"},
        {"Debris", "Filename=Sprites\\debris.bmp\nCols=12\nRows=1\nNumImages=12\n"},
        {"JetX", "Filename=Sprites\\jetx.bmp\nCols=8\nRows=1\nNumImages=8\n"},
        {"JetY", "Filename=Sprites\\jety.bmp\nCols=8\nRows=1\nNumImages=8\n"},
    };
    // Each group taken away in turn; then the template itself.
    for (int missing = 0; missing <= 5; ++missing) {
        const bool noTemplate = missing == 5;
        const std::string named = noTemplate ? "\"Taxi\"" : std::string("\"") + groups[missing].name + "\"";
        SCOPED_TRACE(noTemplate ? "template" : groups[missing].name);
        std::string tiles;
        for (int g = 0; g < 5; ++g)
            if (g != missing) tiles += std::string("[") + groups[g].name + "]\n" + groups[g].keys;
        root->Write("tiles.dat", tiles);
        root->Write("Pieces\\Taxi.PCE",
                    noTemplate ? "; moved away\n" : "[PARAMETERS]\nType=Taxi\nTileGroup=Taxi\n");
        auto a = std::make_unique<testgame::TestApp>();
        a->runStates = false;
        a->runFrames = false;
        EXPECT_EQ(a->Init(), 0);
        ASSERT_EQ(a->aborts.size(), 1u);
        EXPECT_NE(a->aborts[0].find(named), std::string::npos) << a->aborts[0];
        a.reset();
        // Templates, the harness and the kernel are rebuilt between passes, so each start begins
        // fresh.
        PIECE_TEMPLATE::DeleteAll();
        harness.reset();
        kvtesting::Harness::ResetKernel();
        harness = std::make_unique<kvtesting::Harness>();
    }
}

// Each pass stores the setting before Start, then tears down and prepares again so the next Start
// reads the new value; the fixture's own TearDown ends the last pass.
TEST_F(CabDataTest, TheDetectorsArePaintedOnlyWhenTheSettingAsks) {
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        KvReg().Put("ShowProximityDetectors", show);
        Start();
        for (const TaxiProximityDetector& d : cab->detectors) EXPECT_EQ(d.m_draw, show ? 1 : 0);
        TearDown();
        Prepare();
    }
}

// The application's pointer itself: SpineTest.TheSeamIsTheApplicationWhileItLives.
TEST_F(CabTest, ACabOutlivingTheApplicationAsksNothingOfIt) {
    // The application is destroyed first, so g_app is null when the lone cab is used.
    app->Uninit();
    app.reset();
    cab = nullptr;
    ASSERT_EQ(g_app, nullptr);

    // A cab of its own, with no application to ask: every call that would ask one does nothing
    // of the application's and reaches nothing freed.
    Taxi alone;
    // With no application to read, the level fill is a full tank.
    EXPECT_EQ(alone.LevelTankFill(true), Taxi::FullTank);
    for (int i = 0; i < 3; ++i) alone.AddDamage();
    EXPECT_EQ(alone.damage, 3);
    alone.ShowDamage(true);
    alone.Repair();
    EXPECT_EQ(alone.damage, 0);
    alone.Transport();
    alone.Explode();
    // A touch on the two bottom quarters, with impact 10 by default.
    const KvOverlay::ISECT_INFO touchDown = Record(0, 0, 5, 5);
    const KvPoint still(0, 0);
    alone.gear.OnCollision("Pad", &touchDown);
    alone.gear.Land(&touchDown, &still);
    alone.detectors[0].OnCollision("Land", &touchDown);
    alone.ResetAfterCrash();
}
