#include "pilot.h"

#include "core/pad.h"

#include <algorithm>
#include <cstdlib>

namespace playtest {

void Pilot::Key(const char* name, bool down, bool& held) {
    if (down == held) return;
    held = down;
    if (down)
        m_harness.PressKey(name);
    else
        m_harness.ReleaseKey(name);
}

void Pilot::ReleaseAll() {
    Key("Up", false, m_up);
    Key("Left", false, m_left);
    Key("Right", false, m_right);
}

void Pilot::Frame() {
    m_harness.StepFrames(m_app, 1);
    ++frames;
}

void Pilot::Steer(int x, int y, int speed, int descent) {
    Taxi& cab = m_app.m_taxi;
    const int vx = cab.GetXVelocity(), vy = cab.GetYVelocity();
    const int wantVx = std::clamp((x - cab.WorldX()) * 2, -speed, speed);
    const int wantVy = std::clamp((y - cab.WorldY()) * 2, -speed, descent);
    const bool gearDown = cab.IsGearDown();
    Key("Right", !gearDown && vx < wantVx - 5, m_right);
    Key("Left", !gearDown && vx > wantVx + 5, m_left);
    Key("Up", vy > wantVy, m_up);
}

void Pilot::SetGear(bool down) {
    ReleaseAll();
    if (m_app.m_taxi.IsGearDown() != down) m_harness.TapKey("Space");
    for (int i = 0; i < 100 && m_app.m_taxi.gear.IsAnimating(); ++i) Frame();
    Frame();
}

bool Pilot::FlyTo(int x, int y, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (m_app.CurrentState() != PLAYING) break;
        Taxi& cab = m_app.m_taxi;
        if (std::abs(cab.WorldX() - x) <= 4 && std::abs(cab.WorldY() - y) <= 4 &&
            std::abs(cab.GetXVelocity()) <= 10 && std::abs(cab.GetYVelocity()) <= 10) {
            ReleaseAll();
            return true;
        }
        Steer(x, y, 120, 120);
        Frame();
    }
    ReleaseAll();
    return false;
}

bool Pilot::LandOn(const PAD* pad, int limit) {
    if (!pad) return false;
    Taxi& cab = m_app.m_taxi;
    // Over the middle of the pad, well clear of it, then straight down with the gear out.
    const int x = pad->WorldXCenter() - cab.Width() / 2;
    if (cab.IsGearDown()) SetGear(false);
    if (!FlyTo(x, pad->WorldY() - 120, limit)) return false;
    SetGear(true);
    for (int i = 0; i < limit; ++i) {
        if (m_app.m_landed) {
            ReleaseAll();
            return true;
        }
        if (m_app.CurrentState() != PLAYING) break;
        // Follow a moving pad; fall no faster than 20 px/s.
        Steer(pad->WorldXCenter() - cab.Width() / 2, pad->WorldY(), 120, 20);
        Frame();
    }
    ReleaseAll();
    return false;
}

bool Pilot::TakeOff(int limit) {
    Key("Up", true, m_up);
    for (int i = 0; i < limit && m_app.m_landed; ++i) Frame();
    const bool flying = !m_app.m_landed;
    ReleaseAll();
    return flying;
}

} // namespace playtest
