#pragma once
// TENTACLE: a monster's arm, deadly in every part, that strikes every Pause ms by playing its
// multi-part animation once. The tentacles of a level also shake the screen with a roar at the
// start of play and every 20 seconds after (once for all of them).

#include "chime/kv_wave.h"
#include "hazards/multi_anim_game_sprite.h"
#include "tessel/kv_tick_count.h"

class TENTACLE : public MultiAnimGameSprite, public KvTickCount {
public:
    explicit TENTACLE(const KvInifile::SECTION& section);
    ~TENTACLE() override;

    void Update() override;
    void OnLevelStart() override;
    void OnSequenceEnd() override;

    KvWave attackSound;
    int Sound = 0;
    int Pause = 0;

    // The shared roar and shake timer (tests).
    static KvWave& MonsterSound();
    static KvTickCount& ShakeTimer();
};
