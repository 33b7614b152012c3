// INSTRUCTIONS (state 1): the quick-start guide. Until the screen is built it leads back to
// INTRO at its first frame.
#include "core/hoverfare.h"

void Hoverfare::InstructionsInit() {}

void Hoverfare::InstructionsEnter() {}

void Hoverfare::InstructionsAnimate() {
    ChangeState(INTRO);
}

bool Hoverfare::InstructionsOnKey(unsigned key) {
    return MenuKey(key);
}

void Hoverfare::InstructionsOnLButtonDown(unsigned flags) {}

void Hoverfare::InstructionsOnLButtonUp(unsigned flags) {}

void Hoverfare::InstructionsOnButton(const KvButton* button) {}

void Hoverfare::InstructionsLeave(unsigned next) {}

void Hoverfare::InstructionsOnMouseMove(int x, int y, bool leftDown, bool rightDown) {}
