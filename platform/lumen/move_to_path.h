#pragma once
// The kernel's own path for KvSprite::MoveTo: straight, constant speed, on the pausable clock,
// ending exactly on the target. GetTrajectory answers it while it runs.

#include "tessel/kv_trajectory.h"

#include <cstdint>

namespace lumen {

class MoveToPath : public KvTrajectory {
public:
    // From a fine position (millionths of a pixel) to whole pixels in ms (> 0).
    void Begin(int64_t fromX, int64_t fromY, int toX, int toY, int ms);
    // Fine position now; true once the target is reached (the position is then exact).
    bool FinePosition(int64_t& fx, int64_t& fy);
    // Thousandths of a pixel per second while it runs.
    int64_t VelocityX() { return IsRunning() ? m_vx : 0; }
    int64_t VelocityY() { return IsRunning() ? m_vy : 0; }
    bool IsRunning() { return started; }

    bool IsFinished() override;
    KvPoint CurrentPosition() override;
    KvPoint CurrentVelocity() override;

private:
    int64_t m_fromX = 0;
    int64_t m_fromY = 0;
    int64_t m_toX = 0; // fine
    int64_t m_toY = 0;
    int64_t m_ms = 1;
    int64_t m_vx = 0;
    int64_t m_vy = 0;
};

} // namespace lumen
