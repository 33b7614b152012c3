#pragma once
// An elliptic orbit about a focus, tilted on screen and squashed by a turn about the x axis:
// theta(t) = phase + 360 t / period; point = focus + R(tilt) (major cos, -minor sin cos(rx)).
// Counter-clockwise on screen; never finishes; a period <= 0 stands at the phase.

#include "tessel/kv_trajectory.h"

class KvOrbit : public KvTrajectory {
public:
    KvOrbit(int major, int minor, int tiltDegrees, int periodMs, int phaseDegrees);

    void FocusAt(int x, int y);
    void RotateX(int degrees);
    // Radians, growing without bound.
    double CurrAngle();

    KvPoint CurrentPosition() override;
    KvPoint CurrentVelocity() override;

private:
    int m_major;
    int m_minor;
    int m_tilt;
    int m_period;
    int m_phase;
    int m_rotateX = 0;
    int m_focusX = 0;
    int m_focusY = 0;
};
