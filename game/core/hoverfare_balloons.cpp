// Bonus balloons on the application.
#include "core/hoverfare.h"

void Hoverfare::LaunchBalloon() {
    // Counted, so the level's limit on launches holds; the balloon pool itself is not built yet.
    ++m_balloonsLaunched;
}

void Hoverfare::UpdateBalloons() {}
