#pragma once
// LASER: a beam that slides out by its own height, stays out, snaps back and stays in, on its own
// timer. While it is out the objects of its Activate list are on (typically the deadly part of the
// beam). Sliding out with the cab level with it, it fires a sound that falls with the horizontal
// distance to the cab.

#include "chime/kv_wave.h"
#include "level_objects/game_sprite.h"
#include "mfc/c_string.h"
#include "tessel/kv_tick_count.h"

class LASER : public GameSprite, public KvTickCount {
public:
    explicit LASER(const KvInifile::SECTION& section);
    ~LASER() override;

    // The slide has ended.
    void OnMoveEnd() override;
    void Update() override;
    void OnLevelStart() override;

    // The sound's volume (hundredths of a decibel, -10000 .. 0) for a cab dx px away
    // horizontally; above 0 nothing is played.
    static int VolumeAt(long long dx);

    CString Activate;
    KvWave sound;
    bool down = false;
    bool extended = false;
    unsigned OffTime = 0;
    unsigned MoveTime = 0;
    unsigned PauseTime = 0;

private:
    void SlideOut();
};
