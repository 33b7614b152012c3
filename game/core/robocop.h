#pragma once
// Robocop: the police robot that tows an idle cab (Hoverfare::m_police).

#include "lumen/kv_sprite.h"

class Robocop : public KvSprite {
public:
    Robocop();
    ~Robocop() override;

    // Pictures and sounds, once at start-up.
    void Init();
};
