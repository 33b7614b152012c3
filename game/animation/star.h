#pragma once
// STAR: the star burst of the intermission screen. A pool of stars spirals out of an emitter
// rectangle, each faster and on a later frame the further it has flown.

#include "lumen/kv_sprite.h"

class STAR : public KvManualSprite {
public:
    static constexpr int PoolSize = 300;

    STAR();

    static void InitAll();
    static void SetFieldOrigin(int left, int top);
    static void SetFieldSize(int width, int height);
    static void SetSpin(double radiansPerFrame);
    static void SetEmitProbability(double probability);
    // Once per frame: perhaps one more star from the centre.
    static void Emit();
    static void ResetAll();

    void DrawToBack() override;

    static STAR* Pool();
    static KvTiledOverlay& Picture();
    static int NextIndex();
    static int CentreX();
    static int CentreY();

    double heading = 0;
};
