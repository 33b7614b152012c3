#pragma once
// GEAR: the wheel that turns while an anchor pad moves; it stands still through a pause.

#include "level_objects/activatable_game_sprite.h"

class GEAR : public ActivatableGameSprite {
public:
    explicit GEAR(const KvInifile::SECTION& section);

    void OnPause() override;
    void OnResume() override;

    int savedSpin = 0;
};
