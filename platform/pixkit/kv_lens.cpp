/*
 * Maps each point of the area to the point it samples from, pulling samples towards the centre
 * inside the inscribed circle so that the middle looks enlarged.
 */
#include "pixkit/kv_lens.h"

#include "tessel/kv_math.h"

#include <algorithm>
#include <cmath>

KvLens::KvLens(const RECT& area, float strength, int exponent)
    : PIXEL_OP<CPoint>(area), KvTransform(area), m_strength(strength), m_exponent(std::max(0, exponent)) {}

bool KvLens::Transform(int x, int y, CPoint& source) {
    // Relative to the current area: the back-end moves it into its own frame during a pass.
    const double cx = (double(left) + right) / 2.0;
    const double cy = (double(top) + bottom) / 2.0;
    // Example: a 200 x 100 area gives r 50 around (100, 50); a point 25 px out, with strength 1
    // and exponent 1, has q 0.75 and scale 1.75, so it samples about 14 px out.
    const double r = std::min(double(right) - left, double(bottom) - top) / 2.0;
    const double dx = x - cx;
    const double dy = y - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (r <= 0.0 || d >= r) {
        source = CPoint(x, y);
        return true;
    }
    const double q = 1.0 - (d / r) * (d / r);
    const double scale = 1.0 + m_strength * std::pow(q, m_exponent);
    // A scale of zero or below, or one that is not finite, leaves the point unchanged.
    if (scale <= 0.0 || !std::isfinite(scale)) {
        source = CPoint(x, y);
        return true;
    }
    source = CPoint(KvRound(cx + dx / scale), KvRound(cy + dy / scale));
    return true;
}
