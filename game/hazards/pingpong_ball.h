#pragma once
// PINGPONG_BALL: a deadly ball that bounces for ever between Bounce1 and Bounce2 along six
// parabolic arcs, rising beyond each bounce point to a turning apex and coming back.

#include "chime/kv_wave.h"
#include "level_objects/game_sprite.h"
#include "hazards/kv_parabola.h"

class PINGPONG_BALL : public GameSprite {
public:
    explicit PINGPONG_BALL(const KvInifile::SECTION& section);
    ~PINGPONG_BALL() override;

    // Starts the next arc whenever none runs, then draws.
    void DrawToBack() override;
    void OnLevelStart() override;
    bool HideWhilePaused() override { return true; }

    KvParabola* arcs[6] = {};
    int next = 0;

    static KvWave& BounceSound();
};
