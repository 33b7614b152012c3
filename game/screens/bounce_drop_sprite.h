#pragma once
// BounceDropSprite: a sprite with a drop-and-bounce path of its own (the intro's title).

#include "lumen/kv_sprite.h"
#include "pixkit/kv_bounce_drop.h"

class BounceDropSprite : public KvManualSprite {
public:
    BounceDropSprite();
    ~BounceDropSprite() override;

    KvBounceDrop drop;
};
