#pragma once
// Wrenches: the damage display, shown for a while after the cab was hurt. It blinks (500 ms on,
// 300 ms off) and hides itself at the first drawing of an on phase 5 s or more after it was shown.

#include "animation/kv_hide_sprite.h"
#include "tessel/kv_tick_count.h"

class Wrenches : public KvHideSprite {
public:
    static constexpr DWORD OnMs = 500;
    static constexpr DWORD OffMs = 300;

    Wrenches();
    ~Wrenches() override;

    // Blinks; draws and applies the hide rule only while on.
    void DrawToBack() override;
    // Shows, starts the 5 s afresh and begins an on phase.
    void Show() override;

    bool BlinkOn() const { return m_blinkOn; }

private:
    KvTickCount m_blinkTimer{true};
    bool m_blinkOn = true;
};
