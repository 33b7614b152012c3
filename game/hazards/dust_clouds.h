#pragma once
// DUST_CLOUDS: a field of drifting dust clouds that copy the object's picture. Every cloud is
// pushed about by the level's gravity and wind, less its own share of drag; a cloud that drifts
// out of the world comes back in from above at a random place. The object itself is never shown.

#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"
#include "lumen/kv_sprite.h"
#include "mfc/c_rect.h"

class Cloud : public KvSprite {
public:
    Cloud();
    ~Cloud() override;

    // Per cent of the force it does not feel, 0 to 90.
    int drag = 0;
};

class DUST_CLOUDS : public GameSprite {
public:
    explicit DUST_CLOUDS(KvInifile::SECTION section);
    ~DUST_CLOUDS() override;

    void Update() override;

    // This object's clouds (each field moves only its own).
    LIST<Cloud*> clouds;
    // The world grown by a cloud's size: a cloud whose corner leaves it comes back.
    CRect bound;
    // The world when the field was made.
    CRect world;

    static constexpr int kMaxClouds = 1000;
};
