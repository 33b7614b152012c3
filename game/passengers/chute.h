#pragma once
// Chute: the parachute of a passenger who bailed out of the exploding cab. It sinks at 50 px/s
// among the level's sprites and hides itself after 20 s of play.

#include "level_objects/game_sprite.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_tick_count.h"

class Chute : public GameSprite, public KvTickCount {
public:
    Chute();
    ~Chute() override;

    // The passenger template's ChuteGroup pictures, 200 ms a frame, looping.
    void InitFromTemplate(KvInifile file);
    void Update() override;
};
