#pragma once
// SHIELD: a barrier that the cab passes only by ramming it from below fast enough. A hard hit
// breaks through: the cab is set down above the passage object, which goes on, and the shield
// and the objects of its Deactivate list go off. A slower upward hit bounces the cab back down
// and makes the shield wobble. Each entry into play closes the shield again.

#include "common/game_rules.h"
#include "level_objects/activatable_game_sprite.h"
#include "mfc/c_string.h"

class WobbleY;

class SHIELD : public ActivatableGameSprite {
public:
    explicit SHIELD(const KvInifile::SECTION& section);
    ~SHIELD() override;

    void OnCollision(CString otherType, const ISECT_INFO* info) override;
    // Meets the cab rising into it; takes the wobble off once it has died away.
    void Update() override;
    // Closes the shield.
    void OnPlayStart() override;

    bool wobbleAttached = false;
    // The passage a break-through switches on.
    CString Activate;
    // The Ids a break-through switches off.
    CString Deactivate;
    WobbleY* wobble = nullptr; // owned

    // The squared speed (px/s) from which an upward hit breaks through.
    static constexpr long long BreakSpeed2 =
        (long long)game_rules::kShieldBreakSpeed * game_rules::kShieldBreakSpeed;

private:
    // The cab's velocity decides: through, bounce, or nothing when it is not moving up.
    void HitFromBelow();
    // The cab rises into the shield within the kernel's next step.
    bool CabArrivesFromBelow();
    void BreakThrough();
    void Bounce(long long speed2, int vy);
    // Puts the wobble's area over the shield where it is on screen now.
    void PlaceWobble();
};
