#pragma once
// OSCILLATING_PAD: a pad that bobs 20 px up and down. Only an anchor bobs by itself (and is then a
// passenger pad); any other rides the pad of its number.

#include "level_objects/pad.h"

class OSCILLATING_PAD : public PAD {
public:
    explicit OSCILLATING_PAD(const KvInifile::SECTION& section);

    void DrawToBack() override;
    // The bobbing speed in pixels per second (screen y downwards), so a cab landing on the pad
    // takes it on.
    int GetYVelocity() override;
    void OnLevelStart() override;

    // Degrees, kept within one turn.
    int phase = 0;
    // Degrees per frame.
    int rate = 0;
    int amplitude = 20;
    SMART_POINTER<MANDEF::_HookWrap> hook;
    CPoint start;
    CPoint hookStart;

private:
    bool m_carriesPassengers = false;
};
