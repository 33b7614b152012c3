// PIXEL_OP: the base of rectangular pixel effects the kernel applies while drawing.
#pragma once

#include "tessel/kv_region.h"
#include "mfc/c_rect.h"
#include "tessel/kv_event.h"
#include "tessel/kv_rect.h"

template <class T> class PIXEL_OP : public KvEvent, public KvRect {
public:
    explicit PIXEL_OP(const RECT& area) : KvRect(area), region(*this, KvRect()) {}
    ~PIXEL_OP() override = default;

    // The part still to be treated becomes the whole area again.
    virtual void ResetRegion() {
        region = KvRegion(*this, KvRect());
        changed = false;
    }
    virtual void SetLocked(bool lock) {
        locked = lock;
        moved = false;
    }
    // Moves the area; a locked operation moves once until SetLocked is called again.
    virtual void Translate(int dx, int dy, bool quiet) {
        if (dx == 0 && dy == 0) return;
        if (locked && moved) return;
        OffsetRect(dx, dy);
        moved = true;
        changed = true;
        if (!quiet) Broadcast(0);
    }
    // May hand out a column of (bottom - top) precomputed values for rows top..bottom-1.
    virtual bool GetValue(int column, int top, int bottom, const T** outColumn, CPoint* outOffset) {
        if (outColumn) *outColumn = nullptr;
        return false;
    }

    KvRegion region;
    KvRegion region2;
    bool changed = false;
    bool locked = false;
    bool moved = false;
};
