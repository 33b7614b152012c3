/*
 * Tests a point or rectangle against each rectangle of the region in list order and stops at the
 * first hit, so an empty region meets nothing.
 */
#include "tessel/kv_region.h"

bool KvRegion::Intersects(POINT point) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        const KvRect& r = GetNext(pos);
        if (PtInRect(&r, point)) return true;
    }
    return false;
}

bool KvRegion::Intersects(const RECT& rect) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        const KvRect& r = GetNext(pos);
        RECT overlap;
        if (IntersectRect(&overlap, &r, &rect)) return true;
    }
    return false;
}
