/*
 * Checks the replaceable tick clock. A fake time source from ScopedFakeClock feeds GetTickCount64,
 * GetTickCount and Sleep. A latched frame time overrides both readings until it is released, and a
 * sleep hook receives the wait in place of sleeping.
 */
#include "win32/tick_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(TickClock, FakeClockDrivesEveryReading) {
    win32test::ScopedFakeClock clock(1000);
    EXPECT_EQ(GetTickCount64(), 1000u);
    clock.Advance(25);
    EXPECT_EQ(GetTickCount64(), 1025u);
    Sleep(10); // the fake clock's sleep advances it instead of waiting
    EXPECT_EQ(GetTickCount64(), 1035u);
}

TEST(TickClock, GetTickCountIsTheLow32BitsAndWraps) {
    // 0x100000005 keeps only its low 32 bits, which is 5.
    win32test::ScopedFakeClock clock(0x100000005ull);
    EXPECT_EQ(GetTickCount(), 5u);
    clock.Set(0xFFFFFFFFull);
    const DWORD before = GetTickCount();
    // 0xFFFFFFFF + 10 reads 9 in the low bits, and 9 - 0xFFFFFFFF modulo 2^32 is 10.
    clock.Advance(10);
    // Unsigned differences of the low bits still give the elapsed time across the wrap.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), 10u);
}

TEST(TickClock, LatchHoldsTheFrameTimeUntilReleased) {
    win32test::ScopedFakeClock clock(500);
    win32::LatchFrameTime(480);
    clock.Advance(7);
    EXPECT_EQ(GetTickCount64(), 480u);
    EXPECT_EQ(GetTickCount(), 480u);
    win32::ReleaseFrameLatch();
    EXPECT_EQ(GetTickCount64(), 507u);
}

TEST(TickClock, RealClockNeverGoesBackwards) {
    win32test::SetTimeSource(nullptr);
    const uint64_t a = GetTickCount64();
    win32::LatchFrameTime(a + 50);
    win32::ReleaseFrameLatch();
    // Even on the real clock, releasing the latch does not let the reading fall below the latched
    // a + 50.
    EXPECT_GE(GetTickCount64(), a + 50);
}

TEST(TickClock, SleepHookReplacesTheWait) {
    DWORD asked = 0;
    win32test::SetSleepHook([&](DWORD ms) { asked = ms; });
    Sleep(1234);
    EXPECT_EQ(asked, 1234u);
    // Cleared so that later cases sleep for real.
    win32test::SetSleepHook(nullptr);
}

} // namespace
