// TRANSITION (state 12). Filled in with the transition into play.
#include "core/hoverfare.h"

void Hoverfare::TransitionInit() {}

void Hoverfare::TransitionEnter() {}

void Hoverfare::TransitionAnimate() {}

void Hoverfare::TransitionLeave(unsigned next) {}
