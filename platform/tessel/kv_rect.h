// KvRect: CRect with subtraction and parsing from level data.
#pragma once

#include "engine_headers/list.h"
#include "mfc/c_rect.h"

class KvRect : public CRect {
public:
    constexpr KvRect() = default;
    constexpr KvRect(LONG l, LONG t, LONG r, LONG b) : CRect(l, t, r, b) {}
    constexpr KvRect(const RECT& r) : CRect(r) {}

    // a minus b as at most four disjoint rectangles: the band above b, the part left of b,
    // the part right of b, the band below b, in that order; a alone when b misses a.
    static LIST<KvRect> Subtract(const RECT& a, const RECT& b);
    // "left,top,right,bottom": four decimal ints, blanks allowed; anything else is empty.
    static KvRect FromString(const char* text);
};
