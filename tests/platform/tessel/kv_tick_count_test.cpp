/*
 * Tests KvTickCount timers against a fake clock that starts at 10000. They cover nested global
 * PauseAll/ResumeAll, per-timer Pause/Resume, Restart, IsDue, the registry of live timers, copies,
 * and 64-bit elapsed time. The pause depth is static and shared by every timer, so TearDown
 * unwinds whatever depth a test leaves behind. Without that, a paused state would leak into the
 * next test.
 */
#include "tessel/kv_tick_count.h"
#include "win32/tick_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Timers : public ::testing::Test {
protected:
    void TearDown() override {
        while (KvTickCount::PauseAllDepth() > 0) KvTickCount::ResumeAll();
    }
    win32test::ScopedFakeClock clock{10000};
};

// Trace: 30 ms run, then the depth goes to 2. One resume leaves depth 1, so the 100 ms that follow
// are not counted and the timer reads 30. After the last resume, 50 more ms give 80, with no jump
// for the paused time.
TEST_F(Timers, NestedPauseAllFreezesUntilTheLastResume) {
    KvTickCount t;
    clock.Advance(30);
    KvTickCount::PauseAll();
    KvTickCount::PauseAll();
    KvTickCount::ResumeAll();
    clock.Advance(100);
    EXPECT_EQ(t.ElapsedMs(), 30);
    EXPECT_TRUE(t.IsPaused());
    KvTickCount::ResumeAll();
    clock.Advance(50);
    EXPECT_EQ(t.ElapsedMs(), 80); // frozen + 50, no jump
    // An extra ResumeAll at depth 0 keeps the depth at 0, so the next PauseAll pauses timers
    // again.
    KvTickCount::ResumeAll();     // never below 0
    EXPECT_EQ(KvTickCount::PauseAllDepth(), 0);
    KvTickCount::PauseAll();
    EXPECT_TRUE(t.IsPaused());
}

TEST_F(Timers, TimerBuiltDuringAPauseStartsPaused) {
    KvTickCount::PauseAll();
    KvTickCount t;
    clock.Advance(100);
    EXPECT_EQ(t.ElapsedMs(), 0);
    KvTickCount::ResumeAll();
    clock.Advance(20);
    EXPECT_EQ(t.ElapsedMs(), 20);
    KvTickCount::PauseAll(); // and it freezes again
    clock.Advance(20);
    EXPECT_EQ(t.ElapsedMs(), 20);
}

// The 500 ms are dropped by Restart, the 300 ms while paused are not counted, and only the 40 ms
// after ResumeAll show.
TEST_F(Timers, RestartWhilePausedReadsZeroAndStaysPaused) {
    KvTickCount t;
    clock.Advance(500);
    KvTickCount::PauseAll();
    t.Restart();
    clock.Advance(300);
    EXPECT_EQ(t.ElapsedMs(), 0);
    EXPECT_TRUE(t.IsPaused());
    KvTickCount::ResumeAll();
    clock.Advance(40);
    EXPECT_EQ(t.ElapsedMs(), 40);
}

// A timer built with false reads 0 and is never due, however far the clock runs. IsDue answers
// true once elapsed reaches the interval, here exactly 10 ms. It then restarts the timer, so an
// immediate second call is false.
TEST_F(Timers, NotRunningTimerIsNeverDueUntilRestarted) {
    KvTickCount t(false);
    clock.Advance(100000);
    EXPECT_EQ(t.ElapsedMs(), 0);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(t.IsDue(10));
    t.Restart();
    clock.Advance(10);
    EXPECT_TRUE(t.IsDue(10));
    EXPECT_EQ(t.ElapsedMs(), 0); // restarted by IsDue
    EXPECT_FALSE(t.IsDue(10));
}

TEST_F(Timers, PausedTimerIsNotDue) {
    KvTickCount t;
    clock.Advance(50);
    t.Pause();
    EXPECT_FALSE(t.IsDue(10));
    // Per-timer pauses nest: two Pause calls need two Resume calls, and any surplus Resume is
    // ignored. After that, the 50 ms already run make it due at 10.
    t.Pause();
    t.Resume();
    EXPECT_TRUE(t.IsPaused());
    t.Resume();
    t.Resume(); // extra resumes do nothing
    EXPECT_TRUE(t.IsDue(10));
}

TEST_F(Timers, DestroyedTimersLeaveTheRegistry) {
    const int before = KvTickCount::LiveCount();
    {
        auto a = std::make_unique<KvTickCount>();
        // A copy registers itself too, so two live timers are added and both leave when the scope
        // ends.
        KvTickCount b(*a);
        EXPECT_EQ(KvTickCount::LiveCount(), before + 2);
    }
    EXPECT_EQ(KvTickCount::LiveCount(), before);
    KvTickCount::PauseAll(); // touches only live timers (checked by the sanitizers)
    KvTickCount::ResumeAll();
}

// 0x100000010 ms does not fit in 32 bits. Elapsed() saturates to 0xFFFFFFFF instead of wrapping to
// 0x10, and a negative elapsed time is clamped to 0.
TEST_F(Timers, ElapsedIsSigned64AndClampsFor32) {
    KvTickCount t;
    clock.Set(10000 + 0x100000010ull);
    EXPECT_EQ(t.ElapsedMs(), int64_t(0x100000010ull));
    EXPECT_EQ(t.Elapsed(), 0xFFFFFFFFu);
    clock.Set(5000); // a clock the test turned back: negative elapsed, 0 as DWORD
    EXPECT_EQ(t.ElapsedMs(), -5000);
    EXPECT_EQ(t.Elapsed(), 0u);
}

// Copies keep the source's start time: b and c both read 70 + 5 = 75, not the time since they were
// made.
TEST_F(Timers, CopyKeepsTheTiming) {
    KvTickCount a;
    clock.Advance(70);
    KvTickCount b(a);
    clock.Advance(5);
    EXPECT_EQ(b.ElapsedMs(), 75);
    KvTickCount c;
    c = a;
    EXPECT_EQ(c.ElapsedMs(), 75);
}

} // namespace
