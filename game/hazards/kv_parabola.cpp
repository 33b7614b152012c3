/*
 * Evaluates a parabola through its vertex and a second point, and moves along it by elapsed time
 * with x advancing evenly from x0 to x1. The end point is cached at construction and after each
 * reversal. Once the time is up, that end point is returned and the timer stops.
 */
#include "hazards/kv_parabola.h"

#include "tessel/kv_math.h"

#include <algorithm>
#include <cstdint>

KvParabola::KvParabola(int time_, int xA_, int yA_, int xB_, int yB_, int x0_, int x1_)
    : time(time_), xA(xA_), yA(yA_), xB(xB_), yB(yB_), x0(x0_), x1(x1_) {
    ComputeEnd();
}

long double KvParabola::Curve(long double x) const {
    // The square in integers, exactly (64-bit differences, squared where it cannot overflow).
    const int64_t d = static_cast<int64_t>(xB) - xA;
    const long double dd = static_cast<long double>(d) * static_cast<long double>(d);
    // Equal xA and xB leave no curvature to solve for, so the height is the vertex's.
    if (dd == 0) return yA;
    const long double u = x - xA;
    // Example: with vertex (0, 0) and second point (10, 50), the factor is 50 / 100 = 0.5, so x =
    // 4 gives a height of 8.
    return (static_cast<long double>(yB) - yA) / dd * u * u + yA;
}

void KvParabola::ComputeEnd() {
    end = KvPoint(KvRound(static_cast<double>(x1)), KvRound(static_cast<double>(Curve(x1))));
}

void KvParabola::Reverse() {
    std::swap(x0, x1);
    ComputeEnd();
}

KvPoint KvParabola::CurrentPosition() {
    const int64_t elapsed = ElapsedMs();
    if (!IsPaused() && elapsed >= time) {
        Restart();
        Stop();
        return end;
    }
    // An arc of no time has nothing between its ends.
    if (time <= 0) return end;
    // Example: with time 1000, x0 0, x1 200 and 250 ms elapsed, x is 50.
    const long double t = static_cast<long double>(std::clamp<int64_t>(elapsed, 0, time));
    const long double x = t / time * (x1 - x0) + x0;
    return KvPoint(KvRound(static_cast<double>(x)), KvRound(static_cast<double>(Curve(x))));
}
