// Pixkit's paths on the pausable clock: the eased straight line, the bounce drop and the orbit.
#include "pixkit/kv_bounce_drop.h"
#include "pixkit/kv_orbit.h"
#include "pixkit/kv_straight_line_smooth.h"
#include "tessel/kv_tick_count.h"
#include "win32/tick_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

class PathsTest : public ::testing::Test {
protected:
    // Every test starts with the fake clock at 1000 ms, and Advance moves the time the paths read.
    win32test::ScopedFakeClock clock{1000};
};

TEST_F(PathsTest, StraightLineEasesAndEndsExactlyOnTarget) {
    struct Row {
        int ms;
        int64_t at;
        KvPoint expected;
        bool moving;
        bool finished;
    };
    // The eased rows fit 3t²−2t³. At 75 of 750 ms, t = 0.1 gives 0.028, so x = 2.8 rounds to 3 and
    // y = 1.04 rounds to 1. A duration of 0 or −20 puts the path on its target at once, already
    // finished.
    const Row rows[] = {
        {750, 0, {0, 0}, true, false},      {750, 375, {50, 19}, true, false}, // 18.5 rounds away from 0
        {750, 75, {3, 1}, true, false},     {750, 749, {100, 37}, true, false},
        {750, 750, {100, 37}, false, true}, {750, 5000, {100, 37}, false, true},
        {0, 0, {100, 37}, false, true},     {-20, 0, {100, 37}, false, true},
    };
    for (const Row& row : rows) {
        KvStraightLineSmooth path;
        path.SetParams(KvPoint(0, 0), KvPoint(100, 37), row.ms);
        path.StartMoving(0);
        clock.Advance(uint64_t(row.at));
        EXPECT_EQ(path.CurrentPosition(), row.expected) << row.ms << " @" << row.at;
        EXPECT_EQ(path.IsMoving(), row.moving) << row.ms << " @" << row.at;
        EXPECT_EQ(path.IsFinished(), row.finished) << row.ms << " @" << row.at;
        // Resetting to 1000 ms means the next row's path starts from the same time as this one's.
        clock.Set(1000);
    }
    KvStraightLineSmooth path;
    path.SetParams(KvPoint(0, 0), KvPoint(100, 37), 750);
    path.StartMoving(0);
    clock.Advance(375);
    // At half time the ease's slope is 1.5. Covering 100 across 0.75 s gives 200 per second, and
    // 37 gives 74, so velocity is per second.
    EXPECT_EQ(path.CurrentVelocity(), KvPoint(200, 74));
}

TEST_F(PathsTest, PathsStandStillWhilePausedAndWaitForADelayedStart) {
    KvStraightLineSmooth path;
    path.SetParams(KvPoint(0, 0), KvPoint(100, 0), 1000);
    // With −500 the path waits until 500 ms have passed: it is still at 499 and moving at 500.
    path.StartMoving(-500);
    clock.Advance(499);
    EXPECT_FALSE(path.IsMoving());
    EXPECT_EQ(path.CurrentPosition(), KvPoint(0, 0));
    clock.Advance(1);
    EXPECT_TRUE(path.IsMoving());
    clock.Advance(500);
    KvPoint before = path.CurrentPosition();
    // While paused, ten seconds pass without the path moving or finishing. After the resume it is
    // still where it stood, so the paused time is not counted as travel.
    KvTickCount::PauseAll();
    clock.Advance(10000);
    EXPECT_EQ(path.CurrentPosition(), before);
    EXPECT_FALSE(path.IsFinished());
    KvTickCount::ResumeAll();
    EXPECT_EQ(path.CurrentPosition(), before);
}

TEST_F(PathsTest, BounceDropFallsBouncesAndSettlesOnItsRestPoint) {
    KvBounceDrop drop;
    drop.SetPosition(0, 0);
    // Only the second position counts: the rest point is 100 below it, at y 120.
    drop.SetPosition(10, 20); // the last call wins
    drop.SetParams(100, 5000, 1000, 1200, 0.2f, true);
    drop.StartMoving(500);
    clock.Advance(499);
    EXPECT_FALSE(drop.IsMoving());
    EXPECT_EQ(drop.CurrentPosition(), KvPoint(10, 20));
    int lowest = 20;
    int highestAfterImpact = 1000;
    bool impacted = false;
    // Steps one millisecond at a time, capped at 1500 ms, and stops as soon as the drop reports
    // finished.
    for (int t = 0; t < 1500 && !drop.IsFinished(); ++t) {
        clock.Advance(1);
        KvPoint p = drop.CurrentPosition();
        EXPECT_EQ(p.x, 10);
        EXPECT_LE(p.y, 120);
        // Screen y grows downward. `lowest` therefore tracks the largest y reached, and
        // `highestAfterImpact` the smallest y seen after first touching 120.
        lowest = std::max(lowest, static_cast<int>(p.y));
        if (p.y == 120) impacted = true;
        if (impacted) highestAfterImpact = std::min(highestAfterImpact, static_cast<int>(p.y));
    }
    EXPECT_TRUE(drop.IsFinished());
    EXPECT_FALSE(drop.IsMoving());
    EXPECT_TRUE(impacted);
    EXPECT_LT(highestAfterImpact, 120); // it bounced
    EXPECT_EQ(drop.CurrentPosition(), KvPoint(10, 120));
    // Once settled, five more seconds leave it on the rest point.
    clock.Advance(5000);
    EXPECT_EQ(drop.CurrentPosition(), KvPoint(10, 120));
}

TEST_F(PathsTest, BounceDropStopsAtItsTimeLimitAndSettlesOnlyWhenAsked) {
    KvBounceDrop drop;
    drop.SetPosition(0, 0);
    // Unlike the previous test, the last argument here is false. When the 300 ms limit stops the
    // drop, it stays wherever it was caught instead of being moved to its rest point.
    drop.SetParams(1000, 1000, 0, 300, 0.5f, false);
    drop.StartMoving(0);
    clock.Advance(300);
    EXPECT_TRUE(drop.IsFinished());
    int y = drop.CurrentPosition().y;
    EXPECT_GT(y, 0);
    EXPECT_LT(y, 1000);
    clock.Advance(1000);
    EXPECT_EQ(drop.CurrentPosition().y, y);
}

TEST_F(PathsTest, OrbitTurnsCounterClockwiseOnScreen) {
    // With a period of 2000 ms, 500 ms is a quarter turn. The start at focus + (60, 0) moves to
    // focus + (0, −60), because screen y points down.
    KvOrbit orbit(60, 60, 0, 2000, 0);
    orbit.FocusAt(100, 100);
    orbit.StartMoving(0);
    EXPECT_EQ(orbit.CurrentPosition(), KvPoint(160, 100));
    clock.Advance(500);
    EXPECT_EQ(orbit.CurrentPosition(), KvPoint(100, 40)); // a quarter turn: up on screen
    EXPECT_NEAR(orbit.CurrAngle(), kPi / 2, 1e-9);
    clock.Advance(3500);
    // After 4000 ms, two full turns, the angle reads 4π instead of wrapping back to 0.
    EXPECT_NEAR(orbit.CurrAngle(), 4 * kPi, 1e-9); // grows without bound
    EXPECT_FALSE(orbit.IsFinished());

    KvOrbit tilted(60, 30, 90, 2000, 0);
    tilted.FocusAt(0, 0);
    tilted.StartMoving(0);
    EXPECT_EQ(tilted.CurrentPosition(), KvPoint(0, -60)); // the major axis turned upright
    tilted.RotateX(90);
    clock.Advance(500);
    EXPECT_EQ(tilted.CurrentPosition(), KvPoint(0, 0)); // seen edge-on: the minor axis vanishes

    KvOrbit frozen(60, 60, 0, 0, 90); // period <= 0: stands at its phase
    frozen.FocusAt(0, 0);
    frozen.StartMoving(0);
    clock.Advance(1234);
    EXPECT_EQ(frozen.CurrentPosition(), KvPoint(0, -60));
    // A standing orbit reports zero velocity, not just an unchanging position.
    EXPECT_EQ(frozen.CurrentVelocity(), KvPoint(0, 0));
}

} // namespace
