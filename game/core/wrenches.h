#pragma once
// Wrenches: the damage display, shown for a while after the cab was hurt.

#include "core/kv_hide_sprite.h"

class Wrenches : public KvHideSprite {
public:
    Wrenches();
    ~Wrenches() override;
};
