#pragma once
// Robocop: the police robot that follows the cab after a passenger dies, tickets it on a pad and
// tows it away when the ticket cannot be paid (Hoverfare::m_police).

#include "chime/kv_wave.h"
#include "animation/kv_hide_after_animate.h"
#include "animation/tractor_beam.h"
#include "lumen/kv_sprite.h"

class Robocop : public KvSprite {
public:
    Robocop();
    ~Robocop() override;

    // Pictures and sounds, once at start-up (which hides the robot afterwards).
    void Init();

    // The robot, its glow when shown, then the beam scattered along its ends.
    void DrawToBack() override;
    // Shows the robot with its siren looping.
    void Show() override;
    // Hides robot and glow, turns the beam off and stops the siren.
    void Hide() override;
    // Places the robot and centres the glow on it.
    void SetScreenPos(int x, int y) override;
    // A robot sent off the screen disappears when it arrives.
    void OnMoveEnd() override;

    // Frames 0 1 2 3 2 1 five times, 80 ms each, once: 2400 ms, then the glow hides itself.
    void StartGlow();
    bool GlowShown() const { return glow.IsVisible(); }
    // The beam from the robot's world centre to the world point (x, y); the cab glows while towed.
    void StartTow(int x, int y);

    TractorBeam beam;
    KvHideAfterAnimate glow;
    KvWave siren;
};
