#pragma once
// KvHideSprite: a sprite that hides itself a fixed time after it was shown.

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class KvHideSprite : public KvSprite {
public:
    explicit KvHideSprite(unsigned delayMs);
    ~KvHideSprite() override;

    // Draws; hides once the delay has passed (the time stands still while the game is paused).
    void DrawToBack() override;
    // Shows and starts the delay afresh.
    void Show() override;

    unsigned Delay() const { return m_delay; }

protected:
    KvTickCount m_timer;
    unsigned m_delay;
};
