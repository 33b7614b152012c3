/*
 * Places the callout arrow by the shared bob offset: always down by it, and sideways by it
 * mirrored for frames 1 and 2.
 */
#include "hud/next_pad_indicator.h"

#include "hud/up_indicator.h"

NextPadIndicator::NextPadIndicator() = default;

NextPadIndicator::~NextPadIndicator() = default;

void NextPadIndicator::SetScreenPos(int x, int y) {
    const int s = UpIndicator::Bob(m_timer);
    const int frame = GetCurrentImage();
    const int dx = frame == 1 || frame == 2 ? -s : s;
    KvSprite::SetScreenPos(x + dx, y + s);
}
