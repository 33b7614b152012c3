// IMPOUNDED (state 15): the police robot tows the cab off the screen; the next entry into play
// takes a life.
#include "app/hoverfare.h"

#include "lumen/lumen.h"

namespace {

// 0 while the robot holds the cab, 1 once both are on their way out.
int towPhase = 0;

// Where the screen point (x, y) lies in the sprite's own coordinates.
POINT OwnPoint(const KvOverlay& sprite, int x, int y) {
    if (sprite.m_inWorld) {
        const POINT world = LUMEN::GetWorldPos();
        x += world.x;
        y += world.y;
    }
    return POINT{x, y};
}

} // namespace

void Hoverfare::ImpoundedEnter() {
    m_resetTaxiPending = true;
    towPhase = 0;
    m_refuelling = false;
}

void Hoverfare::ImpoundedAnimate() {
    // Every frame, so the beam follows the cab.
    m_police.StartTow(m_taxi.WorldXCenter() - 15, m_taxi.WorldYCenter() - 15);
    if (towPhase == 0) {
        if (TimeInState() < 1000) return;
        towPhase = 1;
        const POINT robotTo = OwnPoint(m_police, -100, -100);
        m_police.MoveToV(robotTo.x, robotTo.y, 200);
        const POINT cabTo = OwnPoint(m_taxi, -100, -100);
        m_taxi.MoveToV(cabTo.x, cabTo.y, 200);
        m_taxi.ToggleLandingGear();
        m_impoundedText.SetScreenPos(m_taxi.ScreenX(), m_taxi.ScreenY() - 50);
        m_impoundedText.Show();
        m_impoundedText.SetVelocity(0, -25);
    }
    UpdateLevelSprites();
    if (m_taxi.IsMoving() || m_taxi.GetXVelocity() != 0 || m_taxi.GetYVelocity() != 0) return;
    if (TimeInState() < 2000) return;
    DismissPolice();
    m_taxi.Hide();
    ChangeState(PLAYING);
}
