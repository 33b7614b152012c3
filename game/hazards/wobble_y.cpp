#include "hazards/wobble_y.h"

#include "tessel/kv_math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

WobbleY::WobbleY(const RECT& area) : PIXEL_OP<CPoint>(area), KvTransform(area), KvTickCount(true) {}

bool WobbleY::Transform(int x, int y, CPoint& source) {
    source = CPoint(x, y);
    if (!active) return true;
    const int64_t t = std::clamp<int64_t>(ElapsedMs(), 0, INT_MAX);
    const int64_t w = int64_t(right) - left;
    // An area without width (a shield without a picture) has no columns to swing.
    if (w > 0) {
        const int p = ASinB(amplitude, int(t));
        // Columns are counted from the area's left, which the back-end moves with each pass.
        const int q = ASinB(p, int(180 * (int64_t(x) - left) / w));
        const float decay = std::exp(-0.001f * float(t));
        source.y = int(std::clamp<int64_t>(int64_t(y) + int64_t(float(q) * decay), INT_MIN, INT_MAX));
    }
    if (t > 2000) active = false;
    return true;
}
