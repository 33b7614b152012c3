// Machine pipes and machine static: the pistons' swing between the left-hand pieces' extents with
// the right-hand piece carried along, their speed as moving ground, the statics' blinking and
// travelling, and extents that belong to one level.

#include "hazards_fixture.h"

#include "hazards/machine_pipe.h"
#include "hazards/machine_static.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "tessel/kv_math.h"

#include <algorithm>
#include <string>

using hazardtest::HazardTest;
using hazardtest::Section;

namespace {

class MachineTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        // Both piston pictures are 160 wide, the same as the gap the tests leave between a
        // left-hand piece and its right-hand piece on a row.
        Picture("HazB\\piston_left.bmp", 160, 40);
        Picture("HazB\\piston_right.bmp", 160, 40);
        // The static picture holds six frames in one row (Cols=6, NumImages=6), so each frame is
        // 192/6 = 32 wide and 96 high.
        Picture("HazB\\static.bmp", 192, 96);
    }
    // Builds a pipe section from the left or right picture and a position; any extra keys are
    // appended after YPos, one per line.
    MACHINE_PIPE* Pipe(bool right, int x, int y, const std::string& keys = "") {
        return Add(new MACHINE_PIPE(Section(std::string("Filename=HazB\\piston_") +
                                            (right ? "right" : "left") + ".bmp\nXPos=" + std::to_string(x) +
                                            "\nYPos=" + std::to_string(y) + "\n" + keys)));
    }
    // Every static in these tests sits at YPos=400, so only its X and the extra keys differ
    // between statics.
    MACHINE_STATIC* Static(int x, const std::string& keys) {
        return Add(new MACHINE_STATIC(Section(
            "Filename=HazB\\static.bmp\nCols=6\nRows=1\nNumImages=6\nYPos=400\nXPos=" + std::to_string(x) +
            "\n" + keys)));
    }
    // Runs OnLevelStart on every level sprite in list order; pieces only have partners and start
    // phases after this, as the first test checks.
    void StartAll() {
        for (POSITION pos = app->m_levelSprites.GetHeadPosition(); pos;)
            app->m_levelSprites.GetNext(pos)->OnLevelStart();
    }
};

} // namespace

TEST_F(MachineTest, PistonPairsSwingBetweenTheLeftHandExtentsCarryingTheirRightHalf) {
    MACHINE_PIPE* left1 = Pipe(false, 500, 320, "Rate=6");
    MACHINE_PIPE* right1 = Pipe(true, 660, 320);
    MACHINE_PIPE* left2 = Pipe(false, 900, 470, "Rate=6");
    MACHINE_PIPE* right2 = Pipe(true, 1060, 470);
    // The extents come from the left-hand pieces alone: the right-hand pieces at 660 and 1060 do
    // not widen them past 900.
    EXPECT_EQ(MACHINE_PIPE::minX, 500);
    EXPECT_EQ(MACHINE_PIPE::maxX, 900);
    EXPECT_EQ(left1->GetType(), "MovingLand");
    EXPECT_EQ(right1->GetType(), "MovingLand");
    StartAll();
    EXPECT_EQ(left1->partner, right1);
    EXPECT_EQ(left2->partner, right2);
    EXPECT_EQ(right1->partner, nullptr);
    EXPECT_EQ(right1->Rate, 6);
    // A phase stays below 1800 (see the Rate test), so 450 is a quarter of a turn for the piece at
    // minX and 1350 three quarters for the one at maxX.
    EXPECT_EQ(left1->phase, 450);
    EXPECT_EQ(left2->phase, 1350);

    // The piece at minX starts its swing there, without a jump.
    app->UpdateLevelSprites();
    // One update moves the phase from 450 to 456, and 456/5 = 91 is the angle handed to ASinB.
    // Adding 400 and halving maps the sine onto the 400-wide span from minX.
    EXPECT_EQ(left1->WorldX(), 500 + (400 + ASinB(400, 456 / 5)) / 2);
    EXPECT_LE(left1->WorldX(), 501);
    // The carried piece's phase is one Rate step ahead of its carrier's.
    EXPECT_EQ(right1->phase, left1->phase + 6);
    EXPECT_EQ(right1->WorldX() - left1->WorldX(), 160);
    // The piece at maxX likewise starts at its own end.
    EXPECT_GE(left2->WorldX(), 899);

    // At Rate 6 a turn of 1800 takes 300 updates, so 400 updates sweep each piece through both
    // extremes at least once.
    int lo = 100000, hi = -100000;
    for (int i = 0; i < 400; ++i) {
        app->UpdateLevelSprites();
        lo = std::min(lo, left1->WorldX());
        hi = std::max(hi, left1->WorldX());
        EXPECT_EQ(right1->WorldX() - left1->WorldX(), 160);
        EXPECT_EQ(right1->WorldY(), 320);
        EXPECT_EQ(right2->WorldX() - left2->WorldX(), 160);
    }
    EXPECT_EQ(lo, 500);
    EXPECT_EQ(hi, 900);
}

TEST_F(MachineTest, APistonsSpeedAsGroundFollowsItsSwing) {
    MACHINE_PIPE* left1 = Pipe(false, 500, 320, "Rate=6");
    MACHINE_PIPE* right1 = Pipe(true, 660, 320);
    Pipe(false, 900, 470, "Rate=6");
    StartAll();
    for (int i = 0; i < 60; ++i) app->UpdateLevelSprites();
    const int fps = LUMEN::FramesPerSecond();
    // The integer expression is evaluated left to right, so the only truncation happens in the
    // final division by the frame rate.
    EXPECT_EQ(left1->GetXVelocity(), ACosB(400, left1->phase / 5) * 6 * -6 / fps);
    EXPECT_EQ(right1->GetXVelocity(), ACosB(400, right1->phase / 5) * 6 * -6 / fps);
    EXPECT_NE(left1->GetXVelocity(), 0);
    // Pistons only carry the cab sideways.
    EXPECT_EQ(left1->GetYVelocity(), 0);
}

TEST_F(MachineTest, APistonWithoutARightHandPieceOnItsRowNeverMovesAndStandsStill) {
    // No right-hand piece stands at y 100; the pair on row 470 keeps the extents 500 to 900 in
    // place, yet this piece gets no partner.
    MACHINE_PIPE* alone = Pipe(false, 500, 100, "Rate=6");
    Pipe(false, 900, 470, "Rate=6");
    Pipe(true, 1060, 470);
    StartAll();
    for (int i = 0; i < 100; ++i) app->UpdateLevelSprites();
    EXPECT_EQ(alone->WorldX(), 500);
    EXPECT_EQ(alone->partner, nullptr);
    EXPECT_EQ(alone->GetXVelocity(), 0);
}

// Deleting the level resets minX to 10000 and maxX to 0, so the first left-hand piece of the next
// level sets both extents.
TEST_F(MachineTest, ExtentsBelongToTheLevelAndNoPieceOutlivesItsPartner) {
    Pipe(false, 500, 320, "Rate=6");
    Pipe(false, 900, 470, "Rate=6");
    app->DeleteLevelObjects();
    EXPECT_EQ(MACHINE_PIPE::minX, 10000);
    EXPECT_EQ(MACHINE_PIPE::maxX, 0);

    // The next level's pistons swing between their own.
    MACHINE_PIPE* left = Pipe(false, 2000, 100, "Rate=6");
    MACHINE_PIPE* right = Pipe(true, 2160, 100);
    Pipe(false, 2400, 300, "Rate=6");
    EXPECT_EQ(MACHINE_PIPE::minX, 2000);
    StartAll();
    app->UpdateLevelSprites();
    EXPECT_LE(left->WorldX(), 2001);

    // A right-hand piece that goes first leaves its carrier without a partner.
    app->RemoveLevelSprite(right);
    EXPECT_EQ(left->partner, nullptr);
    app->UpdateLevelSprites();
}

// The cases are the int limits, a negative rate and a rate of exactly one turn; each must keep the
// phase in [0, 1800) and the piece inside 500 to 900.
TEST_F(MachineTest, APhaseKeepsWithinOneTurnWhateverTheRate) {
    struct Case {
        const char* rate;
    } cases[] = {{"Rate=2147483647"}, {"Rate=-2147483648"}, {"Rate=-7"}, {"Rate=1800"}};
    for (const Case& c : cases) {
        MACHINE_PIPE* left = Pipe(false, 500, 320, c.rate);
        Pipe(true, 660, 320);
        Pipe(false, 900, 470);
        StartAll();
        for (int i = 0; i < 50; ++i) {
            app->UpdateLevelSprites();
            EXPECT_GE(left->phase, 0) << c.rate;
            EXPECT_LT(left->phase, 1800) << c.rate;
            EXPECT_GE(left->WorldX(), 500) << c.rate;
            EXPECT_LE(left->WorldX(), 900) << c.rate;
        }
        (void)left->GetXVelocity();
        // Clearing between cases resets the extents, so each case's StartAll sees only its own
        // three pieces.
        app->DeleteLevelObjects();
    }
}

TEST_F(MachineTest, BlinkingStaticSwitchesOnAfterTimeOffWithACrackleAndOffAfterTimeOn) {
    // With StaticType 1 the static blinks: it is off for TimeOff and on for TimeOn.
    MACHINE_STATIC* spark = Static(260, "StaticType=1\nTimeOn=150\nTimeOff=250");
    EXPECT_EQ(spark->GetType(), "DeadlySubstance");
    EXPECT_FALSE(spark->IsVisible());
    EXPECT_EQ(spark->TimeOn, 150u);
    EXPECT_EQ(spark->TimeOff, 250u);
    // The static is hidden until the level starts.
    spark->OnLevelStart();
    ClearPlays();
    // Still off after 25 steps; the 26th step switches it on and plays the crackle once.
    Steps(25);
    EXPECT_FALSE(spark->IsVisible());
    Steps(1);
    EXPECT_TRUE(spark->IsVisible());
    EXPECT_EQ(Plays("Machine Static"), 1);
    Steps(14);
    EXPECT_TRUE(spark->IsVisible());
    // The 15th step of its on time switches it off, and no second crackle is played.
    Steps(1);
    EXPECT_FALSE(spark->IsVisible());
    EXPECT_EQ(Plays("Machine Static"), 1);
}

TEST_F(MachineTest, BlinkingStaticWithoutTimesSwitchesEveryStepAndFlickers) {
    MACHINE_STATIC* spark = Static(260, "");
    // With no keys the type defaults to 1, and the zero times switch it on the first step and off
    // the next.
    EXPECT_EQ(spark->StaticType, 1);
    spark->OnLevelStart();
    bool visible[4];
    for (bool& v : visible) {
        Steps(1);
        v = spark->IsVisible();
    }
    EXPECT_TRUE(visible[0]);
    EXPECT_FALSE(visible[1]);
    EXPECT_TRUE(visible[2]);
    EXPECT_FALSE(visible[3]);

    // A random frame every 50 ms.
    int changes = 0, frame = spark->GetCurrentImage();
    // A frame drawn at random can repeat the one before it, so the bound only asks for more than
    // 10 changes in 200 steps.
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        changes += spark->GetCurrentImage() != frame;
        frame = spark->GetCurrentImage();
    }
    EXPECT_GT(changes, 10);
    EXPECT_LE(changes, 40);
}

TEST_F(MachineTest, TravellingStaticsStayOnAndWanderBetweenTheirExtents) {
    // A travelling static ignores its times: TimeOn is forced to the unsigned maximum, so it never
    // switches off.
    MACHINE_STATIC* a = Static(1300, "StaticType=2\nTimeOn=10\nTimeOff=10");
    MACHINE_STATIC* b = Static(1700, "StaticType=2");
    // The statics' extents come from the travelling statics' XPos values.
    EXPECT_EQ(MACHINE_STATIC::staticMinX, 1300);
    EXPECT_EQ(MACHINE_STATIC::staticMaxX, 1700);
    EXPECT_EQ(a->TimeOn, 0xFFFFFFFFu);
    StartAll();
    // Each starting point lies 70 inside its end of the span: 1300 becomes 1370 and 1700 becomes
    // 1630.
    EXPECT_EQ(a->baseX, 1370);
    EXPECT_EQ(b->baseX, 1630);
    EXPECT_TRUE(a->IsVisible());
    ClearPlays();
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        ASSERT_TRUE(a->IsVisible());
        ASSERT_TRUE(b->IsVisible());
        EXPECT_GE(a->WorldX(), 1300);
        EXPECT_LE(a->WorldX(), 1700);
        EXPECT_GE(b->WorldX(), 1300);
        EXPECT_LE(b->WorldX(), 1700);
    }
    // Statics that never switch on again play no crackle.
    EXPECT_EQ(Plays("Machine Static"), 0);
    app->DeleteLevelObjects();
    // The statics reset to 100000 and 0, unlike the pipes' 10000.
    EXPECT_EQ(MACHINE_STATIC::staticMinX, 100000);
    EXPECT_EQ(MACHINE_STATIC::staticMaxX, 0);
}

TEST_F(MachineTest, StaticsTheDataGetsWrong) {
    {
        // One travelling static has no span to wrap in: it stays.
        MACHINE_STATIC* lone = Static(1300, "StaticType=2");
        StartAll();
        Steps(50);
        EXPECT_EQ(lone->WorldX(), 1300);
        app->DeleteLevelObjects();
    }
    {
        KvLogCapture log;
        // An unknown StaticType draws one warning and falls back to 1. A blinking static does not
        // travel, even with a travelling static in the level.
        MACHINE_STATIC* odd = Static(500, "StaticType=3\nTimeOn=20\nTimeOff=20");
        EXPECT_EQ(log.WarningsContaining("StaticType 3"), 1);
        EXPECT_EQ(odd->StaticType, 1);
        Static(1300, "StaticType=2");
        StartAll();
        Steps(50);
        EXPECT_EQ(odd->WorldX(), 500);
        app->DeleteLevelObjects();
    }
    {
        // A zero in the frame grid: the picture whole is the one frame, and the author is told.
        Picture("HazB\\static0.bmp", 192, 96);
        KvLogCapture log;
        // Cols=0 cannot cut the picture into frames, so the whole 192-wide picture is its one
        // frame and the current image stays 0.
        auto* flat = Add(new MACHINE_STATIC(
            Section("Filename=HazB\\static0.bmp\nCols=0\nRows=1\nNumImages=6\nXPos=700\nYPos=400\n")));
        EXPECT_EQ(log.WarningsContaining("Cols=0, Rows=1, NumImages=6 is no frame grid"), 1);
        EXPECT_EQ(flat->GetImageCount(), 1);
        EXPECT_EQ(flat->Width(), 192);
        StartAll();
        Steps(20);
        EXPECT_EQ(flat->GetCurrentImage(), 0);
    }
}
