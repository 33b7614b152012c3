#pragma once
// BonusBalloon: a bonus item carried by a balloon; the pool lives across levels.

#include "lumen/kv_sprite.h"

class BonusBalloon : public KvSprite {
public:
    BonusBalloon();
    ~BonusBalloon() override;
};
