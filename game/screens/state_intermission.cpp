// INTERMISSION (state 7): the cockpit before a planet's first level. Until the screen is built it
// leads back to INTRO at its first frame.
#include "core/hoverfare.h"

void Hoverfare::IntermissionInit() {}

void Hoverfare::IntermissionUninit() {}

void Hoverfare::IntermissionEnter() {}

void Hoverfare::IntermissionAnimate() {
    ChangeState(INTRO);
}

bool Hoverfare::IntermissionOnKey(unsigned key) {
    return false;
}

void Hoverfare::IntermissionOnLButtonDown(unsigned flags) {}

void Hoverfare::IntermissionLeave(unsigned next) {}
