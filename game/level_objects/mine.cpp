/*
 * A mine is tied to its home point. On each draw it measures the distance d from home to the cab,
 * pulses while d is under PulseDistance, and places itself at home moved 1000 / d pixels towards
 * the cab. A wrap shift moves home as well, so the lean stays relative to it.
 */
#include "level_objects/mine.h"

#include "common/game_host.h"
#include "lumen/kv_sprite.h"
#include "tessel/kv_string.h"

#include <cmath>
#include <cstdint>

MINE::MINE(const KvInifile::SECTION& section) : PIECE(section) {
    const int image = section.Get("Image").atol();
    // Image + 4 is the turning point of the sequence and serves as the rest frame.
    restImage = image + 4;
    const int frames[8] = {image,     image + 1, image + 2, image + 3,
                           image + 4, image + 3, image + 2, image + 1};
    SetAnimationSet(frames, 8);
    SetAnimationDelay(50);
    SetCurrentImage(restImage);
    // Home is the position the piece constructor left the mine at.
    home = KvPoint(WorldX(), WorldY());
}

MINE::~MINE() = default;

void MINE::DrawToBack() {
    PIECE::DrawToBack();
    if (!g_app) return;
    const KvSprite& taxi = g_app->Cab();
    const KvPoint cab(taxi.WorldX(), taxi.WorldY());
    // Squares in floating point: wide levels put the cab beyond 46340 px, where int squares overflow.
    const double dx = double(cab.x) - home.x;
    const double dy = double(cab.y) - home.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const int64_t d = int64_t(distance);
    // A cab exactly at home gives d = 0; returning here avoids dividing 1000 by it.
    if (d == 0) return;
    if (d < PulseDistance) {
        if (!IsAnimating()) StartAnimation(false, false);
    } else if (IsAnimating()) {
        StopAnimation();
        SetCurrentImage(restImage);
    }
    KvPoint at = home;
    // At d = 100 the mine leans 10 px towards the cab; from d = 1001 upwards it leans 0 px.
    at.MoveTowards(cab, int(1000 / d));
    SetWorldPos(at.x, at.y);
}

void MINE::MoveByX(int step) {
    home.x += step;
    PIECE::MoveByX(step);
}
