#pragma once
// ScrollingStarFieldBit: one cell of an endlessly scrolling field. It rides a carrier that drifts
// down; once it has left the bottom of the screen it jumps back up above the top.

#include "lumen/kv_sprite.h"

class ScrollingStarFieldBit : public KvManualSprite {
public:
    // How far below the screen's top a bit may go before it wraps, and how far it jumps up.
    static constexpr int WrapBelowY = 600;
    static constexpr int WrapJump = 660;

    ScrollingStarFieldBit();
    ~ScrollingStarFieldBit() override;

    void DrawToBack() override;
};
