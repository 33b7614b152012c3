#pragma once
// TeleportEffect: the particles that rain over a passenger's rectangle while he beams in or
// out, opening from the centre to the full width during the effect's duration.

#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"
#include "mfc/c_rect.h"
#include "tessel/kv_tick_count.h"

class TeleportEffect;

class PARTICLE : public KvSprite {
public:
    PARTICLE() : KvSprite(1, true, true) {}
    // Bounces once off the rectangle's bottom, vanishes above its top.
    void DrawToBack() override;

    TeleportEffect* effect = nullptr;
};

class TeleportEffect : public KvTiledOverlay {
public:
    static constexpr int NumParticles = 55;

    TeleportEffect();
    ~TeleportEffect() override;
    TeleportEffect(const TeleportEffect&) = delete;
    TeleportEffect& operator=(const TeleportEffect&) = delete;

    // Makes the particles; the first call of the run loads the shared picture (alpha mask
    // "teleport<n>.bmp"), later calls keep it.
    void Init(int pictureNumber);
    void SetDuration(unsigned ms) { duration = ms; }
    // World rectangle; the particles move with it.
    void SetRect(int left, int top, int right, int bottom);
    void Start();
    void Update();
    void Stop();

    static KvTiledOverlay& SharedPicture();

    PARTICLE* particles = nullptr; // owned
    int next = 0;
    CRect rect{0, 0, 0, 0};
    KvTickCount timer{true};
    unsigned duration = 1000;
    bool active = false;
};
