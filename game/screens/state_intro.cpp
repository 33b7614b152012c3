// INTRO (state 0): the title screen. Until the screen is built, Esc ends the program (the
// screen's QUIT button does so later).
#include "core/hoverfare.h"

#include "lumen/lumen.h"

void Hoverfare::IntroInit() {}

void Hoverfare::IntroEnter() {}

void Hoverfare::IntroAnimate() {}

bool Hoverfare::IntroOnKey(unsigned key) {
    if (MenuKey(key)) return true;
    if (key != 27) return false;
    LUMEN::Stop();
    return true;
}

void Hoverfare::IntroOnButton(const KvButton* button) {}

void Hoverfare::IntroLeave(unsigned next) {}
