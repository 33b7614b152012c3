#pragma once
// MoveSmoothSprite: a sprite with its own eased straight-line path; the kernel moves it along
// whatever trajectory is set.

#include "lumen/kv_sprite.h"
#include "pixkit/kv_straight_line_smooth.h"

class MoveSmoothSprite : public KvManualSprite {
public:
    MoveSmoothSprite();
    ~MoveSmoothSprite() override;

    KvStraightLineSmooth path;
};
