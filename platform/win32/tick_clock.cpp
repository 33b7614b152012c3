/*
 * Keeps the process clock. GetTickCount64 answers the latched frame time while a latch is set;
 * otherwise it reads the installed source, or the steady clock counted from first use. Sleep calls
 * an installed hook or really sleeps. ScopedFakeClock installs a source and a hook bound to its
 * own counter, and its destructor removes both and drops any latch.
 */
#include "win32/tick_clock.h"

#include <chrono>
#include <thread>

namespace {

struct ClockState {
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    std::function<uint64_t()> source;
    std::function<void(DWORD)> sleepHook;
    bool latched = false;
    uint64_t latchedMs = 0;
    // The highest real millisecond answered so far, raised by latches too, so reads never go back.
    uint64_t lastReal = 0;
};

// Construct-on-first-use and never destroyed: file-scope timers of any library read the
// clock during static initialisation and destruction.
ClockState& State() {
    static ClockState* state = new ClockState;
    return *state;
}

uint64_t ReadSource(ClockState& s) {
    if (s.source) return s.source();
    const auto since = std::chrono::steady_clock::now() - s.origin;
    const uint64_t ms =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    // The real clock never goes backwards, whatever the latch handed out before.
    if (ms > s.lastReal) s.lastReal = ms;
    return s.lastReal;
}

} // namespace

uint64_t GetTickCount64() {
    ClockState& s = State();
    if (s.latched) return s.latchedMs;
    return ReadSource(s);
}

DWORD GetTickCount() {
    // Keeps the low 32 bits, so 4294967296 ms reads as 0.
    return static_cast<DWORD>(GetTickCount64() & 0xFFFFFFFFu);
}

void Sleep(DWORD ms) {
    ClockState& s = State();
    if (s.sleepHook) {
        s.sleepHook(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace win32 {

void LatchFrameTime(uint64_t ms) {
    ClockState& s = State();
    s.latched = true;
    s.latchedMs = ms;
    // With the real clock, a latch at 500 when real time is 480 keeps unlatched reads at 500 until
    // real time passes it.
    if (!s.source && ms > s.lastReal) s.lastReal = ms;
}

void ReleaseFrameLatch() {
    State().latched = false;
}

} // namespace win32

namespace win32test {

void SetTimeSource(std::function<uint64_t()> source) {
    State().source = std::move(source);
}

void SetSleepHook(std::function<void(DWORD)> hook) {
    State().sleepHook = std::move(hook);
}

ScopedFakeClock::ScopedFakeClock(uint64_t startMs) : m_now(startMs) {
    // The source reads m_now on every call, so Set and Advance take effect at once. Each sleep
    // adds its length to the counter.
    SetTimeSource([this] { return m_now; });
    SetSleepHook([this](DWORD ms) { m_now += ms; });
}

ScopedFakeClock::~ScopedFakeClock() {
    SetTimeSource(nullptr);
    SetSleepHook(nullptr);
    win32::ReleaseFrameLatch();
}

} // namespace win32test
