/*
 * Scramblers share their timings and range and keep a bitmask of which of them currently hold the
 * cab in range. The statics are taken from the first section giving non-zero values and are reset
 * when the last scrambler goes. Each Update measures the squared distance to the cab and sets or
 * clears the scrambler's own bit. Only scramblers whose bit is 1 run the cycle. That cycle
 * releases the controls while the mask is empty, and otherwise alternates forcing one random
 * thrust for OnTime ms with a release lasting OffTime to OffTime+200 ms.
 */
#include "hazards/radar_scrambler.h"

#include "chime/kv_wave.h"
#include "common/game_host.h"
#include "common/once_per_run.h"
#include "tessel/kv_random.h"

#include <algorithm>
#include <climits>
#include <cstdint>

unsigned RADAR_SCRAMBLER::OffTime = 0;
unsigned RADAR_SCRAMBLER::OnTime = 0;
unsigned RADAR_SCRAMBLER::Range = 0;
unsigned RADAR_SCRAMBLER::inRange = 0;
bool RADAR_SCRAMBLER::forcing = false;

namespace {

KvWave scramblerSound;
OncePerRun scramblerSoundMade;
int instances = 0;

// RandomRange takes ints: a time from the level that does not fit stops at the int's top.
int AsRangeBound(unsigned ms) {
    // The cap leaves room for the +200 added to the off time, so that sum cannot overflow an int.
    return int(std::min<unsigned>(ms, INT_MAX - 200));
}

// dx² + dy² without overflow for any two int points (saturating at the top).
uint64_t SquaredDistance(int64_t dx, int64_t dy) {
    const uint64_t ax = uint64_t(dx < 0 ? -dx : dx);
    const uint64_t ay = uint64_t(dy < 0 ? -dy : dy);
    const uint64_t sum = ax * ax + ay * ay;
    // Each absolute difference of two ints is below 2^32, so each square fits in 64 bits. A sum
    // that wraps comes out smaller than one of its terms and is saturated.
    return sum < ax * ax ? UINT64_MAX : sum;
}

} // namespace

int RADAR_SCRAMBLER::InstanceCount() {
    return instances;
}

RADAR_SCRAMBLER::RADAR_SCRAMBLER(const KvInifile::SECTION& section) : GameSprite(section), KvTickCount(true) {
    if (scramblerSoundMade.First()) {
        scramblerSound.Create("Radar Scrambler.ogg");
    }
    StartAnimation(false, false);
    // The first burst comes after a random 1000 to 1300 ms.
    interval = unsigned(RandomRange(1000, 1300));
    // A value is adopted only while it is zero, so the first section giving a non-zero value sets
    // it for all scramblers.
    if (OffTime == 0) OffTime = section.GetDword("OffTime", 0);
    if (OnTime == 0) OnTime = section.GetDword("OnTime", 0);
    if (Range == 0) Range = section.GetDword("Range", 0);
    // The first scrambler of a level clears any mask left over.
    if (instances == 0) inRange = 0;
    // With more than 32 scramblers alive the bits repeat.
    bit = 1u << (unsigned(instances) % 32);
    ++instances;
    forcing = false;
    SetType("Land");
}

RADAR_SCRAMBLER::~RADAR_SCRAMBLER() {
    if (--instances == 0) {
        forcing = false;
        OffTime = 0;
        OnTime = 0;
        Range = 0;
    }
}

void RADAR_SCRAMBLER::OnLevelStart() {
    GameSprite::OnLevelStart();
    Restart();
}

void RADAR_SCRAMBLER::Update() {
    if (!g_app) return;
    KvSprite& cab = g_app->Cab();
    const uint64_t distance2 = SquaredDistance(WorldXCenter() - int64_t(cab.WorldXCenter()),
                                               WorldYCenter() - int64_t(cab.WorldYCenter()));
    // The cab counts as near only when strictly inside Range, flying, and at least 500 ms into the
    // flight. A Range of 0 is never near.
    const bool near =
        distance2 < uint64_t(Range) * Range && !g_app->Landed() && g_app->FlightTimer().ElapsedMs() >= 500;
    if (near)
        inRange |= bit;
    else
        inRange &= ~bit;

    // Only holders of bit 1 drive the shared cycle.
    if (bit != 1) return;
    if (inRange == 0) {
        // With the cab out of every range, the controls are released on every call.
        g_app->SetForcedThrust(false, false, false, false);
        return;
    }
    if (IsPaused() || Elapsed() < interval) return;
    Restart();
    if (forcing) {
        forcing = false;
        g_app->SetForcedThrust(false, false, false, false);
        const int off = AsRangeBound(OffTime);
        // The release lasts a random OffTime to OffTime+200 ms.
        interval = unsigned(RandomRange(off, off + 200));
    } else {
        forcing = true;
        // Left, right and up each two chances in seven, down one.
        const int c = RandomRange(0, 6) / 2;
        g_app->SetForcedThrust(c == 0, c == 1, c == 2, c == 3);
        // The forcing burst lasts exactly OnTime, with no random part.
        interval = OnTime;
        scramblerSound.Play();
    }
}
