// GAME_OVER (state 8). Until the screen is built it leads back to INTRO at its first frame.
#include "core/hoverfare.h"

void Hoverfare::GameOverInit() {}

void Hoverfare::GameOverEnter() {}

void Hoverfare::GameOverAnimate() {
    ChangeState(INTRO);
}

bool Hoverfare::GameOverOnKey(unsigned key) {
    return false;
}

void Hoverfare::GameOverLeave(unsigned next) {}
