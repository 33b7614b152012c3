#pragma once
// SPARKLE: the pool of sparks that a bump of the cab throws.

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class SPARKLE : public KvSprite, public KvTickCount {
public:
    SPARKLE();
    ~SPARKLE() override;

    // Loads the shared picture into the pool, once at start-up.
    static void InitAll();
};
