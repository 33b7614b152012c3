// KvPoint: CPoint that can move towards a target.
#pragma once

#include "mfc/c_rect.h"

class KvPoint : public CPoint {
public:
    constexpr KvPoint() = default;
    constexpr KvPoint(LONG x_, LONG y_) : CPoint(x_, y_) {}
    constexpr KvPoint(const POINT& p) : CPoint(p) {}
    constexpr KvPoint(const KvPoint& other) = default;
    KvPoint& operator=(const KvPoint& other) = default;

    // Moves distance px along the line to target, rounded to whole pixels; stops exactly on
    // the target and never overshoots. Distance <= 0 or equal points: unchanged.
    void MoveTowards(const KvPoint& target, int distance);
};
