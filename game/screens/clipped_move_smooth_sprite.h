#pragma once
// ClippedMoveSmoothSprite: a sliding sprite drawn only inside a clip rectangle that moves with it
// (the owner sets the rectangle before the first move).

#include "animation/move_smooth_sprite.h"
#include "mfc/c_rect.h"

class ClippedMoveSmoothSprite : public MoveSmoothSprite {
public:
    ClippedMoveSmoothSprite();
    ~ClippedMoveSmoothSprite() override;

    // Moves the clip rectangle by the same step and makes it the sprite's only one.
    void SetScreenPos(int x, int y) override;

    CRect clipRect;
};
