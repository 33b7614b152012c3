#pragma once
// How the kernel moves a sprite on its speed: the units it keeps position and speed in, and the
// longest stretch of time it moves anything in one flip. Header only, so that whatever predicts a
// sprite's way (a level check, a test's pilot) moves it as the kernel does.

#include <cstdint>

namespace lumen {

constexpr int64_t kUnit = 1000000; // fine positions: millionths of a pixel
// Velocities are kept in thousandths of px/s.
constexpr int64_t kSpeedUnit = 1000;
// SetXAccel/SetYAccel values are px/s gained per 10 ms frame; one unit of acceleration adds 100
// thousandths of px/s per ms.
constexpr int64_t kAccelPerMs = 100;
// A flip moves sprites by the time since the last one, but never by more than this: a stall (a
// debugger, a slow disk) does not throw everything across the world.
constexpr int64_t kMaxStepMs = 50;

constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
// The whole px a fine position lies in.
constexpr int Whole(int64_t fine) {
    return static_cast<int>(FloorDiv(fine, kUnit));
}

// The fine distance (millionths of px) a speed (thousandths of px/s) carries a sprite in `ms`.
constexpr int64_t Travel(int64_t velocity, int64_t ms) {
    return velocity * ms;
}

// The most whole px a sprite at `speed` px/s (not negative) may move in one flip, rounded up, and
// one more: what closes in at that speed is met this far out.
constexpr int64_t LongestStepReach(int64_t speed) {
    return (speed * kMaxStepMs + 999) / 1000 + 1;
}

} // namespace lumen
