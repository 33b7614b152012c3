#include "hazards/pingpong_ball.h"

#include "common/game_host.h"
#include "common/once_per_run.h"
#include "hazards/level_section_values.h"
#include "common/saturate_int.h"
#include "tessel/kv_log.h"
#include "tessel/kv_string.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

OncePerRun soundLoaded;

// "x,y": the number before the first comma and the number after it.
void ReadPoint(const KvInifile::SECTION& section, const char* key, int64_t& x, int64_t& y) {
    KvString rest = section.Get(key);
    x = rest.strtok(",").atol();
    y = rest.atol();
}

} // namespace

KvWave& PINGPONG_BALL::BounceSound() {
    static auto* wave = new KvWave;
    return *wave;
}

PINGPONG_BALL::PINGPONG_BALL(const KvInifile::SECTION& section) : GameSprite(section) {
    next = 0;
    if (soundLoaded.First()) {
        BounceSound().Create("Pingpong Ball.ogg");
    }
    SetType("DeadlySubstance");
    SetAnimationDelay(section.Get("AnimDelay").atol());

    int64_t b1x, b1y, b2x, b2y;
    ReadPoint(section, "Bounce1", b1x, b1y);
    ReadPoint(section, "Bounce2", b2x, b2y);
    // A flight of 0 or 1 ms (its half arcs would take no time) or a negative one read as a DWORD
    // is no flight an author means: the default, with a warning.
    const DWORD arcTime = section.GetDword("ArcTime", 4000);
    int T = static_cast<int>(std::min<DWORD>(arcTime, INT_MAX));
    if (arcTime < 2 || arcTime > INT_MAX) {
        KvLog(KV_WARN, "%s: ArcTime=%s is not from 2 to %d ms; 4000 is used", SectionPlace(section).c_str(),
              section.Get("ArcTime").c_str(), INT_MAX);
        T = 4000;
    }
    if (b1x - b2x >= -1 && b1x - b2x <= 1)
        KvLog(KV_WARN,
              "%s: Bounce1 and Bounce2 lie less than 2 px apart; the ball only rises and falls there",
              SectionPlace(section).c_str());

    // The apexes: beyond Bounce1, between the two, beyond Bounce2, all 10 px above the ball.
    const int64_t y0 = static_cast<int64_t>(WorldY()) - 10;
    const int64_t h = (b1x - b2x) / 2;
    const int m1 = SaturateInt(b1x + h), m2 = SaturateInt(b2x + h), m3 = SaturateInt(b2x - h);
    const int top = SaturateInt(y0);
    const int x1 = SaturateInt(b1x), y1 = SaturateInt(b1y), x2 = SaturateInt(b2x), y2 = SaturateInt(b2y);
    arcs[0] = new KvParabola(T / 2, m1, top, x1, y1, m1, x1);
    arcs[1] = new KvParabola(T, m2, top, x1, y1, x1, x2);
    arcs[2] = new KvParabola(T / 2, m3, top, x2, y2, x2, m3);
    arcs[3] = new KvParabola(T / 2, m3, top, x2, y2, m3, x2);
    arcs[4] = new KvParabola(T, m2, top, x1, y1, x2, x1);
    arcs[5] = new KvParabola(T / 2, m1, top, x1, y1, x1, m1);

    StartAnimation(false, false);
    RegisterThis();
}

PINGPONG_BALL::~PINGPONG_BALL() {
    // The kernel must not hold an arc that is about to go.
    SetTrajectory(nullptr);
    for (KvParabola*& arc : arcs) {
        delete arc;
        arc = nullptr;
    }
}

void PINGPONG_BALL::OnLevelStart() {
    GameSprite::OnLevelStart();
    next = 0;
}

void PINGPONG_BALL::DrawToBack() {
    if (started && !IsMoving()) {
        if (g_app) g_app->PlayPositional(&BounceSound(), KvPoint(WorldXCenter(), WorldYCenter()), 2000);
        KvParabola* arc = arcs[next];
        SetTrajectory(arc);
        arc->StartMoving(0);
        next = (next + 1) % 6;
    }
    GameSprite::DrawToBack();
}
