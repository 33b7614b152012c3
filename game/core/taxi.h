#pragma once
// Taxi: the player's cab, one object for the whole run (Hoverfare::m_taxi).

#include "lumen/kv_sprite.h"

class Taxi : public KvSprite {
public:
    Taxi();
    ~Taxi() override;

    // Pictures, parts and sounds, once at start-up.
    void Init();
};
