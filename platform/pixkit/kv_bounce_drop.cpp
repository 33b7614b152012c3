/*
 * Precomputes a drop's path once per SetParams as a table of vertical offsets, one per
 * millisecond, and answers position and velocity by looking up the elapsed time in that table.
 * Timing comes from KvTrajectory; nothing is simulated per frame.
 */
#include "pixkit/kv_bounce_drop.h"

#include "tessel/kv_math.h"

#include <algorithm>
#include <cmath>

namespace {
// However the data sets it, a drop is over within a minute.
constexpr int kLongestMs = 60000;
} // namespace

void KvBounceDrop::SetParams(int height, int gravity, int maxSpeed, int maxMs, float restitution,
                             bool settle) {
    m_height = height;
    m_gravity = gravity;
    m_maxSpeed = maxSpeed;
    m_maxMs = maxMs;
    m_restitution = restitution;
    m_settle = settle;
    Simulate();
}

void KvBounceDrop::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
}

void KvBounceDrop::StartMoving(int delayMs) {
    KvTrajectory::StartMoving(-delayMs);
}

void KvBounceDrop::Simulate() {
    m_offsets.assign(1, 0.0f);
    m_endMs = 0;
    // With no height or no gravity the table holds only the start and endMs is 0, so a started
    // drop is finished at once.
    if (m_height <= 0 || m_gravity <= 0) return;
    const double g = m_gravity;
    const double cap = m_maxSpeed > 0 ? double(m_maxSpeed) : INFINITY;
    const double rest = m_height;
    const double restitution = std::clamp(double(m_restitution), 0.0, 0.999);
    const int limit = std::clamp(m_maxMs > 0 ? m_maxMs : kLongestMs, 1, kLongestMs);
    double y = 0.0;
    double v = 0.0;
    // Each step adds g / 1000 px/s to the speed and speed / 1000 to the offset. For example,
    // height 100 and gravity 1000 hit after about 447 ms at about 447 px/s; restitution 0.5 sends
    // the drop back at about 224 px/s, a rise of 25 px, so it bounces again.
    for (int t = 1; t <= limit; ++t) {
        v = std::min(v + g / 1000.0, cap);
        y += v / 1000.0;
        m_endMs = t;
        if (y >= rest) {
            y = rest;
            double up = restitution * v;
            // up^2 / 2g is the height the bounce would reach.
            if (up * up / (2.0 * g) < 1.0) {
                m_offsets.push_back(float(y));
                return;
            }
            v = -up;
        }
        m_offsets.push_back(float(y));
    }
}

int64_t KvBounceDrop::Elapsed() {
    return started ? ElapsedMs() : 0;
}

bool KvBounceDrop::IsFinished() {
    return started && Elapsed() >= m_endMs;
}

bool KvBounceDrop::IsMoving() {
    return KvTrajectory::IsMoving() && !IsFinished();
}

KvPoint KvBounceDrop::CurrentPosition() {
    int64_t e = Elapsed();
    if (e <= 0) return KvPoint(m_x, m_y);
    // Without settle the drop stays at its last simulated offset, which after the time limit may
    // still be above the rest point.
    if (e >= m_endMs && m_settle) return KvPoint(m_x, m_y + std::max(0, m_height));
    size_t i = size_t(std::min<int64_t>(e, int64_t(m_offsets.size()) - 1));
    return KvPoint(m_x, m_y + KvRound(m_offsets[i]));
}

KvPoint KvBounceDrop::CurrentVelocity() {
    if (!IsMoving()) return KvPoint(0, 0);
    int64_t e = Elapsed();
    size_t i = size_t(std::clamp<int64_t>(e, 0, int64_t(m_offsets.size()) - 2));
    if (m_offsets.size() < 2) return KvPoint(0, 0);
    // The offset change over one millisecond, times 1000, in px/s.
    return KvPoint(0, KvRound((m_offsets[i + 1] - m_offsets[i]) * 1000.0));
}
