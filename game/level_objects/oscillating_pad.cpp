/*
 * An anchor oscillating pad carries its spawn point and bobs on each draw. Its phase advances by
 * rate degrees, and the pad sits at its start plus ASinB of amplitude and phase. Other oscillating
 * pads only ride the pad of their number. GetYVelocity derives the matching speed from ACosB at
 * the same phase, so a cab landing on the pad moves with it.
 */
#include "level_objects/oscillating_pad.h"

#include "lumen/lumen.h"
#include "tessel/kv_math.h"

#include <climits>
#include <cmath>

OSCILLATING_PAD::OSCILLATING_PAD(const KvInifile::SECTION& section) : PAD(section, false) {
    // The start is the position the section gave, and the bob stays centred on it.
    start = CPoint(WorldX(), WorldY());
    if (section.GetBool("IsAnchor", false)) {
        SetType("MovingPad");
        // Rate defaults to 2 degrees per frame, which makes one full bob every 180 frames.
        rate = int(section.GetDword("Rate", 2));
    }
}

void OSCILLATING_PAD::OnLevelStart() {
    GameSprite::OnLevelStart();
    m_carriesPassengers = IsPassengerPadType(GetType());
    if (m_carriesPassengers)
        FindSpawnPoint(false, hook, hookStart);
    else
        RideNumberedPad();
}

void OSCILLATING_PAD::DrawToBack() {
    PAD::DrawToBack();
    if (!started || !m_carriesPassengers) return;
    // One turn is the whole cycle: keeping the phase within it shows the same heights and never
    // overflows, whatever the rate.
    phase = int((static_cast<long long>(phase) + rate) % 360);
    const int dy = ASinB(amplitude, phase);
    SetWorldPos(start.x, start.y + dy);
    CarrySpawnPoint(hook, hookStart, 0, dy);
}

int OSCILLATING_PAD::GetYVelocity() {
    // The ACosB term is multiplied by degrees per second (rate times frames per second) and by
    // 2π/360 to get radians, then negated for screen y pointing down.
    const float speed = float(ACosB(amplitude, phase)) * float(LUMEN::FramesPerSecond()) *
                        float(rate * -6.28318530717958) * 0.0027777778f;
    // A non-finite result, or one outside the int range, gives 0 instead of an undefined
    // conversion.
    if (!std::isfinite(speed) || speed >= 2147483647.0f || speed <= -2147483648.0f) return 0;
    return int(speed);
}
