#pragma once
// RADAR: the mini-map in the corner of the playfield (Hoverfare::m_radar).

#include "lumen/kv_sprite.h"

class RADAR : public KvSprite {
public:
    RADAR();
    ~RADAR() override;
};
