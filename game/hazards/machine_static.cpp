/*
 * Runs two kinds of deadly static. Blinking ones alternate between hidden for TimeOff and shown
 * for TimeOn, and play a positional sound each time they appear. Travelling ones stay shown and
 * slide along a sine across the span between the level's smallest and largest travelling X. Every
 * static shows a random frame every 50 ms on its own timer, separate from the show and hide timer.
 * Travelling statics share one travel value and one count, and these are reset when the last of
 * them is destroyed.
 */
#include "hazards/machine_static.h"

#include "common/game_host.h"
#include "hazards/level_section_values.h"
#include "common/saturate_int.h"
#include "tessel/kv_log.h"
#include "tessel/kv_math.h"
#include "tessel/kv_random.h"
#include "tessel/kv_string.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int MACHINE_STATIC::staticMinX = 100000;
int MACHINE_STATIC::staticMaxX = 0;
int MACHINE_STATIC::travel = 0;

namespace {

constexpr int kTravelTurn = 360 * 10;

} // namespace

int& MACHINE_STATIC::TravellingCount() {
    static int count = 0;
    return count;
}

MACHINE_STATIC::MACHINE_STATIC(const KvInifile::SECTION& section) : GameSprite(section), KvTickCount(true) {
    // Each static picks one of two sound files at random.
    sound.Create(FormatString("Machine Static %d.ogg", RandomRange(0, 1)));
    StaticType = static_cast<int>(section.GetDword("StaticType", 1));
    if (StaticType != 1 && StaticType != 2) {
        KvLog(KV_WARN, "%s: StaticType %d is neither 1 (blinking) nor 2 (travelling); it blinks",
              SectionPlace(section).c_str(), StaticType);
        StaticType = 1;
    }
    if (StaticType == 2) {
        staticMinX = std::min(staticMinX, WorldX());
        staticMaxX = std::max(staticMaxX, WorldX());
        ++TravellingCount();
        // TimeOn at the largest unsigned value keeps the switch timer from hiding a travelling
        // static.
        TimeOn = 0xFFFFFFFF;
    } else {
        TimeOff = section.GetDword("TimeOff", 0);
        TimeOn = section.GetDword("TimeOn", 0);
    }
    SetType("DeadlySubstance");
    baseX = WorldX();
    Hide();
}

MACHINE_STATIC::~MACHINE_STATIC() {
    if (StaticType != 2) return;
    // The extents belong to the level whose statics set them.
    if (--TravellingCount() == 0) {
        staticMinX = 100000;
        staticMaxX = 0;
        travel = 0;
    }
}

void MACHINE_STATIC::OnLevelStart() {
    GameSprite::OnLevelStart();
    switchTimer.Restart();
    if (StaticType != 2) return;
    // The statics at the two ends of the span are moved 70 px inward from their base.
    if (WorldX() == staticMinX) baseX += 70;
    if (WorldX() == staticMaxX) baseX -= 70;
    Show();
}

void MACHINE_STATIC::Update() {
    // The frame change runs on this object's own timer, independent of the show and hide switch.
    if (!IsPaused() && ElapsedMs() >= 50) {
        Restart();
        if (GetImageCount() > 0) SetCurrentImage(RandomRange(0, GetImageCount() - 1));
    }
    if (!switchTimer.IsPaused()) {
        if (IsVisible()) {
            if (switchTimer.Elapsed() >= TimeOn) {
                Hide();
                switchTimer.Restart();
            }
        } else if (switchTimer.Elapsed() >= TimeOff) {
            if (StaticType == 1 && g_app)
                g_app->PlayPositional(&sound, KvPoint(WorldXCenter(), WorldYCenter()), 1000);
            Show();
            switchTimer.Restart();
        }
    }
    if (StaticType == 1) return;

    // travel is static and every travelling static advances it. With n travelling statics it moves
    // n steps per round of updates, and they all share one position on the sine.
    travel = TravelAfter(travel, 1);
    SetWorldPos(TravelX(baseX, travel), WorldY());
}

int MACHINE_STATIC::TravelAfter(int travel, int64_t moves) {
    // Example: travel 3599 moved by 1 gives 0, and the double modulo keeps negative moves within 0
    // to 3599.
    return static_cast<int>(((travel + moves % kTravelTurn) % kTravelTurn + kTravelTurn) % kTravelTurn);
}

int MACHINE_STATIC::TravelX(int baseX, int travel) {
    const int r = SaturateInt(static_cast<int64_t>(staticMaxX) - staticMinX);
    int64_t x = baseX + (static_cast<int64_t>(r) + ASinB(r, travel / 10)) * 3 / 2;
    // With a single travelling static there is no span to wrap in.
    if (x > staticMaxX && r > 0) x = (x - staticMaxX) % r + staticMinX;
    return SaturateInt(x);
}
