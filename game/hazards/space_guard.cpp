/*
 * Drives a solid guard that keeps to one axis line through its home point and steps towards the
 * cab, until the panel message reads " UP PLEASE!"; from then on it orbits the cab. Update picks
 * Patrol or Orbit. Once attacking is set it stays set until OnPlayStart clears it, together with
 * the orbit state. The power-up and alarm sounds are file-wide. Only soundOwner, the last guard
 * constructed, plays or stops them, though any destructor stops both.
 */
#include "hazards/space_guard.h"

#include "chime/kv_wave.h"
#include "common/game_host.h"
#include "common/once_per_run.h"
#include "lumen/lumen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// Cleared only by the owner's own destructor; each new guard takes ownership in its constructor.
SPACE_GUARD* SPACE_GUARD::soundOwner = nullptr;

namespace {

KvWave powerUpSound;
KvWave alarmLoop;
OncePerRun soundsMade;

// The orbit's step per update, and the full turn at which the angle wraps.
constexpr float kOneDegree = 0.017453292f;
constexpr float kTurn = 6.2831853f;

int ClampInt(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

SPACE_GUARD::SPACE_GUARD(const KvInifile::SECTION& section) : GameSprite(section) {
    if (soundsMade.First()) {
        powerUpSound.Create("Onslaught power up.ogg");
        alarmLoop.Create("Onslaught loop.ogg");
    }
    // Any Direction other than exactly "X" moves the guard along Y.
    alongY = section.Get("Direction") != "X";
    // The centre placed by the section; each patrol step is measured from it, so the guard never
    // drifts.
    homeX = WorldXCenter();
    homeY = WorldYCenter();
    StartAnimation(false, false);
    SetType("Land");
    soundOwner = this;
}

// Stops the shared sounds even when another guard owns them.
SPACE_GUARD::~SPACE_GUARD() {
    powerUpSound.Stop();
    alarmLoop.Stop();
    if (soundOwner == this) soundOwner = nullptr;
}

void SPACE_GUARD::StopSounds() {
    if (soundOwner != this) return;
    powerUpSound.Stop();
    alarmLoop.Stop();
}

void SPACE_GUARD::Show() {
    GameSprite::Show();
    // The alarm comes back only if the guard was already attacking when it was hidden.
    if (soundOwner == this && attacking) alarmLoop.Play(0, 0, 1);
}

void SPACE_GUARD::Hide() {
    GameSprite::Hide();
    StopSounds();
}

void SPACE_GUARD::OnPlayStart() {
    attacking = false;
    angleSet = false;
    radiusReached = false;
    StopSounds();
}

void SPACE_GUARD::OnPlayStop() {
    StopSounds();
}

void SPACE_GUARD::Update() {
    if (!g_app) return;
    // Any other message keeps the guard patrolling; once it is attacking, the message no longer
    // matters.
    if (!attacking && g_app->GetPanelMessage() != " UP PLEASE!") {
        SetVelocity(0, 0);
        Patrol();
        return;
    }
    const bool wasAttacking = attacking;
    attacking = true;
    if (soundOwner == this) {
        // Power-up plays on the first attacking update; the alarm loop starts once neither sound
        // is playing, and starts again whenever it stops.
        if (!wasAttacking) powerUpSound.Play();
        if (!powerUpSound.IsPlaying() && !alarmLoop.IsPlaying()) alarmLoop.Play(0, 0, 1);
    }
    Orbit();
}

void SPACE_GUARD::Patrol() {
    const KvSprite& cab = g_app->Cab();
    const int64_t cabX = cab.WorldXCenter();
    const int64_t cabY = cab.WorldYCenter();
    // The nearer the cab comes to the guard's line, the further the guard steps out towards it.
    const int64_t d = alongY ? std::abs(homeX - cabX) : std::abs(homeY - cabY);
    if (d == 0) return;
    // step = 5000 / d, capped at 135 along Y or 150 along X. A cab 50 px off the line gives 100,
    // and one 20 px off gives 250, capped to 135. With d 0 the guard stays where it is.
    const int64_t step = std::min<int64_t>(5000 / d, alongY ? 135 : 150);
    if (alongY) {
        // Moves from home towards the cab but never past its coordinate.
        const int64_t y =
            homeY < cabY ? std::min<int64_t>(homeY + step, cabY) : std::max<int64_t>(homeY - step, cabY);
        SetWorldPosCenter(homeX, ClampInt(y));
    } else {
        const int64_t x =
            homeX < cabX ? std::min<int64_t>(homeX + step, cabX) : std::max<int64_t>(homeX - step, cabX);
        SetWorldPosCenter(ClampInt(x), homeY);
    }
}

void SPACE_GUARD::Orbit() {
    KvSprite& cab = g_app->Cab();
    const double cabX = cab.WorldXCenter();
    const double cabY = cab.WorldYCenter();
    const double dx = WorldXCenter() - cabX;
    const double dy = WorldYCenter() - cabY;
    // The first orbiting update starts the angle where the guard already stands relative to the
    // cab.
    if (!angleSet) {
        angle = float(std::atan2(dy, dx));
        angleSet = true;
    }
    // The largest circle round the cab inside the world, 49 px kept free at the bottom. A world
    // that wraps sideways has no left or right edge.
    const RECT world = LUMEN::GetWorldRect();
    double maxR = std::min(cabY - world.top, double(world.bottom) - 49 - cabY);
    if (LUMEN::GetWrap().cx <= 0) maxR = std::min({maxR, cabX - world.left, double(world.right) - cabX});

    double r;
    // Until the circle is reached the radius is 2 px less than the current distance each update,
    // so a guard 300 px away with maxR 200 closes 2 px per update. Once r falls below maxR it is
    // set to maxR for good.
    if (!radiusReached) {
        r = std::sqrt(dx * dx + dy * dy) - 2;
        if (r < maxR) {
            r = maxR;
            radiusReached = true;
        }
    } else {
        const double vx = cab.GetXVelocity();
        const double vy = cab.GetYVelocity();
        // After that the circle widens by a fifth of the cab's speed: a cab at 100 px/s puts the
        // guard at maxR + 20.
        r = maxR + 0.2 * std::sqrt(vx * vx + vy * vy);
    }
    // One degree per update, so a full orbit takes 360 updates.
    angle += kOneDegree;
    if (angle > kTurn) angle -= kTurn; // the same place, without losing float precision over time
    SetWorldPosCenter(ClampInt(int64_t(cabX) + int64_t(r * std::cos(angle))),
                      ClampInt(int64_t(cabY) + int64_t(r * std::sin(angle))));
}
