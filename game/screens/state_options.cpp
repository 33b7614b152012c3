// OPTIONS (state 14): music and sound. Until the screen is built it goes straight back to INTRO.
#include "core/hoverfare.h"

void Hoverfare::OptionsInit() {}

void Hoverfare::OptionsEnter() {
    ChangeState(INTRO);
}

void Hoverfare::OptionsOnButton(const KvButton* button) {
    ChangeState(INTRO);
}

void Hoverfare::OptionsLeave(unsigned next) {}

void Hoverfare::OptionsOnMouseMove(int x, int y, bool leftDown, bool rightDown) {}
