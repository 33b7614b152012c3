// Integer trigonometry and rounding. Header only: the level checker works out the game's shot
// lines with the same integers without linking tessel.
#pragma once

#include <cmath>
#include <cstdint>

// Nearest, halves away from zero, NaN -> 0, clamped to int32.
inline int KvRound(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x); // halves away from zero
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(r);
}

namespace kv_math_detail {

// sin of a whole-degree angle; exact where the value is rational (multiples of 30).
inline double SinDeg(int deg) {
    int d = deg % 360;
    if (d < 0) d += 360;
    switch (d) {
    case 0:
    case 180:
        return 0.0;
    case 30:
    case 150:
        return 0.5;
    case 90:
        return 1.0;
    case 210:
    case 330:
        return -0.5;
    case 270:
        return -1.0;
    default:
        return std::sin(d * (3.14159265358979323846 / 180.0));
    }
}

} // namespace kv_math_detail

// round(-a * sin deg) and round(a * cos deg): the screen offsets of a vector of length a
// at deg degrees counter-clockwise. Any int angle (reduced mod 360 first); exact at
// multiples of 30 degrees; halves away from zero.
inline int ASinB(int a, int deg) {
    return KvRound(-double(a) * kv_math_detail::SinDeg(deg));
}

inline int ACosB(int a, int deg) {
    // cos d = sin(d + 90), reduced first so no int overflows.
    int d = deg % 360;
    if (d < 0) d += 360;
    return KvRound(double(a) * kv_math_detail::SinDeg(d + 90));
}
