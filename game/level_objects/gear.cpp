/*
 * Saves a gear's spin on pause and restores it on resume.
 */
#include "level_objects/gear.h"

GEAR::GEAR(const KvInifile::SECTION& section) : ActivatableGameSprite(section) {}

void GEAR::OnPause() {
    savedSpin = GetAngularVelocity();
    SetAngularVelocity(0);
}

void GEAR::OnResume() {
    SetAngularVelocity(savedSpin);
}
