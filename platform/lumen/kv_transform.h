// KvTransform: a pixel effect that moves pixels. The back-end asks it, for each destination
// pixel of its area, which source pixel to show there.
#pragma once

#include "tessel/pixel_op.h"
#include "mfc/c_rect.h"

class KvTransform : public virtual PIXEL_OP<CPoint> {
public:
    // Every derived class names the area for the virtual base too.
    explicit KvTransform(const RECT& area) : PIXEL_OP<CPoint>(area) {}
    ~KvTransform() override = default;

    // Called before and after each drawing pass. During a pass the area lies in the
    // coordinates of the back-end's scratch surface (see Transform).
    virtual void OnPassBegin() {}
    virtual void OnPassEnd() {}
    virtual bool Affects(int x, int y, int reserved) { return false; }
    // For the destination pixel (x, y), the source pixel to show; false: nothing is shown.
    virtual bool Transform(int x, int y, CPoint& source) = 0;
};
