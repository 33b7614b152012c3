#pragma once
// A cannon's shot line: the fireball's middle leaves the muzzle, half the cannon's height from its
// middle along the barrel, and flies straight on. An angle of 0 points up, 90 left. Worked out with
// the kernel's integer trigonometry, so the level checker and the route tests reckon with the very
// integers the cannon fires with. Header only, like game_rules.h.

#include "common/game_rules.h"
#include "common/segment_box.h"
#include "tessel/kv_math.h"

namespace cannon_shot {

struct Point {
    int x = 0;
    int y = 0;
};

// A vector this long along a barrel at `angle` whole degrees: a fireball's velocity for its speed,
// or, long enough, a ray past the end of any world.
inline Point Along(int angle, int length) {
    const int phi = angle + 90;
    return {ACosB(length, phi), ASinB(length, phi)};
}

// Where the fireball's middle leaves a cannon `height` px tall whose middle is (cx, cy).
inline Point Muzzle(int cx, int cy, int height, int angle) {
    const Point d = Along(angle, height / 2);
    return {cx + d.x, cy + d.y};
}

// A shot far enough to leave any level: a ray.
constexpr int kPastAnyLevel = 1000000;

// Whether a fireball fired at `aim` from a cannon `height` px tall whose middle is (cx, cy) has its
// middle in the box (left, top, right, bottom) anywhere from the muzzle to where `speed` px/s
// carries it in `seconds`.
inline bool ShotMeetsBox(int cx, int cy, int height, int aim, int speed, double seconds, double left,
                         double top, double right, double bottom) {
    const Point from = Muzzle(cx, cy, height, aim);
    const Point v = Along(aim, speed);
    return SegmentHitsBox(from.x, from.y, from.x + v.x * seconds, from.y + v.y * seconds, left, top, right,
                          bottom);
}

// The fan: before each shot a cannon turns to any whole degree from the first aim to the last.
constexpr int FanFirst(int angle) {
    return angle - game_rules::kFanHalfDegrees;
}
constexpr int FanLast(int angle) {
    return angle + game_rules::kFanHalfDegrees;
}

} // namespace cannon_shot
