#pragma once
// MINE_TRIGGER: an invisible tripwire. While the cab touches it, a deadly energy beam crackles
// between the two mine pieces that its Activate names; when the cab leaves it, the beam goes out.
// All mine triggers of a level share one beam; one trigger at a time owns it.

#include "level_objects/game_sprite.h"
#include "mfc/c_string.h"

class EnergyBeam;

class MINE_TRIGGER : public GameSprite {
public:
    explicit MINE_TRIGGER(const KvInifile::SECTION& section);
    ~MINE_TRIGGER() override;

    // Runs the beam while this trigger owns it; draws nothing.
    void DrawToBack() override;
    // The cab touches the tripwire: the beam between this trigger's mines.
    void OnCollision(CString otherType, const ISECT_INFO* info) override;

    // The Ids of the two mine pieces, separated by a comma.
    CString Activate;

    // Made by the first trigger of a level, deleted by the last.
    static EnergyBeam* beam;
    // The trigger whose contact lit the beam; null when none.
    static MINE_TRIGGER* current;
    static int InstanceCount();

private:
    // The cab or its landing gear still touches the tripwire.
    bool CabTouches();
    KvString where;
};
