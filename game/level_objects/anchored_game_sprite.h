#pragma once
// AnchoredGameSprite: a level object that rides another one (named by its Anchor key) and takes
// its collision type.

#include "level_objects/game_sprite.h"

class AnchoredGameSprite : public GameSprite {
public:
    explicit AnchoredGameSprite(const KvInifile::SECTION& section);

    // Rides the first level sprite whose Id is the anchor; no start velocity.
    void OnLevelStart() override;

    CString anchor;
};
