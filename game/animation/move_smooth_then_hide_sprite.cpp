/*
 * Hides the sprite when its move along the path reports its end.
 */
#include "animation/move_smooth_then_hide_sprite.h"

MoveSmoothThenHideSprite::MoveSmoothThenHideSprite() = default;

MoveSmoothThenHideSprite::~MoveSmoothThenHideSprite() = default;

void MoveSmoothThenHideSprite::OnMoveEnd() {
    Hide();
}
