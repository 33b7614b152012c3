#pragma once
// SECRET_BONUS: an invisible area that pays a money bonus when the cab flies through it (the cab's
// own collision code pays it and hides the area).

#include "level_objects/game_sprite.h"

class SECRET_BONUS : public GameSprite {
public:
    // Never drawn, whatever the section's Draw says.
    explicit SECRET_BONUS(const KvInifile::SECTION& section);
};
