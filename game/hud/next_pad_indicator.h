#pragma once
// NextPadIndicator: the callout arrow beside the destination pad. Its frame names the diagonal it
// points along (0 up-left, 1 up-right, 2 down-left, 3 down-right), and it bobs 10 px along that
// diagonal once a second.

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class NextPadIndicator : public KvSprite {
public:
    NextPadIndicator();
    ~NextPadIndicator() override;

    // s = UpIndicator::Bob(m_timer): frames 1 and 2 at (x - s, y + s), frames 0 and 3 at
    // (x + s, y + s).
    void SetScreenPos(int x, int y) override;

    // Restarted whenever the arrow is shown.
    KvTickCount m_timer{true};
};
