#pragma once
// SPACE_GUARD: a solid guard that shadows the cab along one axis while a fare is under way and,
// from the moment a passenger asks to leave the level, circles the cab for the rest of that play
// with an alarm sound. Touching it is touching solid ground.

#include "level_objects/game_sprite.h"

class SPACE_GUARD : public GameSprite {
public:
    explicit SPACE_GUARD(const KvInifile::SECTION& section);
    ~SPACE_GUARD() override;

    // The sound owner plays the alarm loop again when an attacking guard shows.
    void Show() override;
    // The sound owner falls silent.
    void Hide() override;
    void Update() override;
    void OnPlayStart() override;
    void OnPlayStop() override;
    bool HideWhilePaused() override { return true; }

    bool alongY = true;
    int homeX = 0;
    int homeY = 0;
    bool angleSet = false;
    bool radiusReached = false;
    bool attacking = false;
    float angle = 0; // radians

    // The last guard constructed: only it starts and stops the sounds.
    static SPACE_GUARD* soundOwner;

private:
    void Patrol();
    void Orbit();
    void StopSounds();
};
