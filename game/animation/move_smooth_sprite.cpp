/*
 * Only constructs the manual sprite base; the public path member keeps its default state.
 */
#include "animation/move_smooth_sprite.h"

MoveSmoothSprite::MoveSmoothSprite() : KvManualSprite(1, true) {}

MoveSmoothSprite::~MoveSmoothSprite() = default;
