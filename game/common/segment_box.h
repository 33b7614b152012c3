#pragma once
// Whether a straight flight meets a box: a shot or a fallen star against the room a cab takes.
// Header only, like game_rules.h.

#include <algorithm>
#include <cmath>
#include <utility>

// Whether the segment from (x0, y0) to (x1, y1) touches the closed box [left, right] x [top,
// bottom]: a segment that only grazes an edge or a corner touches it.
inline bool SegmentHitsBox(double x0, double y0, double x1, double y1, double left, double top, double right,
                           double bottom) {
    double lo = 0, hi = 1;
    const double d[2] = {x1 - x0, y1 - y0}, o[2] = {x0, y0}, a[2] = {left, top}, b[2] = {right, bottom};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-9) {
            if (o[axis] < a[axis] || o[axis] > b[axis]) return false;
            continue;
        }
        double t1 = (a[axis] - o[axis]) / d[axis], t2 = (b[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}
