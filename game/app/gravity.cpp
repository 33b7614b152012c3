#include "app/gravity.h"

#include "lumen/lumen.h"

#include <climits>
#include <cmath>

namespace {

int ClampToInt(__int128 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

void GT_CONSTANT::GetForce(int, int, int* outFx, int* outFy) {
    *outFx = fx;
    *outFy = fy;
}

void GT_WELL::GetForce(int px, int py, int* outFx, int* outFy) {
    // Differences of two ints need 33 bits, their squares 66: 128-bit integers hold every case.
    // On a world that wraps sideways the well pulls from its copy nearest the point: the cab meets
    // the same well however often it has gone round the ring.
    const __int128 dx = static_cast<__int128>(LUMEN::NearestWrapX(x, px)) - px;
    const __int128 dy = static_cast<__int128>(y) - py;
    const __int128 d2 = dx * dx + dy * dy;
    if (d2 == 0) {
        *outFx = 0;
        *outFy = 0;
        return;
    }
    // Division truncates toward zero, as the game has always done.
    *outFx = ClampToInt(dx * strength / d2);
    *outFy = ClampToInt(dy * strength / d2);
}

GravityField& GravityField::Get() {
    // Never destroyed: level objects may still pull on it while the program ends.
    static GravityField* field = new GravityField;
    return *field;
}

void GravityField::ClearSources() {
    while (!sources.IsEmpty()) delete sources.RemoveHead();
}

void GravityField::Reset() {
    ClearSources();
    globalFx = globalFy = 0;
    scaling = 1.0f;
    windyLevel = windOn = false;
    windInterval = 0;
    windTimer.Restart();
}
