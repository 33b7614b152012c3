#include "screens/locked_cover.h"

#include "screens/fly_in_button.h"

// In front of the buttons and their sprites (depth 480) of the same group.
LockedCover::LockedCover() : KvOverlay(479) {}

LockedCover::~LockedCover() = default;

void LockedCover::DrawToBack() {
    if (!m_target) return;
    const KvOverlay* under = nullptr;
    if (m_target->sprite.IsRegistered() && m_target->sprite.IsVisible())
        under = &m_target->sprite;
    else if (m_target->button.IsRegistered())
        under = &m_target->button;
    if (!under) return;
    SetScreenPos(under->ScreenX(), under->ScreenY());
    KvOverlay::DrawToBack();
}
