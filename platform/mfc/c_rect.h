// CPoint, CSize and CRect: the Windows structures with MFC's helpers.
#pragma once

#include "win32/rect_functions.h"

#include <cstdint>

// Derives from POINT and adds no members, so a CPoint goes wherever a POINT is taken.
class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(LONG x_, LONG y_) : POINT{x_, y_} {}
    constexpr CPoint(const POINT& p) : POINT{p.x, p.y} {}

    void Offset(LONG dx, LONG dy) {
        x += dx;
        y += dy;
    }
    CPoint& operator+=(const POINT& p) {
        x += p.x;
        y += p.y;
        return *this;
    }
    CPoint& operator-=(const POINT& p) {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    // The right-hand operand may be any POINT; the left one must be a CPoint.
    friend constexpr CPoint operator+(const CPoint& a, const POINT& b) {
        return CPoint(a.x + b.x, a.y + b.y);
    }
    friend constexpr CPoint operator-(const CPoint& a, const POINT& b) {
        return CPoint(a.x - b.x, a.y - b.y);
    }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
    friend constexpr bool operator==(const CPoint& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(const CPoint& a, const POINT& b) { return !(a == b); }
};

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(LONG cx_, LONG cy_) : SIZE{cx_, cy_} {}
    constexpr CSize(const SIZE& s) : SIZE{s.cx, s.cy} {}
    friend constexpr bool operator==(const CSize& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend constexpr bool operator!=(const CSize& a, const SIZE& b) { return !(a == b); }
};

// Like CPoint, this is a RECT underneath, passed straight to the win32 rectangle functions.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT{r.left, r.top, r.right, r.bottom} {}
    constexpr CRect(const POINT& topLeft, const SIZE& size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    // Sizes and centres are computed in 64 bits: world limits span the whole LONG range.
    int Width() const { return Clamp(int64_t(right) - left); }
    // For example, top = INT32_MIN and bottom = INT32_MAX differ by 4294967295, which Clamp turns
    // into INT32_MAX instead of a wrapped negative height.
    int Height() const { return Clamp(int64_t(bottom) - top); }
    CSize Size() const { return CSize(Width(), Height()); }
    // These forward to the functions of rect_functions.h, which define emptiness, containment and
    // the moves.
    bool IsRectEmpty() const { return ::IsRectEmpty(this) != FALSE; }
    bool PtInRect(const POINT& p) const { return ::PtInRect(this, p) != FALSE; }
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(const POINT& p) { ::OffsetRect(this, p.x, p.y); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    // This becomes a ∩ b; false (and empty) when they do not meet.
    bool IntersectRect(const RECT& a, const RECT& b) { return ::IntersectRect(this, &a, &b) != FALSE; }
    bool UnionRect(const RECT& a, const RECT& b) { return ::UnionRect(this, &a, &b) != FALSE; }
    CPoint CenterPoint() const {
        // The sums are made in 64 bits before halving, so left = right = 2000000000 gives
        // 2000000000 without overflowing; division truncates toward zero, so left -3 and right 0
        // give -1.
        return CPoint(static_cast<LONG>((int64_t(left) + right) / 2),
                      static_cast<LONG>((int64_t(top) + bottom) / 2));
    }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }

    // Equality goes through EqualRect, so a CRect compares against any RECT.
    friend bool operator==(const CRect& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }
    friend bool operator!=(const CRect& a, const RECT& b) { return !(a == b); }

private:
    static int Clamp(int64_t v) {
        // Saturates to the int range, so any 64-bit difference comes back as the nearest
        // representable int.
        return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
    }
};
