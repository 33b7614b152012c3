/*
 * Each fragment is a sprite that is also its own timer: Taxi::Explode shows, restarts and launches
 * it, and every draw then adds fall speed, hides it two seconds on and sometimes sheds fire.
 */
#include "cab/taxi_debris.h"

#include "animation/kv_fire_effect.h"
#include "tessel/kv_point.h"
#include "tessel/kv_random.h"

TaxiDebris::TaxiDebris() : KvSprite(1, true, true), KvTickCount(true) {}

TaxiDebris::~TaxiDebris() = default;

void TaxiDebris::DrawToBack() {
    KvSprite::DrawToBack();
    // Falls by 2 units per frame.
    AddVelocity(0, 2000);
    // Restarting on expiry leaves the timer running, ready for the next Explode to restart it.
    if (!IsPaused() && ElapsedMs() >= 2000) {
        Restart();
        Hide();
    }
    if (RandomProb() < 0.1) {
        const KvPoint centre(ScreenXCenter(), ScreenYCenter());
        const KvPoint velocity(GetXVelocity(), GetYVelocity());
        KvFireEffect::Emit(&centre, &velocity, 1, 1);
    }
}
