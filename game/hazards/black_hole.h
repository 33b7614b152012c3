#pragma once
// BLACK_HOLE: a picture that adds a gravity well at its own centre when the level starts, so that
// the cab and everything else that falls is pulled towards it. It stands still.

#include "level_objects/game_sprite.h"

class BLACK_HOLE : public GameSprite {
public:
    explicit BLACK_HOLE(const KvInifile::SECTION& section);

    // Adds the well; no start velocity.
    void OnLevelStart() override;

    // The well's strength before the level's scaling.
    unsigned Gravity = 0;
};
