// Motion: every move goes through the virtual SetScreenPos; timed moves, speed moves and paths end
// exactly on target with one OnMoveEnd; riding; the pause freezes everything.
#include "lumen_fixture.h"

#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "pixkit/kv_straight_line_smooth.h"
#include "tessel/kv_log.h"
#include "tessel/kv_tick_count.h"

#include <limits>
#include <utility>

namespace {

// Counts OnMoveEnd calls and records every SetScreenPos before passing it on, so tests can see
// that each kind of motion goes through the virtual setter.
struct Mover : KvSprite {
    using KvSprite::KvSprite;
    int moveEnds = 0;
    std::vector<std::pair<int, int>> placed;
    void OnMoveEnd() override { ++moveEnds; }
    void SetScreenPos(int x, int y) override {
        placed.emplace_back(x, y);
        KvSprite::SetScreenPos(x, y);
    }
};

class MotionTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        stub::AddPicture("dot", Solid(4, 4, 0xFFFFFFFFu));
    }
};

// Frames are 10 ms apart, so a 500 ms move takes 50 frames: after 49 it is short of its target
// with no end raised, and the 50th lands exactly on 100 and releases the trajectory.
TEST_F(MotionTest, MoveToEndsExactlyOnTargetWithOneMoveEnd) {
    Mover s;
    s.InitKeyed("dot", false);
    s.SetScreenPos(0, 0);
    s.MoveTo(100, 0, 500);
    EXPECT_TRUE(s.IsMoving());
    EXPECT_NE(s.GetTrajectory(), nullptr);
    for (int frame = 1; frame < 50; ++frame) {
        Step();
        EXPECT_EQ(s.moveEnds, 0) << "frame " << frame;
        EXPECT_LT(s.ScreenX(), 100);
    }
    Step();
    EXPECT_EQ(s.ScreenX(), 100);
    EXPECT_EQ(s.ScreenY(), 0);
    EXPECT_EQ(s.moveEnds, 1);
    EXPECT_FALSE(s.IsMoving());
    EXPECT_EQ(s.GetTrajectory(), nullptr);
    Step(5);
    EXPECT_EQ(s.moveEnds, 1);
    EXPECT_EQ(s.ScreenX(), 100);
}

// A zero duration places the sprite at once, but OnMoveEnd waits for the next flip and comes only
// once.
TEST_F(MotionTest, MoveToOfZeroMsPlacesAtOnceAndEndsAtTheNextFlip) {
    Mover s;
    s.MoveTo(40, 30, 0);
    EXPECT_EQ(s.ScreenX(), 40);
    EXPECT_EQ(s.ScreenY(), 30);
    EXPECT_EQ(s.moveEnds, 0);
    Step();
    EXPECT_EQ(s.moveEnds, 1);
    Step();
    EXPECT_EQ(s.moveEnds, 1);
}

// The one end counted comes from the second MoveTo. A path stopped and then detached adds none.
TEST_F(MotionTest, AReplacedOrStoppedMoveRaisesNothing) {
    Mover s;
    s.MoveTo(100, 0, 500);
    Step(10);
    s.MoveTo(0, 50, 100); // replaces the first: only the second ends
    Step(20);
    EXPECT_EQ(s.moveEnds, 1);
    EXPECT_EQ(s.ScreenX(), 0);
    EXPECT_EQ(s.ScreenY(), 50);

    KvStraightLineSmooth path;
    path.SetParams(KvPoint(0, 50), KvPoint(200, 50), 300);
    s.SetTrajectory(&path);
    path.StartMoving(0);
    Step(5);
    path.Stop();
    Step(50);
    s.SetTrajectory(nullptr);
    Step();
    EXPECT_EQ(s.moveEnds, 1);
}

TEST_F(MotionTest, PathIsFollowedAndEndsExactlyWithOneMoveEnd) {
    Mover s;
    Mover still(1, false, true); // never registered: never moved by the kernel
    KvStraightLineSmooth path;
    KvStraightLineSmooth stillPath;
    path.SetParams(KvPoint(0, 0), KvPoint(100, 37), 750);
    stillPath.SetParams(KvPoint(0, 0), KvPoint(100, 37), 750);
    // After 38 frames the path has run 5 + 37 * 10 = 375 ms, half of 750, so x is near 50. After
    // 37 more it is at 745 ms, and the next frame passes 750.
    harness->Advance(5); // frames then fall at 5, 15, ... ms after the start: 375 after 38 of them
    s.SetTrajectory(&path);
    still.SetTrajectory(&stillPath);
    path.StartMoving(0);
    stillPath.StartMoving(0);
    Step(38);
    EXPECT_NEAR(s.ScreenX(), 50, 1);
    EXPECT_EQ(s.moveEnds, 0);
    Step(37); // 745 ms: not yet
    EXPECT_EQ(s.moveEnds, 0);
    Step(1); // 755 ms
    EXPECT_EQ(s.ScreenX(), 100);
    EXPECT_EQ(s.ScreenY(), 37);
    EXPECT_EQ(s.moveEnds, 1);
    EXPECT_EQ(s.GetTrajectory(), nullptr);
    EXPECT_FALSE(path.started);
    EXPECT_EQ(still.ScreenX(), 0);
    EXPECT_EQ(still.moveEnds, 0);
}

TEST_F(MotionTest, MoveToVArrivesExactly) {
    Mover s;
    s.SetScreenPos(0, 0);
    // At 100 px/s, 50 pixels take 500 ms, or 50 frames; 60 frames leave a margin, and arriving
    // resets the velocity to 0.
    s.MoveToV(50, 0, 100);
    EXPECT_EQ(s.GetXVelocity(), 100);
    Step(60);
    EXPECT_EQ(s.ScreenX(), 50);
    EXPECT_EQ(s.GetXVelocity(), 0);
    EXPECT_EQ(s.moveEnds, 1);
}

TEST_F(MotionTest, EveryPositionChangeGoesThroughSetScreenPos) {
    Mover s;
    s.InitKeyed("dot", false);
    s.placed.clear();

    s.SetWorldPos(5, 6);
    ASSERT_EQ(s.placed.size(), 1u);
    EXPECT_EQ(s.placed.back(), std::make_pair(5, 6));

    // The dot is 4 x 4, so centring it on 20, 20 puts its top-left corner at 18, 18.
    s.SetScreenPosCenter(20, 20);
    EXPECT_EQ(s.placed.back(), std::make_pair(18, 18));

    Step(); // the first flip only measures the clock
    s.placed.clear();
    // 100 px/s over one 10 ms frame is exactly 1 pixel, so 18 becomes 19 in a single SetScreenPos.
    s.SetVelocity(100, 0);
    Step();
    ASSERT_EQ(s.placed.size(), 1u);
    EXPECT_EQ(s.placed.back(), std::make_pair(19, 18));
    s.SetVelocity(0, 0);

    Mover carrier;
    carrier.SetScreenPos(100, 100);
    s.MoveWith(&carrier);
    s.placed.clear();
    // The carrier moves 10 pixels in 100 ms and the rider follows: 19 + 10 = 29. No two
    // consecutive placements repeat a position.
    carrier.MoveTo(110, 100, 100);
    Step(10);
    ASSERT_FALSE(s.placed.empty());
    EXPECT_EQ(s.placed.back(), std::make_pair(29, 18));
    for (size_t i = 1; i < s.placed.size(); ++i) EXPECT_NE(s.placed[i], s.placed[i - 1]);
}

// At 1 px/s, 99 frames (990 ms) leave x at 10, and the 100th frame reaches 11 with a single
// placement, so fractions build up rather than being lost.
TEST_F(MotionTest, OnePixelPerSecondAccumulatesOverASecond) {
    Mover s;
    s.SetScreenPos(10, 10);
    Step();
    s.placed.clear();
    s.SetVelocity(1, 0);
    Step(99);
    EXPECT_EQ(s.ScreenX(), 10);
    Step();
    EXPECT_EQ(s.ScreenX(), 11);
    EXPECT_EQ(s.placed.size(), 1u);

    // Thousandths: 1500 / 1000 px/s moves 3 px in 2 s.
    s.SetVelocity(0, 0);
    // Two seconds are 200 frames, and 1.5 px/s over them adds 3 pixels: 10 + 3 = 13.
    s.AddVelocity(0, 1500);
    Step(200);
    EXPECT_EQ(s.ScreenY(), 13);
}

// Adding the acceleration every frame for 10 frames gives 40 * 10 = 400 and 10 * 10 = 100.
TEST_F(MotionTest, AccelerationAddsItsValueInPixelsPerSecondEveryFrame) {
    Mover s;
    s.SetScreenPos(0, 0);
    Step();
    s.SetXAccel(40);
    s.SetYAccel(10);
    Step(10);
    EXPECT_EQ(s.GetXVelocity(), 400);
    EXPECT_EQ(s.GetYVelocity(), 100);
    // A slide-out of 40 crosses the 800-pixel screen in well under a second.
    Step(60);
    EXPECT_GT(s.ScreenX(), 800);
}

TEST_F(MotionTest, RidersFollowTheirCarrierAndShowItsVelocity) {
    Mover carrier;
    Mover rider;
    carrier.SetScreenPos(100, 100);
    rider.SetScreenPos(100, 90);
    rider.MoveWith(&carrier);
    EXPECT_EQ(rider.GetCarrier(), &carrier);
    Step();
    // The rider reports its carrier's velocity plus its own: 50 + 0 and 0 + 10. Over 100 ms the
    // carrier reaches 105 and the rider's y goes from 90 to 91.
    carrier.SetVelocity(50, 0);
    rider.SetVelocity(0, 10);
    EXPECT_EQ(rider.GetXVelocity(), 50);
    EXPECT_EQ(rider.GetYVelocity(), 10);
    Step(10);
    EXPECT_EQ(carrier.ScreenX(), 105);
    EXPECT_EQ(rider.ScreenX(), 105);
    EXPECT_EQ(rider.ScreenY(), 91);

    carrier.SetVelocity(0, 0);
    // Over 1 s the carrier adds 100 to y and the rider's own 10 px/s adds 10, so the rider ends at
    // 91 + 110 = 201.
    carrier.MoveTo(105, 200, 1000);
    EXPECT_GT(rider.GetYVelocity(), 10);
    Step(100);
    EXPECT_EQ(rider.ScreenY(), 201);

    {
        // Destroying a carrier clears the link of whatever rides it.
        Mover gone;
        carrier.MoveWith(&gone);
    }
    EXPECT_EQ(carrier.GetCarrier(), nullptr);
    rider.MoveWith(nullptr);
    EXPECT_EQ(rider.GetCarrier(), nullptr);
}

TEST_F(MotionTest, RidingCyclesAreRefusedWithAWarning) {
    Mover a;
    Mover b;
    Mover c;
    a.MoveWith(&b);
    b.MoveWith(&c);
    KvLogCapture log;
    // c carrying a would close the cycle a, b, c, and a cannot carry itself. Both are refused with
    // one warning each, and a keeps b.
    c.MoveWith(&a);
    a.MoveWith(&a);
    EXPECT_EQ(c.GetCarrier(), nullptr);
    EXPECT_EQ(a.GetCarrier(), &b);
    EXPECT_EQ(log.Warnings(), 2);
    Step(3); // the motion phase ends
}

// While paused, position, image, angle and a pending shake stay unchanged. After resuming, 10
// frames of 100 ms in all move 10 pixels and turn 90 deg/s * 0.1 s = 9 degrees, 9000 in
// thousandths.
TEST_F(MotionTest, PauseFreezesMotionAndAnimationAndResumesWithoutAJump) {
    stub::AddPicture("strip", Solid(8, 2, 0xFFFFFFFFu));
    Mover s;
    ASSERT_TRUE(s.InitKeyed("strip", false, 4, 1, 4));
    s.SetScreenPos(0, 0);
    s.SetAnimationDelay(100);
    s.StartAnimation(false, false);
    Step();
    s.SetVelocity(100, 0);
    s.SetAngularVelocity(90);
    Step(5);
    int x = s.ScreenX();
    int frame = s.GetCurrentImage();
    const int angle = s.Get1000Angle();
    const POINT shake[] = {{0, 3}, {0, 6}};
    s.StartShaking(shake, 2, 50, false);
    KvTickCount::PauseAll();
    Step(100);
    EXPECT_EQ(s.ScreenX(), x);
    EXPECT_EQ(s.GetCurrentImage(), frame);
    EXPECT_EQ(s.Get1000Angle(), angle);
    EXPECT_EQ(s.m_shaking, 1) << "a shake waits out the pause";
    KvTickCount::ResumeAll();
    Step(10);
    EXPECT_EQ(s.ScreenX(), x + 10);
    EXPECT_NE(s.GetCurrentImage(), frame);
    EXPECT_EQ(s.Get1000Angle(), angle + 9000);
    Step(2);
    EXPECT_EQ(s.m_shaking, 0);
}

TEST_F(MotionTest, RotationTurnsOnTheClockAndEndsExactly) {
    Mover s;
    s.SetAngularVelocity(90);
    // The first step only measures the clock. The next 100 frames take 1 s at 90 deg/s, giving
    // 90000 thousandths.
    Step();
    Step(100);
    EXPECT_EQ(s.Get1000Angle(), 90000);
    // A 200 ms turn ends exactly at 0 after 20 frames, clears the angular velocity and raises no
    // OnMoveEnd.
    s.RotateTo(0, 200);
    EXPECT_NE(s.GetAngularVelocity(), 0);
    Step(20);
    EXPECT_EQ(s.Get1000Angle(), 0);
    EXPECT_EQ(s.GetAngularVelocity(), 0);
    EXPECT_EQ(s.moveEnds, 0);
}

TEST_F(MotionTest, MovefKeepsFractionsAndIgnoresNonFiniteSteps) {
    Mover s;
    s.SetScreenPos(0, 0);
    s.placed.clear();
    // Four steps of 0.25 and 0.5 add up to exactly 1 and 2. The NaN and infinite steps that follow
    // leave the position unchanged.
    for (int i = 0; i < 4; ++i) s.Movef(0.25, 0.5);
    EXPECT_EQ(s.ScreenX(), 1);
    EXPECT_EQ(s.ScreenY(), 2);
    s.Movef(std::numeric_limits<double>::quiet_NaN(), 1.0);
    s.Movef(std::numeric_limits<double>::infinity(), 1.0);
    EXPECT_EQ(s.ScreenX(), 1);
    EXPECT_EQ(s.ScreenY(), 2);
}

} // namespace
