#pragma once
// GameSprite: the base of every level object that the factory builds from a section's Type.

#include "lumen/kv_sprite.h"

class GameSprite : public KvSprite {
public:
    GameSprite();
    ~GameSprite() override;
};
