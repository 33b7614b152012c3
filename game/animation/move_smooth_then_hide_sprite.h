#pragma once
// MoveSmoothThenHideSprite: slides along its path and hides itself when it arrives (the bonus
// star burst).

#include "animation/move_smooth_sprite.h"

class MoveSmoothThenHideSprite : public MoveSmoothSprite {
public:
    MoveSmoothThenHideSprite();
    ~MoveSmoothThenHideSprite() override;

    void OnMoveEnd() override;
};
