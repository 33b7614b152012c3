// PLAYING (state 4): the play step. Filled in with the play loop.
#include "core/hoverfare.h"

void Hoverfare::PlayingInit() {}

void Hoverfare::PlayingUninit() {}

void Hoverfare::PlayingEnter() {}

void Hoverfare::PlayingAnimate() {}

void Hoverfare::PlayingRedraw() {}

bool Hoverfare::PlayingOnKey(unsigned key) {
    return false;
}

void Hoverfare::PlayingLeave(unsigned next) {}
