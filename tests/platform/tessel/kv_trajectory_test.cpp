/*
 * Tests KvTrajectory start offsets on a fake clock starting at 0, using a Path that only stubs
 * position and velocity. A negative offset delays motion by that many milliseconds, and a positive
 * one counts as time already moved. The delay runs on KvTickCount, so it stops during a global
 * pause.
 */
#include "tessel/kv_trajectory.h"
#include "win32/tick_clock.h"

#include <gtest/gtest.h>

namespace {

class Path : public KvTrajectory {
public:
    KvPoint CurrentPosition() override { return KvPoint(); }
    KvPoint CurrentVelocity() override { return KvPoint(); }
};

class Trajectory : public ::testing::Test {
protected:
    void TearDown() override {
        while (KvTickCount::PauseAllDepth() > 0) KvTickCount::ResumeAll();
    }
    win32test::ScopedFakeClock clock{0};
};

// Starting at time 0 with -500 keeps the path still through 499 ms; it moves from 500 on.
TEST_F(Trajectory, NegativeOffsetDelaysTheStart) {
    Path path;
    EXPECT_FALSE(path.IsMoving()); // not started
    path.StartMoving(-500);
    EXPECT_FALSE(path.IsMoving());
    clock.Set(499);
    EXPECT_FALSE(path.IsMoving());
    clock.Set(500);
    EXPECT_TRUE(path.IsMoving());
}

TEST_F(Trajectory, PositiveOffsetMovesAtOnceAndStopEnds) {
    Path path;
    path.StartMoving(300);
    EXPECT_TRUE(path.IsMoving());
    // A positive offset is already elapsed: 300 ms read back at once, with the clock still at 0.
    EXPECT_EQ(path.ElapsedMs(), 300);
    // Stop ends the motion without marking the path finished.
    path.Stop();
    EXPECT_FALSE(path.IsMoving());
    EXPECT_FALSE(path.IsFinished());
}

// Of the 500 ms delay, 200 run before the pause. The 1000 ms paused are not counted, so at 1200
// there are still 300 to go, and the path moves at 1500.
TEST_F(Trajectory, PausedPathKeepsItsAnswer) {
    Path path;
    path.StartMoving(-500);
    clock.Set(200);
    KvTickCount::PauseAll();
    clock.Set(1200);
    EXPECT_FALSE(path.IsMoving());
    KvTickCount::ResumeAll();
    EXPECT_FALSE(path.IsMoving()); // 300 ms of the delay are still to run
    clock.Set(1500);
    EXPECT_TRUE(path.IsMoving());
}

// Started while paused, the delay does not run until ResumeAll; then 100 ms, from 5000 to 5100,
// start the motion.
TEST_F(Trajectory, StartMovingWhilePausedStartsFrozen) {
    Path path;
    KvTickCount::PauseAll();
    path.StartMoving(-100);
    clock.Set(5000);
    EXPECT_FALSE(path.IsMoving());
    KvTickCount::ResumeAll();
    clock.Set(5100);
    EXPECT_TRUE(path.IsMoving());
}

} // namespace
