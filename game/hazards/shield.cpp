#include "hazards/shield.h"

#include "chime/kv_wave.h"
#include "common/game_host.h"
#include "common/game_states.h"
#include "common/once_per_run.h"
#include "hazards/trigger_collision_type.h"
#include "hazards/wobble_y.h"
#include "lumen/lumen.h"
#include "lumen/motion.h"

#include <algorithm>
#include <climits>
#include <cstdint>

SHIELD::SHIELD(const KvInifile::SECTION& section)
    : ActivatableGameSprite(section), wobble(new WobbleY(InternalRect())) {
    UseTriggerCollisionType(*this, section);
    Activate = section.Get("Activate");
    Deactivate = section.Get("Deactivate");
    StartAnimation(false, false);
}

SHIELD::~SHIELD() {
    if (wobbleAttached) RemoveLocalTransform(wobble);
    delete wobble;
}

void SHIELD::OnCollision(CString otherType, const ISECT_INFO* info) {
    HitFromBelow();
}

void SHIELD::HitFromBelow() {
    if (!g_app) return;
    KvSprite& cab = g_app->Cab();
    const int vx = cab.GetXVelocity();
    const int vy = cab.GetYVelocity();
    if (vy >= 0) return;
    const long long speed2 = (long long)vx * vx + (long long)vy * vy;
    if (speed2 >= BreakSpeed2)
        BreakThrough();
    else
        Bounce(speed2, vy);
}

bool SHIELD::CabArrivesFromBelow() {
    if (!g_app || g_app->CurrentState() != PLAYING || !IsVisible() || !IsRegistered()) return false;
    KvSprite& cab = g_app->Cab();
    if (!cab.IsVisible() || !cab.IsRegistered()) return false;
    const int64_t vy = cab.GetYVelocity();
    if (vy >= 0) return false;
    const int64_t vx = cab.GetXVelocity();
    // How far the cab may move in the kernel's longest step.
    const int64_t reachY = lumen::LongestStepReach(-vy);
    const int64_t reachX = lumen::LongestStepReach(vx < 0 ? -vx : vx);
    const CRect c = cab.WorldRect();
    const CRect me = WorldRect();
    return int64_t(c.left) - reachX < me.right && int64_t(c.right) + reachX > me.left &&
           int64_t(c.top) - reachY < me.bottom && c.bottom > me.top;
}

void SHIELD::BreakThrough() {
    // An empty Activate names nothing (an object without an Id is not meant).
    if (Activate.IsEmpty()) return;
    ActivatableGameSprite* passage = ActivatableGameSprite::Find(Activate);
    if (!passage) return;
    passage->Activate();
    KvSprite& cab = g_app->Cab();
    cab.SetWorldPosCenter(passage->WorldXCenter(), passage->WorldYCenter() - game_rules::kShieldDropAbove);
    cab.SetVelocity(0, 0);
    LUMEN::Scroll(LUMEN::ScrXRes() / 2 - cab.ScreenX(), LUMEN::ScrYRes() / 2 - cab.ScreenY());
    ActivatableGameSprite::ActivateIds(Deactivate, false, nullptr);
    ActivatableGameSprite::Deactivate();
}

void SHIELD::Bounce(long long speed2, int vy) {
    static KvWave wobbleSound;
    static OncePerRun wobbleSoundMade;
    if (wobbleSoundMade.First()) {
        wobbleSound.Create("Fast Break Wobble.wav");
    }
    if (!wobbleAttached) {
        AddLocalTransform(wobble);
        wobbleAttached = true;
        PlaceWobble();
    }
    wobble->amplitude = int(std::max<long long>(4, speed2 * 20 / BreakSpeed2));
    wobble->active = true;
    wobble->Restart();
    // Thousandths: the cab's vertical velocity is reversed.
    g_app->Cab().AddVelocity(0, int(std::clamp<long long>(-2000LL * vy, INT_MIN, INT_MAX)));
    wobbleSound.Play();
}

void SHIELD::PlaceWobble() {
    wobble->locked = false;
    wobble->Translate(ScreenX() - wobble->left, ScreenY() - wobble->top, false);
}

void SHIELD::Update() {
    // The kernel tells the cab of a contact before the shield, and the cab's own impact test would
    // destroy it on any hit of 100 px/s or more: the shield meets the cab on its way up instead,
    // before this frame moves it in.
    if (CabArrivesFromBelow()) HitFromBelow();
    if (!wobbleAttached) return;
    if (!wobble->active) {
        RemoveLocalTransform(wobble);
        wobbleAttached = false;
        return;
    }
    // Effect areas lie on the screen: the wobble follows the shield as the world scrolls.
    PlaceWobble();
}

void SHIELD::OnPlayStart() {
    ActivatableGameSprite::Activate();
    ActivatableGameSprite::ActivateIds(Deactivate, true, nullptr);
    ActivatableGameSprite::ActivateIds(Activate, false, nullptr);
}
