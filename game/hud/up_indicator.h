#pragma once
// UpIndicator: the UP arrow over the level's door while a passenger wants to leave the level. It
// bobs 10 px up and down once a second around wherever it is placed.

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class UpIndicator : public KvSprite {
public:
    UpIndicator();
    ~UpIndicator() override;

    // Places it at (x, y + Bob(m_timer)).
    void SetScreenPos(int x, int y) override;

    // The bob offset, -10 .. 10, after the timer's elapsed time (one swing per second; the time
    // stands still while the timer is paused).
    static int Bob(const KvTickCount& timer);

    KvTickCount m_timer{true};
};
