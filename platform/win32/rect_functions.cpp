/*
 * Implements the rectangle helpers. A rectangle is empty when right <= left or bottom <= top. Sums
 * are formed in 64 bits and clamped by Saturate. A null pointer answers FALSE, except in
 * IsRectEmpty, which reports a null rectangle as empty.
 */
#include "win32/rect_functions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

LONG Saturate(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<LONG>::min();
    constexpr int64_t hi = std::numeric_limits<LONG>::max();
    // A right at the LONG maximum offset by +10 stays at the maximum instead of wrapping negative.
    return static_cast<LONG>(std::clamp(v, lo, hi));
}

bool Empty(const RECT& r) {
    // A zero-width {5, 0, 5, 10} counts as empty, as does any inverted rectangle.
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* rect) {
    return !rect || Empty(*rect) ? TRUE : FALSE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left = Saturate(int64_t(rect->left) + dx);
    rect->right = Saturate(int64_t(rect->right) + dx);
    rect->top = Saturate(int64_t(rect->top) + dy);
    rect->bottom = Saturate(int64_t(rect->bottom) + dy);
    return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    // Shrinking past zero size leaves an inverted rectangle, which Empty then treats as empty.
    rect->left = Saturate(int64_t(rect->left) - dx);
    rect->right = Saturate(int64_t(rect->right) + dx);
    rect->top = Saturate(int64_t(rect->top) - dy);
    rect->bottom = Saturate(int64_t(rect->bottom) + dy);
    return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out) return FALSE;
    if (!a || !b) {
        SetRectEmpty(out);
        return FALSE;
    }
    // {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Edges that only touch, such as {0,0,5,5} and
    // {5,0,10,5}, give an empty result and FALSE.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (Empty(r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out) return FALSE;
    const bool aEmpty = !a || Empty(*a);
    const bool bEmpty = !b || Empty(*b);
    if (aEmpty && bEmpty) {
        SetRectEmpty(out);
        return FALSE;
    }
    // When only one input is empty, the other is copied unchanged.
    if (aEmpty) {
        *out = *b;
        return TRUE;
    }
    if (bEmpty) {
        *out = *a;
        return TRUE;
    }
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT p) {
    if (!rect) return FALSE;
    // Right and bottom are excluded: the point (10, 0) is outside {0,0,10,10}.
    return p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}
