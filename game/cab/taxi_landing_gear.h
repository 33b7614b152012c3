#pragma once
// TaxiLandingGear (Taxi::LandingGear): the cab's landing gear, a sprite of its own drawn below the
// cab and typed "Taxi" like it. Frames 0..9 run from retracted to extended for a cab facing right,
// 10..19 the same facing left. It reports touch-downs to the play step and turns with the cab.

#include "chime/kv_wave.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"
#include "tessel/kv_point.h"

class Taxi;

class TaxiLandingGear : public KvSprite {
public:
    TaxiLandingGear();
    ~TaxiLandingGear() override;

    // Sounds and pictures, from Taxi::Init.
    void Init();
    bool IsRetracted() const;
    bool IsExtended() const;
    // Out, or (in EXPERT with damage) jammed half out.
    void Extend();
    void Retract();
    // A touch-down on a surface moving at surfaceVelocity: soft, hard or fatal.
    void Land(const ISECT_INFO* info, const KvPoint* surfaceVelocity);

    void DrawToBack() override;
    // Chooses the frame set by the cab's facing; the last step of a retraction puts the panel's
    // gear indicator out.
    bool SetCurrentImage(int frame) override;
    void OnAnimationEnd() override;
    void OnSpriteCollision(KvSprite* other) override;
    void OnCollision(CString otherType, const ISECT_INFO* info) override;

    // The last frame handed to SetCurrentImage (shared by every gear).
    static int& LastFrameHandedIn();

    Taxi* cab = nullptr; // the owner
    bool retracting = false;
    KvTiledOverlay image;
    KvWave thudSound;
    KvWave hardThudSound;
    KvWave gearOutSound;
    KvWave gearOutBrokenSound;
    KvWave gearInSound;
};
