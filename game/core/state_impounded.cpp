// IMPOUNDED (state 15): the police robot tows the cab away. Filled in with the robot.
#include "core/hoverfare.h"

void Hoverfare::ImpoundedEnter() {}

void Hoverfare::ImpoundedAnimate() {}
