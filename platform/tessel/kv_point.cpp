/*
 * Moves a point by a pixel distance along the straight line to a target, working in doubles and
 * rounding each coordinate with KvRound.
 */
#include "tessel/kv_point.h"

#include "tessel/kv_math.h"

#include <cmath>

void KvPoint::MoveTowards(const KvPoint& target, int distance) {
    if (distance <= 0) return;
    const double dx = double(target.x) - x;
    const double dy = double(target.y) - y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0) return;
    if (distance >= length) {
        x = target.x;
        y = target.y;
        return;
    }
    // From (0,0) to (3,4) by 2, f is 0.4, which gives (1,2).
    const double f = distance / length;
    x = KvRound(x + dx * f);
    y = KvRound(y + dy * f);
}
