// The two arrows of play: UP over the level's door while a passenger wants out, and the callout
// at the destination pad.
#include "app/hoverfare.h"

#include "level_objects/pad.h"
#include "lumen/lumen.h"
#include "win32/rect_functions.h"

#include <algorithm>

void Hoverfare::ShowUpArrow(bool show) {
    if (!m_showArrowsAndCallouts || GetParameter("SpaceLevel", "false").equi("true")) return;
    if (show) {
        m_upIndicator.Show();
        PlaceUpArrow();
    } else {
        m_upIndicator.Hide();
    }
}

void Hoverfare::PlaceUpArrow() {
    // The ends are a bit's top-left: half a bit further right lies the door's middle.
    const int middle = (m_doorBeam.endA.x + m_doorBeam.endB.x) / 2 + m_doorBeam.image.Width() / 2;
    m_upIndicator.SetScreenPosCenter(middle - LUMEN::GetWorldPos().x + 10, 130);
}

void Hoverfare::ShowPadArrow(bool show) {
    if (!m_showArrowsAndCallouts) return;
    if (!show) {
        m_nextPadIndicator.Hide();
        return;
    }
    if (m_nextPadIndicator.IsVisible()) return;
    m_nextPadIndicator.Show();
    m_nextPadIndicator.m_timer.Restart();
    PlacePadArrow();
}

void Hoverfare::PlacePadArrow() {
    if (!m_destinationPad) return;
    const int x = m_destinationPad->ScreenX(), y = m_destinationPad->ScreenY();
    const int middle = x + m_destinationPad->Width() / 2;
    RECT target{middle - 25, y - 25, middle + 25, y + 25};
    InflateRect(&target, 5, 5);
    PlaceCallout(target, &m_nextPadIndicator, RECT{0, 0, 128, 128});
}

void Hoverfare::PlaceCallout(RECT target, KvSprite* sprite, RECT callout) {
    if (!sprite) return;
    const int w = LUMEN::ScrXRes();
    const int h = LUMEN::PlayfieldRect().bottom;
    const bool left = target.left - callout.left < w / 2;
    const bool top = target.top - callout.top < h / 2;
    int frame, x, y;
    if (top) {
        frame = left ? 0 : 1;
        y = target.bottom - callout.top;
    } else {
        frame = left ? 2 : 3;
        y = target.top - callout.bottom;
    }
    x = left ? target.right - callout.left : target.left - callout.right;
    sprite->SetCurrentImage(frame);
    // Lower limit first, then the upper: the callout stays on the screen above the panel.
    x = std::min(std::max(x, -callout.left), w - callout.right);
    y = std::min(std::max(y, -callout.top), h - callout.bottom);
    sprite->SetScreenPos(x, y);
}
