// PAUSED (state 5). Filled in with the pause panel.
#include "core/hoverfare.h"

void Hoverfare::PausedInit() {}

void Hoverfare::PausedEnter() {}

bool Hoverfare::PausedOnKey(unsigned key) {
    return false;
}

void Hoverfare::PausedOnButton(const KvButton* button) {}

void Hoverfare::PausedLeave(unsigned next) {}
