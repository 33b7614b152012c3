/*
 * Moves a fine position to a whole-pixel target in a straight line, interpolating from the elapsed
 * time so the end point is exact.
 */
#include "lumen/move_to_path.h"

#include "lumen/kernel.h"

namespace lumen {

void MoveToPath::Begin(int64_t fromX, int64_t fromY, int toX, int toY, int ms) {
    m_fromX = fromX;
    m_fromY = fromY;
    m_toX = int64_t(toX) * kUnit;
    m_toY = int64_t(toY) * kUnit;
    // A duration of zero or less becomes 1 ms, so the divisions never divide by zero.
    m_ms = ms > 0 ? ms : 1;
    // Millionths of a pixel per ms are the same as thousandths per second; the integer division
    // truncates toward zero.
    m_vx = (m_toX - m_fromX) / m_ms;
    m_vy = (m_toY - m_fromY) / m_ms;
    StartMoving(0);
}

bool MoveToPath::FinePosition(int64_t& fx, int64_t& fy) {
    int64_t e = ElapsedMs();
    // Once the time is up the position snaps to the exact target, whatever rounding came before.
    if (e >= m_ms) {
        fx = m_toX;
        fy = m_toY;
        return true;
    }
    if (e < 0) e = 0;
    // 128-bit products: distances in millionths times milliseconds overflow 64 bits.
    fx = m_fromX + static_cast<int64_t>(static_cast<__int128>(m_toX - m_fromX) * e / m_ms);
    fy = m_fromY + static_cast<int64_t>(static_cast<__int128>(m_toY - m_fromY) * e / m_ms);
    return false;
}

bool MoveToPath::IsFinished() {
    return started && ElapsedMs() >= m_ms;
}

KvPoint MoveToPath::CurrentPosition() {
    int64_t fx = 0;
    int64_t fy = 0;
    FinePosition(fx, fy);
    return KvPoint(Whole(fx), Whole(fy));
}

KvPoint MoveToPath::CurrentVelocity() {
    // Thousandths of a px/s become whole px/s, truncated toward zero.
    return KvPoint(static_cast<LONG>(VelocityX() / 1000), static_cast<LONG>(VelocityY() / 1000));
}

} // namespace lumen
