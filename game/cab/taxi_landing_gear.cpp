// The landing gear, and the cab's toggle of it.
#include "cab/taxi_landing_gear.h"
#include "common/game_host.h"
#include "common/game_rules.h"
#include "common/game_states.h"
#include "common/saturate_int.h"

#include "passengers/man.h"
#include "cab/taxi.h"
#include "pixkit/kv_z_rotation.h"
#include "tessel/kv_random.h"
#include "tessel/kv_string.h"

#include <cstdint>

namespace {

// The last record OnCollision kept for a moving pad, for the OnSpriteCollision that follows.
KvOverlay::ISECT_INFO& GearRecord() {
    // One record shared by every gear, zeroed at start; OnCollision overwrites it on each
    // moving-pad contact and OnSpriteCollision lands with its copy.
    static KvOverlay::ISECT_INFO record = {};
    return record;
}

} // namespace

TaxiLandingGear::TaxiLandingGear() : KvSprite(0, true, true), image(480) {
    SetType("Taxi");
}

TaxiLandingGear::~TaxiLandingGear() = default;

int& TaxiLandingGear::LastFrameHandedIn() {
    static int frame = 0;
    return frame;
}

void TaxiLandingGear::Init() {
    gearOutSound.Create("Gear Out.ogg");
    gearOutBrokenSound.Create("Gear Out Broken.ogg");
    gearInSound.Create("Gear In.ogg");
    thudSound.Create("Landing Thud.ogg");
    hardThudSound.Create("Landing Thud Hard.ogg");
    // Twenty frames: the ten right-facing gear frames, then the same ten for a cab facing left.
    image.InitMasked("landinggear.png", "landinggear_mask.bmp", 5, 4, 2 * game_rules::kGearFrames);
    image.Optimize();
    // The sprite takes its frames from image, so image is loaded and optimized before this copy,
    // and the sprite is registered only once it has them.
    InitCopy(image, false, false);
    ClipToPlayfield(true);
    RegisterThis();
}

bool TaxiLandingGear::IsRetracted() const {
    // Taken modulo kGearFrames so frame 0 and frame 10 both count as retracted, whichever way the
    // cab faces.
    return GetCurrentImage() % game_rules::kGearFrames == 0;
}

bool TaxiLandingGear::IsExtended() const {
    return GetCurrentImage() % game_rules::kGearFrames == game_rules::kGearFrames - 1;
}

bool TaxiLandingGear::SetCurrentImage(int frame) {
    // The stored frame is the one handed in, before any left-facing offset, so the modulo tests
    // match the right-facing numbering.
    int& last = LastFrameHandedIn();
    // The last step of a retraction.
    if (last % game_rules::kGearFrames == 1 && frame % game_rules::kGearFrames == 0 && g_app)
        g_app->SetGearIndicator(false);
    last = frame;
    // The left-facing set; it turns back only through the next animation.
    if (cab && cab->FacesLeft() && frame < game_rules::kGearFrames) frame += game_rules::kGearFrames;
    return KvSprite::SetCurrentImage(frame);
}

void TaxiLandingGear::Extend() {
    const bool expert = g_app && g_app->GameMode() == 1;
    const int damage = cab ? cab->damage : 0;
    // The jam chance grows by 0.05 per damage point, so damage 4 gives 0.2; in standard mode, or
    // with no damage, the gear always comes all the way out.
    if (expert && damage != 0 && RandomProb() < damage * 0.05) {
        // Jammed half out: never extended.
        gearOutBrokenSound.Play();
        // The range stops at frame 4, so IsExtended, which needs frame 9, stays false and
        // OnCollision retracts rather than lands.
        SetAnimationRange(0, 4);
    } else {
        gearOutSound.Play();
        SetAnimationRange(0, game_rules::kGearFrames - 1);
    }
    StartAnimation(true, false);
}

void TaxiLandingGear::Retract() {
    // A retraction already under way is not restarted; the flag is cleared in OnAnimationEnd.
    if (retracting) return;
    // Runs from the current frame down to 0; from frame 9 the range is 9..0, and a gear jammed at
    // 4 runs 4..0.
    const int n = GetCurrentImage() % game_rules::kGearFrames + 1;
    gearInSound.Play();
    SetAnimationRange(n - 1, 0);
    StartAnimation(true, false);
    retracting = true;
}

void TaxiLandingGear::OnAnimationEnd() {
    retracting = false;
}

void TaxiLandingGear::DrawToBack() {
    if (cab && cab->turning && cab->rotation) {
        // The cab's turn moves with the gear.
        KvZRotation& rotation = *cab->rotation;
        rotation.locked = false;
        // Moves the rotation by the gap between the gear's screen position (7 px lower) and the
        // rotation's corner, summed in 64 bits and clamped to int.
        rotation.Translate(SaturateInt(int64_t(ScreenX()) - rotation.left),
                           SaturateInt(int64_t(ScreenY()) + 7 - rotation.top), false);
    }
    KvSprite::DrawToBack();
}

void TaxiLandingGear::OnCollision(CString otherType, const ISECT_INFO* info) {
    if (!g_app || !cab || !info) return;
    const GameHost& host = *g_app;
    const unsigned state = g_app->CurrentState();
    if (state == CRASHED || state == IMPOUNDED) return;
    // No second touch-down while one is landed or pending, while the gear goes in, or while the
    // cab shakes from a hard landing.
    if (host.Landed() || host.LandingPending() || retracting || cab->m_shaking) return;
    // Bonuses are handled in OnSpriteCollision, which passes them to the cab.
    if (otherType == "Bonus") return;
    const KvString type(otherType);
    if (type.equi("MovingPad")) {
        GearRecord() = *info;
    } else if (type.equi("DeadlySubstance")) {
        cab->Explode();
    } else if (!type.equi("Land") && IsExtended() && info->bl > 0 && info->br > 0 && info->tl == 0 &&
               info->tr == 0) {
        const KvPoint still(0, 0);
        Land(info, &still);
    } else {
        Retract();
    }
}

void TaxiLandingGear::OnSpriteCollision(KvSprite* other) {
    if (!g_app || !cab || !other) return;
    const GameHost& host = *g_app;
    const unsigned state = g_app->CurrentState();
    if (state == CRASHED || state == IMPOUNDED) return;
    const KvString type(other->GetType());
    if (type.equi("MovingPad")) {
        if (host.Landed() || host.LandingPending() || retracting) return;
        const KvOverlay::ISECT_INFO record = GearRecord();
        // Rising means the cab's Y velocity is below the pad's, computed in 64 bits.
        const bool rising = static_cast<int64_t>(cab->GetYVelocity()) - other->GetYVelocity() < 0;
        // Still coming out while rising through the pad from below: not a landing.
        if (IsAnimating() && rising && record.tl == 0 && record.tr == 0) return;
        // Measures the touch-down against the pad's own velocity, so a cab riding with the pad
        // lands softly.
        const KvPoint velocity(other->GetXVelocity(), other->GetYVelocity());
        Land(&record, &velocity);
    } else if (type.equi("Bonus")) {
        cab->OnSpriteCollision(other);
    }
}

void TaxiLandingGear::Land(const ISECT_INFO* info, const KvPoint* surfaceVelocity) {
    if (!g_app || !cab) return;
    // surfaceVelocity must not be null; both callers pass one. The speeds are relative and squared
    // in 64 bits: rx 30 and ry 40 give 2500, under 3969 (no crash) but over 1984, so a hard
    // landing.
    const int64_t rx = static_cast<int64_t>(cab->GetXVelocity()) - surfaceVelocity->x;
    const int64_t ry = static_cast<int64_t>(cab->GetYVelocity()) - surfaceVelocity->y;
    const int64_t squared = rx * rx + ry * ry;
    if (squared >= game_rules::kCrashTouchDown2) {
        cab->Explode();
        return;
    }
    // Sunk too deep.
    if (info->bl >= 10 || info->br >= 10) {
        cab->Explode();
        return;
    }
    // Still moving up relative to the surface: neither a landing nor a crash.
    if (ry < 0) return;
    const bool hard = squared > game_rules::kHardTouchDown2;
    if (hard) {
        cab->HardLandingShake();
        MAN* passenger = g_app->Passenger();
        if (passenger && passenger->aboard) passenger->happy = false;
    }
    // Only flags the landing; the host books it later.
    g_app->SetLandingPending(true);
    (hard ? hardThudSound : thudSound).Play();
}

// --- The cab's toggle --------------------------------------------------------------------------------

void Taxi::ToggleLandingGear() {
    // Presses during the gear's animation are ignored.
    if (gear.IsAnimating()) return;
    gear.Show();
    if (gear.IsRetracted())
        gear.Extend();
    else
        gear.Retract();
    // The lamp goes on for both directions; SetCurrentImage puts it out at the last step of a
    // retraction.
    if (g_app) g_app->SetGearIndicator(true);
}
