#pragma once
// PIECE: a level object placed from a section that names a piece template; the base of the
// passengers and of the special pieces.

#include "lumen/kv_sprite.h"

class PIECE : public KvSprite {
public:
    PIECE();
    ~PIECE() override;
};
