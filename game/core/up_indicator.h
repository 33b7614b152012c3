#pragma once
// UpIndicator: the UP arrow that bobs above the cab while a passenger wants to leave the level.

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class UpIndicator : public KvSprite {
public:
    UpIndicator();
    ~UpIndicator() override;

protected:
    KvTickCount m_timer;
};
