/*
 * Builds every level-object base as a sprite clipped to the playfield.
 */
#include "core/game_sprite.h"

GameSprite::GameSprite() : KvSprite(1, true, true) {
    ClipToPlayfield(true);
}

GameSprite::~GameSprite() = default;
