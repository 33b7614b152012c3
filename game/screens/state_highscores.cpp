// HIGHSCORES (state 13). Until the screen is built any key or button leads back to INTRO.
#include "core/hoverfare.h"

void Hoverfare::HighscoresInit() {}

void Hoverfare::HighscoresEnter() {}

bool Hoverfare::HighscoresOnKey(unsigned key) {
    ChangeState(INTRO);
    return true;
}

void Hoverfare::HighscoresOnButton(const KvButton* button) {
    ChangeState(INTRO);
}

void Hoverfare::HighscoresLeave(unsigned next) {}
