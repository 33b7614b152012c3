// The one clock of the process: 64-bit milliseconds since start, latched per frame.
#pragma once

#include "win32/windows_types.h"

#include <functional>

// Low 32 bits of the frame clock; wraps after 49 days.
DWORD GetTickCount();
// The frame clock: the latched frame time inside a frame, else the monotonic clock.
uint64_t GetTickCount64();
void Sleep(DWORD ms);

namespace win32 {
// The main loop latches each frame to its scheduled time; everything reads that value.
void LatchFrameTime(uint64_t ms);
void ReleaseFrameLatch();
} // namespace win32

namespace win32test {
// Replaces the monotonic source (ms since start); an empty function restores the real one.
void SetTimeSource(std::function<uint64_t()> source);
// Replaces what Sleep does; an empty function restores the real sleep.
void SetSleepHook(std::function<void(DWORD)> hook);

// A hand-driven clock for tests: installed for its lifetime, Sleep advances it.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(uint64_t startMs = 0);
    ~ScopedFakeClock();
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

    void Set(uint64_t ms) { m_now = ms; }
    void Advance(uint64_t ms) { m_now += ms; }
    uint64_t Now() const { return m_now; }

private:
    uint64_t m_now;
};
} // namespace win32test
