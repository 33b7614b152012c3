/*
 * Imitates turning an area about its vertical centre line by stretching each row sideways.
 * SetAngle caches the cosine; Transform maps each destination pixel to the source column it
 * samples and keeps the row.
 */
#include "pixkit/kv_z_rotation.h"

#include "tessel/kv_math.h"

#include <cmath>

KvZRotation::KvZRotation(int l, int t, int r, int b)
    : PIXEL_OP<CPoint>(RECT{l, t, r, b}), KvTransform(RECT{l, t, r, b}) {}

void KvZRotation::SetAngle(int degrees) {
    m_angle = degrees;
    int reduced = ((degrees % 360) + 360) % 360;
    // 90 and 270 are set to exactly 0, because the floating-point cosine there is not zero and
    // Transform must hide the area.
    m_cos = reduced == 90 || reduced == 270 ? 0.0 : std::cos(reduced * 3.14159265358979323846 / 180.0);
}

bool KvZRotation::Transform(int x, int y, CPoint& source) {
    // Near edge-on, the divide would spread one column over the whole width.
    if (std::fabs(m_cos) < 0.05) return false;
    const double cx = (double(left) + right) / 2.0;
    // Pixel centres, so that 180 degrees mirrors the columns exactly.
    const double sx = cx + (x + 0.5 - cx) / m_cos - 0.5;
    source = CPoint(static_cast<LONG>(std::floor(sx + 0.5)), y);
    return true;
}
