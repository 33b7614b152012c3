#pragma once
// The fixed frame schedule of the main loop: one frame every period on absolute deadlines, a late
// frame keeps its scheduled time, a loop a whole period behind re-anchors and drops the missed
// frames instead of running them back to back.

#include <cstdint>

namespace lumen {

class FrameSchedule {
public:
    explicit FrameSchedule(uint64_t periodMs = 10) : m_period(periodMs ? periodMs : 1) {}

    // Given the monotonic time now: how long to sleep first, and the frame's scheduled time.
    uint64_t Next(uint64_t now, uint64_t& sleepMs);
    uint64_t Period() const { return m_period; }

private:
    uint64_t m_period;
    uint64_t m_deadline = 0;
    bool m_started = false;
};

} // namespace lumen
