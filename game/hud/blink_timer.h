#pragma once
// BlinkTimer: a shown flag that follows a wanted flag once a period has passed on a pausable
// timer. The proximity warning and the radar's automatic tuck use it.

#include "tessel/kv_tick_count.h"

class BlinkTimer : public KvTickCount {
public:
    // Running from its construction.
    BlinkTimer(bool shownAtStart, bool wantedAtStart, int periodMs)
        : KvTickCount(true), shown(shownAtStart), wanted(wantedAtStart), period(periodMs) {}

    // True, and the timer restarted, when it is not paused and at least ms have passed since its
    // start.
    bool PeriodElapsed(unsigned ms) { return IsDue(ms); }

    // When shown differs from wanted and a period has passed, shown becomes wanted.
    void Settle() {
        if (shown != wanted && PeriodElapsed(period > 0 ? unsigned(period) : 0u)) shown = wanted;
    }

    bool shown;
    bool wanted;
    int period; // ms
};
