/*
 * Works out where a point on a tilted, squashed ellipse is at the current time and how fast it is
 * moving there. CurrAngle turns the phase plus the elapsed fraction of the period into an angle.
 * CurrentPosition and CurrentVelocity both use that angle: they scale the minor-axis term by the
 * cosine of the x rotation and rotate by the tilt, and only the position adds the focus. FocusAt
 * and RotateX set state that later calls read.
 */
#include "pixkit/kv_orbit.h"

#include "tessel/kv_math.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
double Radians(double degrees) {
    return degrees * kPi / 180.0;
}
} // namespace

KvOrbit::KvOrbit(int major, int minor, int tiltDegrees, int periodMs, int phaseDegrees)
    : m_major(major), m_minor(minor), m_tilt(tiltDegrees), m_period(periodMs), m_phase(phaseDegrees) {}

void KvOrbit::FocusAt(int x, int y) {
    m_focusX = x;
    m_focusY = y;
}

void KvOrbit::RotateX(int degrees) {
    m_rotateX = degrees;
}

double KvOrbit::CurrAngle() {
    double theta = Radians(m_phase);
    // Before start, or with a period of 0 or less, the angle stays at the phase. Example: with
    // period 4000 and 1000 ms elapsed, the angle grows by pi/2.
    if (m_period > 0 && started) theta += 2.0 * kPi * double(ElapsedMs()) / double(m_period);
    return theta;
}

KvPoint KvOrbit::CurrentPosition() {
    double theta = CurrAngle();
    double ex = m_major * std::cos(theta);
    double ey = -m_minor * std::sin(theta) * std::cos(Radians(m_rotateX));
    double a = Radians(m_tilt);
    // Counter-clockwise on screen with y growing downwards.
    double x = ex * std::cos(a) + ey * std::sin(a);
    double y = -ex * std::sin(a) + ey * std::cos(a);
    return KvPoint(KvRound(m_focusX + x), KvRound(m_focusY + y));
}

KvPoint KvOrbit::CurrentVelocity() {
    if (m_period <= 0 || !IsMoving()) return KvPoint(0, 0);
    double theta = CurrAngle();
    double rate = 2.0 * kPi * 1000.0 / double(m_period); // radians per second
    // These are the time derivatives of the position terms: cos gives -sin x rate and -sin gives
    // -cos x rate, followed by the same tilt rotation as CurrentPosition.
    double dx = -m_major * std::sin(theta) * rate;
    double dy = -m_minor * std::cos(theta) * std::cos(Radians(m_rotateX)) * rate;
    double a = Radians(m_tilt);
    return KvPoint(KvRound(dx * std::cos(a) + dy * std::sin(a)),
                   KvRound(-dx * std::sin(a) + dy * std::cos(a)));
}
