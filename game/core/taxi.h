#pragma once
// Taxi: the player's cab, one object for the whole run (Hoverfare::m_taxi).

#include "lumen/kv_sprite.h"

class Taxi : public KvSprite {
public:
    // The landing gear: a sprite of its own below the cab, typed "Taxi" like the cab.
    class LandingGear : public KvSprite {
    public:
        LandingGear();
    };

    Taxi();
    ~Taxi() override;

    // Pictures, parts and sounds, once at start-up.
    void Init();
    // At every level load.
    void PrepareLevel();
    // Turbo jets on the levels that ask for them.
    void SetTurbo(bool on);

    LandingGear gear;
};
