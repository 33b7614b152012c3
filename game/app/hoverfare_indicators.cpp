// Arrows, indicators and on-screen texts on the application.
#include "app/hoverfare.h"

#include <cmath>

void Hoverfare::BurstBonusStars(int x, int y) {
    for (int k = 0; k < 8; ++k) {
        MoveSmoothThenHideSprite& star = m_bonusStars[k];
        star.Show();
        star.SetScreenPos(x, y);
        // A compass rose of 60 px, every 45 degrees from +x.
        const int tx = static_cast<int>(x + 60 * std::cos(k * 0.7853982));
        const int ty = static_cast<int>(y + 60 * std::sin(k * 0.7853982));
        star.path.SetParams(KvPoint(star.ScreenX(), star.ScreenY()), KvPoint(tx, ty), 750);
        star.SetTrajectory(&star.path);
        star.path.StartMoving(0);
    }
}
