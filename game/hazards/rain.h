#pragma once
// RAIN: the rain of a level whose parameters say Rain: semi-transparent pellets thrown at random
// places of the screen, each streaking down and to the left, and a looping rain sound (a lighter
// one below 20 pellets).

#include "chime/kv_wave.h"
#include "level_objects/game_sprite.h"
#include "lumen/kv_sprite.h"

#include <memory>

class SPRRAIN : public KvSprite {
public:
    SPRRAIN();
    ~SPRRAIN() override;

    // Jumps to a new place on the first step and then every 6 to 16 steps.
    void Step();

    int countdown = 0;
};

class RAIN : public GameSprite {
public:
    explicit RAIN(const KvInifile::SECTION& unnamed);
    ~RAIN() override;

    void Update() override;

    bool soundStarted = false;
    int NumRain = 0;
    std::unique_ptr<SPRRAIN[]> pellets;

    static KvWave& HeavySound();
    static KvWave& LightSound();
    // The most pellets a level gets (the data design's cap); more are cut with a warning.
    static constexpr int kMaxPellets = 300;
};
