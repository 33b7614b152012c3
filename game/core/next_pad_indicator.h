#pragma once
// NextPadIndicator: the arrow that points from the cab towards the pad it should fly to.

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class NextPadIndicator : public KvSprite {
public:
    NextPadIndicator();
    ~NextPadIndicator() override;

protected:
    KvTickCount m_timer;
};
