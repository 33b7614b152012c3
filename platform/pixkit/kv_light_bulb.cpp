/*
 * Adds a round light to the pixels of a square area around a centre. Each pixel inside the radius
 * is brightened by the light's colour, scaled by intensity and by a falloff that drops linearly to
 * zero at the edge. LightPixel takes the centre from the current area bounds, not from the
 * constructor's point, so the light follows the area wherever it has been moved.
 */
#include "pixkit/kv_light_bulb.h"

#include <algorithm>
#include <cmath>

namespace {
RECT Around(POINT c, int radius) {
    // A negative radius becomes 0, which gives a single-point area and makes LightPixel do
    // nothing.
    int r = std::max(0, radius);
    return RECT{c.x - r, c.y - r, c.x + r, c.y + r};
}
} // namespace

KvLightBulb::KvLightBulb(POINT centre, int radius, int intensity, COLORREF colour)
    : PIXEL_OP<int>(Around(centre, radius)), KvLightingEffect(Around(centre, radius)),
      m_radius(std::max(0, radius)), m_intensity(intensity), m_colour(colour) {}

void KvLightBulb::LightPixel(int x, int y, COLORREF& colour) {
    if (m_radius <= 0) return;
    // Relative to the current area: the back-end moves it into its own frame during a pass.
    const double cx = (double(left) + right) / 2.0;
    const double cy = (double(top) + bottom) / 2.0;
    const double d = std::hypot(x - cx, y - cy);
    if (d >= m_radius) return;
    // Example: radius 10, intensity 50 and a pixel 5 away give 0.5 x 0.5 = 0.25, so a light
    // channel of 200 adds 50, and a base of 230 is capped at 255.
    const double factor = m_intensity / 100.0 * (1.0 - d / m_radius);
    if (factor <= 0.0) return;
    auto channel = [&](int shift) {
        int base = int((colour >> shift) & 0xFF);
        int light = int((m_colour >> shift) & 0xFF);
        int value = base + int(light * factor);
        return COLORREF(std::clamp(value, 0, 255)) << shift;
    };
    colour = channel(0) | channel(8) | channel(16);
}
