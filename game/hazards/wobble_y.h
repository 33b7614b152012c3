#pragma once
// WobbleY: the pixel transform that makes a shield wobble after a slow hit. Its columns move up
// and down in a half-sine across the area's width that swings with a period of 360 ms and dies
// away with a time constant of one second; after two seconds it switches itself off.

#include "lumen/kv_transform.h"
#include "tessel/kv_tick_count.h"

class WobbleY : public KvTransform, public KvTickCount {
public:
    explicit WobbleY(const RECT& area);

    // The source pixel for the destination pixel (x, y); always true.
    bool Transform(int x, int y, CPoint& source) override;

    int amplitude = 10;
    bool active = false;
};
