#pragma once
// A straight path with an eased start and stop: position = from + (to - from) * s(u),
// u = elapsed / ms in [0, 1], s(u) = 3u^2 - 2u^3; exactly on `to` at the end.

#include "tessel/kv_trajectory.h"

class KvStraightLineSmooth : public KvTrajectory {
public:
    // ms <= 0: the path stands on `to`, finished.
    void SetParams(KvPoint from, KvPoint to, int ms);

    bool IsMoving() override;
    bool IsFinished() override;
    KvPoint CurrentPosition() override;
    KvPoint CurrentVelocity() override;

private:
    double Progress();

    KvPoint m_from;
    KvPoint m_to;
    int m_ms = 0;
};
