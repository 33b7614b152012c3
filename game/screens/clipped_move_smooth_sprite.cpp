/*
 * Keeps the clip rectangle riding with the sprite. The offset is measured from the old position,
 * so the base class's move must come last.
 */
#include "screens/clipped_move_smooth_sprite.h"

ClippedMoveSmoothSprite::ClippedMoveSmoothSprite() = default;

ClippedMoveSmoothSprite::~ClippedMoveSmoothSprite() = default;

void ClippedMoveSmoothSprite::SetScreenPos(int x, int y) {
    clipRect.OffsetRect(x - ScreenX(), y - ScreenY());
    ClearClipRects();
    AddClipRect(clipRect);
    MoveSmoothSprite::SetScreenPos(x, y);
}
