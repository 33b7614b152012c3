// NEXT_MISSION (state 10): the mission text of the next planet. Until the screen is built it
// leads back to INTRO at its first frame.
#include "core/hoverfare.h"

void Hoverfare::NextMissionInit() {}

void Hoverfare::NextMissionEnter() {}

void Hoverfare::NextMissionAnimate() {
    ChangeState(INTRO);
}

void Hoverfare::NextMissionOnButton(const KvButton* button) {}

void Hoverfare::NextMissionLeave(unsigned next) {}
