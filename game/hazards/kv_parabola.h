#pragma once
// KvParabola: a path along a parabola y = k (x - xA)^2 + yA through its vertex (xA, yA) and a
// second point (xB, yB), run from x0 to x1 in `time` ms at an even horizontal speed. When the
// time is up the path stops itself on its end point.

#include "tessel/kv_trajectory.h"

class KvParabola : public KvTrajectory {
public:
    KvParabola(int time, int xA, int yA, int xB, int yB, int x0, int x1);

    KvPoint CurrentPosition() override;
    KvPoint CurrentVelocity() override { return KvPoint(0, 0); }
    // Runs the other way.
    void Reverse();

    // The curve's height at x; a degenerate curve (xB = xA) stays at the vertex's height.
    long double Curve(long double x) const;

    int time;
    int xA, yA, xB, yB;
    long double x0, x1;
    KvPoint end;

private:
    void ComputeEnd();
};
