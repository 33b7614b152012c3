#pragma once
// RADAR_SCRAMBLER: a solid, animated machine that takes over the flying cab's controls in bursts
// while the cab is within its range. Every scrambler of a level reports whether the cab is in its
// range; the first one runs the single on/off cycle that forces one thrust at a time.

#include "level_objects/game_sprite.h"
#include "tessel/kv_tick_count.h"

class RADAR_SCRAMBLER : public GameSprite, public KvTickCount {
public:
    explicit RADAR_SCRAMBLER(const KvInifile::SECTION& section);
    ~RADAR_SCRAMBLER() override;

    void Update() override;
    void OnLevelStart() override;

    // This scrambler's bit in the in-range mask.
    unsigned bit = 1;
    // Milliseconds until the cycle's next switch.
    unsigned interval = 0;

    // Shared by every scrambler: the first non-zero values of the sections, until the last
    // scrambler is gone.
    static unsigned OffTime;
    static unsigned OnTime;
    static unsigned Range;
    // One bit per scrambler whose range holds the cab.
    static unsigned inRange;
    // A control is being forced.
    static bool forcing;
    static int InstanceCount();
};
