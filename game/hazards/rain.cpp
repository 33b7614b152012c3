/*
 * Draws rain as NumRain pellet sprites made from one translucent pellet picture. On each Update
 * every pellet counts down; when its count runs out it jumps to a random screen point and gets a
 * down-left velocity. The two rain sounds are created once per run. The light or heavy loop is
 * chosen by pellet count on the first Update and stopped when the rain is destroyed.
 */
#include "hazards/rain.h"

#include "common/once_per_run.h"
#include "hazards/level_section_values.h"
#include "lumen/kv_tiled_overlay.h"
#include "lumen/lumen.h"
#include "tessel/kv_random.h"

namespace {

OncePerRun soundsLoaded;

} // namespace

SPRRAIN::SPRRAIN() : KvSprite(1, true, true) {}
SPRRAIN::~SPRRAIN() = default;

void SPRRAIN::Step() {
    // Set to 5, the count returns on the next five calls and relocates on the sixth, so a pellet
    // jumps every 6 to 16 calls.
    if (--countdown >= 0) return;
    countdown = RandomRange(5, 15);
    // The bottom 64 px are never picked. The x range reaches 20 px past both sides, so with the
    // leftward velocity drops also enter from the right edge.
    const int y = RandomRange(-20, LUMEN::ScrYRes() - 64);
    const int x = RandomRange(-20, LUMEN::ScrXRes() + 20);
    SetScreenPos(x, y);
    SetVelocity(-300, 400);
}

KvWave& RAIN::HeavySound() {
    static auto* wave = new KvWave;
    return *wave;
}

KvWave& RAIN::LightSound() {
    static auto* wave = new KvWave;
    return *wave;
}

RAIN::RAIN(const KvInifile::SECTION& unnamed) : GameSprite() {
    NumRain = LevelCount(unnamed, "NumRain", 100, kMaxPellets);
    if (soundsLoaded.First()) {
        HeavySound().Create("Rain.ogg");
        LightSound().Create("Rain Small.ogg");
    }
    pellets = std::make_unique<SPRRAIN[]>(static_cast<size_t>(NumRain));
    KvTiledOverlay pellet(480);
    pellet.InitKeyed("rainpellet.png", true, 1, 1, 1);
    pellet.SetAlpha(50);
    for (int i = 0; i < NumRain; ++i) {
        SPRRAIN& p = pellets[static_cast<size_t>(i)];
        p.InitCopy(pellet, false, false);
        p.ClipToPlayfield(true);
        p.SetGroup(0);
    }
}

RAIN::~RAIN() {
    HeavySound().Stop();
    LightSound().Stop();
}

void RAIN::Update() {
    if (!soundStarted) {
        (NumRain < 20 ? LightSound() : HeavySound()).Play(0, 0, 1);
        soundStarted = true;
    }
    for (int i = 0; i < NumRain; ++i) pellets[static_cast<size_t>(i)].Step();
}
