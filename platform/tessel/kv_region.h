// KvRegion: a set of disjoint rectangles (a minus b).
#pragma once

#include "engine_headers/list.h"
#include "tessel/kv_rect.h"

class KvRegion : public LIST<KvRect> {
public:
    KvRegion() = default;
    // a minus b, as KvRect::Subtract gives it; with an empty b just a.
    KvRegion(const KvRect& a, const KvRect& b) {
        const LIST<KvRect> parts = KvRect::Subtract(a, b);
        this->AddTail(&parts);
    }
    KvRegion(const KvRegion&) = default;
    KvRegion& operator=(const KvRegion&) = default;
    ~KvRegion() override = default;

    // Whether a point or a rectangle meets any rectangle of the region (Tessel).
    bool Intersects(POINT point) const;
    bool Intersects(const RECT& rect) const;
};
