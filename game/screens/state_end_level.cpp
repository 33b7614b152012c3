// END_LEVEL (state 9): the tally of a level. Until the screen is built it leads back to INTRO at
// its first frame.
#include "core/hoverfare.h"

void Hoverfare::EndLevelInit() {}

void Hoverfare::EndLevelEnter() {}

void Hoverfare::EndLevelAnimate() {
    ChangeState(INTRO);
}

void Hoverfare::EndLevelOnButton(const KvButton* button) {}

void Hoverfare::EndLevelLeave(unsigned next) {}
