#include "hazards/tentacle.h"

#include "common/once_per_run.h"
#include "lumen/lumen.h"
#include "tessel/kv_string.h"

namespace {

OncePerRun monsterLoaded;
// Set by every tentacle at level start; the first step of play shakes once for all of them.
bool firstShake = false;

constexpr int kShakePoints = 24;
constexpr DWORD kShakePeriodMs = 20000;

void Shake() {
    POINT points[kShakePoints];
    for (int i = 0; i < kShakePoints; ++i) points[i] = i % 2 == 0 ? POINT{1, 1} : POINT{-1, -1};
    LUMEN::StartShaking(points, kShakePoints, 50, true);
    TENTACLE::MonsterSound().Play();
}

} // namespace

KvWave& TENTACLE::MonsterSound() {
    static KvWave* wave = new KvWave; // kept to the end of the run
    return *wave;
}

KvTickCount& TENTACLE::ShakeTimer() {
    static KvTickCount* timer = new KvTickCount(true);
    return *timer;
}

TENTACLE::TENTACLE(const KvInifile::SECTION& section) : MultiAnimGameSprite(section), KvTickCount(true) {
    if (monsterLoaded.First()) {
        MonsterSound().Create("Monster.ogg");
    }
    // Again, now that the sub-animations follow the main picture.
    SetWorldPos(section.Get("XPos").atol(), section.Get("YPos").atol());
    Pause = section.Get("Pause").atol();
    SetAnimationDelayAll(static_cast<unsigned>(section.Get("AnimDelay").atol()));
    const int sound = section.Get("Sound").atol();
    Sound = sound > 1 ? 2 : sound < 1 ? 0 : 1;
    attackSound.Create(FormatString("Monster Tentacle %d.ogg", Sound + 1));
    SetTypeAll("DeadlySubstance");
}

TENTACLE::~TENTACLE() = default;

void TENTACLE::OnLevelStart() {
    firstShake = true;
    ShakeTimer().Restart();
    Restart();
}

void TENTACLE::Update() {
    // A negative Pause strikes as often as 0 does.
    if (!IsSequenceRunning() && !IsPaused() && ElapsedMs() >= Pause) {
        Restart();
        if (!OffScreen(0)) attackSound.Play();
        StartSequence(true);
    }
    if (ShakeTimer().IsDue(kShakePeriodMs)) {
        Shake();
    } else if (firstShake) {
        firstShake = false;
        Shake();
    }
}

void TENTACLE::OnSequenceEnd() {
    Restart();
}
