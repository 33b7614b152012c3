// KvTrajectory: the base of a movement path a sprite follows, on the pausable clock.
#pragma once

#include "tessel/kv_point.h"
#include "tessel/kv_tick_count.h"

class KvTrajectory : public KvTickCount {
public:
    KvTrajectory() : KvTickCount(true) {}
    virtual ~KvTrajectory() = default;

    // A negative elapsed time (a delayed start) is not moving yet.
    virtual bool IsMoving() { return ElapsedMs() >= 0 && started; }
    // start = now - offset: a positive offset starts part-way, a negative one waits.
    virtual void StartMoving(int offsetMs) {
        started = true;
        SetElapsedMs(offsetMs);
    }
    virtual void Stop() { started = false; }
    virtual bool IsFinished() { return false; }
    virtual KvPoint CurrentPosition() = 0;
    // Pixels per second.
    virtual KvPoint CurrentVelocity() = 0;

    bool started = false;
    // Positions are the sprite's centre rather than its top-left.
    bool centred = false;
    // Free for the derived paths.
    int originX = 0;
    int originY = 0;
    float speedFactor = 1.0f;
    int durationMs = 0;
};
