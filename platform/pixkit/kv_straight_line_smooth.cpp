/*
 * Moves a point along a straight line with smoothstep easing over a set time. SetParams must come
 * first; it also stores the time in the base class's durationMs. Progress maps elapsed time into
 * [0, 1], and that value drives the position, the velocity and the finished test.
 */
#include "pixkit/kv_straight_line_smooth.h"

#include "tessel/kv_math.h"

#include <algorithm>

void KvStraightLineSmooth::SetParams(KvPoint from, KvPoint to, int ms) {
    m_from = from;
    m_to = to;
    m_ms = ms;
    durationMs = ms;
}

double KvStraightLineSmooth::Progress() {
    if (m_ms <= 0) return 1.0;
    int64_t e = started ? ElapsedMs() : 0;
    return std::clamp(double(e) / double(m_ms), 0.0, 1.0);
}

bool KvStraightLineSmooth::IsFinished() {
    return m_ms <= 0 || (started && ElapsedMs() >= m_ms);
}

bool KvStraightLineSmooth::IsMoving() {
    return KvTrajectory::IsMoving() && !IsFinished();
}

KvPoint KvStraightLineSmooth::CurrentPosition() {
    double u = Progress();
    if (u >= 1.0) return m_to;
    // Example: u = 0.5 gives s = 0.5, and u = 0.25 gives s = 0.15625.
    double s = u * u * (3.0 - 2.0 * u);
    return KvPoint(KvRound(m_from.x + (double(m_to.x) - m_from.x) * s),
                   KvRound(m_from.y + (double(m_to.y) - m_from.y) * s));
}

KvPoint KvStraightLineSmooth::CurrentVelocity() {
    if (!IsMoving() || m_ms <= 0) return KvPoint(0, 0);
    double u = Progress();
    // The derivative of s is 6u(1-u), which is zero at both ends. Example: with 1000 ms at u =
    // 0.5, ds = 1.5, so a 100-pixel path moves at 150 pixels per second.
    double ds = 6.0 * u * (1.0 - u) * 1000.0 / m_ms; // per second
    return KvPoint(KvRound((double(m_to.x) - m_from.x) * ds), KvRound((double(m_to.y) - m_from.y) * ds));
}
