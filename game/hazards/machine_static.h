#pragma once
// MACHINE_STATIC: deadly electric static of a factory level that flickers through random frames.
// StaticType 1 blinks on and off (TimeOn, TimeOff) with a crackle; StaticType 2 stays on and
// travels across the machine between the smallest and the largest X of the travelling statics.

#include "chime/kv_wave.h"
#include "level_objects/game_sprite.h"
#include "tessel/kv_tick_count.h"

#include <cstdint>

class MACHINE_STATIC : public GameSprite, public KvTickCount {
public:
    explicit MACHINE_STATIC(const KvInifile::SECTION& section);
    ~MACHINE_STATIC() override;

    void Update() override;
    void OnLevelStart() override;

    KvWave sound;
    int StaticType = 1;
    int baseX = 0;
    KvTickCount switchTimer{true};
    unsigned TimeOff = 0;
    unsigned TimeOn = 0;

    // The extents of the live travelling statics (100000 and 0 once none is left) and the travel
    // counter they share (one turn is 3600).
    static int staticMinX;
    static int staticMaxX;
    static int travel;
    // The shared travel counter `moves` moves on from travel.
    static int TravelAfter(int travel, int64_t moves);
    // Where a travelling static that started at baseX stands at a travel count.
    static int TravelX(int baseX, int travel);

private:
    static int& TravellingCount();
};
