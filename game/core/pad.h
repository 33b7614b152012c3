#pragma once
// PAD: a numbered landing pad.

#include "core/game_sprite.h"

class PAD : public GameSprite {
public:
    PAD();
    ~PAD() override;
};
