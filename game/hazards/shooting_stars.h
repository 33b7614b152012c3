#pragma once
// SHOOTING_STARS: a generator that drops waves of falling stars from above the top of the world.
// A star that touches land, a pad or the cab bursts into four pieces of debris that fly apart,
// fall under the level's gravity and vanish after four seconds. The generator's own picture is
// the stars' picture; the generator itself is never drawn.
//
// Star: one falling star (type "ShootingStar"), kept in a pool shared by every generator.
// Debris: one piece of a burst star.

#include "chime/kv_wave.h"
#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"
#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

#include <vector>

class SHOOTING_STARS;

class Star : public GameSprite {
public:
    Star();
    ~Star() override;

    void Init(SHOOTING_STARS* owner);
    // Any contact the kernel reports (or the cab passes on): a star that has entered the world
    // bursts.
    void OnCollision(CString otherType, const ISECT_INFO* info) override;

    bool hiddenByPause = false;
};

class Debris : public KvSprite, public KvTickCount {
public:
    Debris();
    ~Debris() override;

    void DrawToBack() override;

    // Every piece still flying, oldest first.
    static const std::vector<Debris*>& Live();
    static int LiveCount() { return static_cast<int>(Live().size()); }
};

class SHOOTING_STARS : public GameSprite {
public:
    explicit SHOOTING_STARS(KvInifile::SECTION section);
    ~SHOOTING_STARS() override;

    void Show() override;
    void Hide() override;
    void Update() override;
    void OnPause() override;
    void OnResume() override;
    void OnPlayStart() override;

    // The class-wide settings, as the last generator built read them.
    struct Settings {
        int WaveTime = 0;
        int MinStars = 0;
        int MaxStars = 0;
        int MinX = 0;
        int MaxX = 0;
        int VelYMin = 0;
        int VelYMax = 0;
        int VelXMin = 0;
        int VelXMax = 0;
    };
    static Settings& Values();
    // Every star of every generator.
    static LIST<Star*>& Stars();
    static KvTickCount& WaveTimer();
    // Pieces 1 to 4 of a burst star.
    static KvTiledOverlay& DebrisPicture(int i);
    static KvWave& ExplosionSound(int i);

    // More stars than this are not made in one wave (level data asking for more is cut, with a
    // warning), and the pool never holds more than kMaxPool.
    static constexpr int kMaxWave = 100;
    static constexpr int kMaxPool = 1000;
};
