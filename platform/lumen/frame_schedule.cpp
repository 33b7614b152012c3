/*
 * Gives each frame its scheduled time on fixed absolute deadlines: an early call reports how long
 * to sleep, and a call a whole period late re-anchors to a multiple of the period.
 */
#include "lumen/frame_schedule.h"

namespace lumen {

uint64_t FrameSchedule::Next(uint64_t now, uint64_t& sleepMs) {
    if (!m_started) {
        m_started = true;
        m_deadline = now;
    }
    uint64_t frame;
    sleepMs = 0;
    if (now < m_deadline) {
        sleepMs = m_deadline - now;
        frame = m_deadline;
    } else if (now - m_deadline < m_period) {
        frame = m_deadline;
    } else {
        frame = now - now % m_period;
    }
    m_deadline = frame + m_period;
    return frame;
}

} // namespace lumen
