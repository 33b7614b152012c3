// CRASHED (state 6); its Redraw serves IMPOUNDED too. Filled in with the crash.
#include "core/hoverfare.h"

void Hoverfare::CrashedEnter() {}

void Hoverfare::CrashedAnimate() {}

void Hoverfare::CrashedRedraw() {}
