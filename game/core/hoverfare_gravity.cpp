// Gravity and wind on the application.
#include "core/hoverfare.h"

void Hoverfare::ClearGravity() {}
