/*
 * Builds each piece as a sprite clipped to the playfield from construction.
 */
#include "core/piece.h"

PIECE::PIECE() : KvSprite(1, true, true) {
    ClipToPlayfield(true);
}

PIECE::~PIECE() = default;
