#pragma once
// SPARKLE: the pool of sparks that a bump of the cab throws.

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class SPARKLE : public KvSprite, public KvTickCount {
public:
    static constexpr int PoolSize = 10;

    SPARKLE();
    ~SPARKLE() override;

    // Loads the shared picture into the pool, once at start-up.
    static void InitAll();
    // Up to PoolSize sparks flying out around a screen point.
    static void Burst(int x, int y, int count);

    // Restarts the clock, then shows.
    void Show() override;
    // Hides the spark a second after it was shown.
    void DrawToBack() override;

    static SPARKLE* Pool();
    static KvTiledOverlay& Picture();
    // The index of the spark used last.
    static int NextIndex();
};
