/*
 * Flips between on and off phases at each draw once the phase's time has passed; the base class
 * draws, and may hide the display, only during on phases.
 */
#include "hud/wrenches.h"

Wrenches::Wrenches() : KvHideSprite(5000) {}

Wrenches::~Wrenches() = default;

void Wrenches::DrawToBack() {
    if (m_blinkTimer.IsDue(m_blinkOn ? OnMs : OffMs)) m_blinkOn = !m_blinkOn;
    if (m_blinkOn) KvHideSprite::DrawToBack();
}

void Wrenches::Show() {
    KvHideSprite::Show();
    m_blinkOn = true;
    m_blinkTimer.Restart();
}
