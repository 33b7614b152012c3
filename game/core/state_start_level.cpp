// START_LEVEL (state 11): loads the level. Filled in with the level start.
#include "core/hoverfare.h"

void Hoverfare::StartLevelInit() {}

void Hoverfare::StartLevelEnter() {}

void Hoverfare::StartLevelOnButton(const KvButton* button) {}

void Hoverfare::StartLevelLeave(unsigned next) {}
