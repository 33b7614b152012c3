/*
 * Keeps a sprite's motion state: own velocity in fine units, an optional path (either the
 * internally owned move or a game-owned trajectory), a carrier it rides, and rotation. Public
 * calls only record intent, queue end events or hand work to the kernel. Positions change only
 * through PlaceOwn, in kUnit steps per pixel, and velocities are in kSpeedUnit per pixel per
 * second. Carrier and rider links are kept in both directions. Each side is unlinked on
 * destruction so neither holds a dangling pointer.
 */
#include "lumen/kv_sprite.h"

#include "lumen/kernel.h"
#include "lumen/move_to_path.h"
#include "tessel/kv_log.h"

#include <algorithm>
#include <cmath>

using lumen::Kernel;
using lumen::kSpeedUnit;
using lumen::kUnit;

// The sprite is hidden before it registers, so it is never registered and shown at the same time
// when constructed invisible.
KvSprite::KvSprite(int group, bool autoRegister, bool visible) : KvTiledOverlay(480) {
    m_isSprite = true;
    SetGroup(group);
    if (!visible) KvOverlay::Hide();
    if (autoRegister) RegisterThis();
}

// The kernel forgets the sprite first. Then it leaves its carrier's rider list, and its own riders
// lose their carrier pointer.
KvSprite::~KvSprite() {
    Kernel::Get().ForgetSprite(this);
    if (m_carrier) {
        auto& riders = m_carrier->m_riders;
        riders.erase(std::remove(riders.begin(), riders.end(), this), riders.end());
        m_carrier = nullptr;
    }
    DetachRiders();
}

void KvSprite::DetachRiders() {
    for (KvSprite* r : m_riders) r->m_carrier = nullptr;
    m_riders.clear();
}

bool KvSprite::InitCopy(const KvTiledOverlay& source, bool withAnimation, bool) {
    return KvTiledOverlay::InitCopy(&source, withAnimation);
}

bool KvSprite::InitCopy(const KvTiledOverlay* source, bool withAnimation, bool) {
    return KvTiledOverlay::InitCopy(source, withAnimation);
}

void KvSprite::SetVelocity(int vx, int vy) {
    m_vx = int64_t(vx) * kSpeedUnit;
    m_vy = int64_t(vy) * kSpeedUnit;
    m_moveToV = false;
}

void KvSprite::AddVelocity(int dvx, int dvy) {
    m_vx += dvx;
    m_vy += dvy;
}

// The internal move reports its velocity already in fine units. A game trajectory gives whole
// px/s, scaled here, and contributes 0 once it is no longer moving.
int64_t KvSprite::PathVelocityX() {
    if (!m_path) return 0;
    if (m_path == m_moveTo.get()) return m_moveTo->VelocityX();
    return m_path->IsMoving() ? int64_t(m_path->CurrentVelocity().x) * kSpeedUnit : 0;
}

int64_t KvSprite::PathVelocityY() {
    if (!m_path) return 0;
    if (m_path == m_moveTo.get()) return m_moveTo->VelocityY();
    return m_path->IsMoving() ? int64_t(m_path->CurrentVelocity().y) * kSpeedUnit : 0;
}

// Adds each carrier's velocity up the chain. The depth cap of 64 bounds the recursion even though
// MoveWith already refuses cycles.
int64_t KvSprite::EffectiveVX(int depth) {
    int64_t v = m_vx + PathVelocityX();
    if (m_carrier && depth < 64) v += m_carrier->EffectiveVX(depth + 1);
    return v;
}

int64_t KvSprite::EffectiveVY(int depth) {
    int64_t v = m_vy + PathVelocityY();
    if (m_carrier && depth < 64) v += m_carrier->EffectiveVY(depth + 1);
    return v;
}

// Integer division truncates towards zero, and the result is held to the int range.
int KvSprite::GetXVelocity() {
    return static_cast<int>(std::clamp<int64_t>(EffectiveVX(0) / kSpeedUnit, INT32_MIN, INT32_MAX));
}
int KvSprite::GetYVelocity() {
    return static_cast<int>(std::clamp<int64_t>(EffectiveVY(0) / kSpeedUnit, INT32_MIN, INT32_MAX));
}

// The 1e9-pixel cap keeps dx * kUnit far inside int64, so the sum with the fine position stays
// representable. Rounding keeps sub-pixel parts: a dx of 0.5 moves half a pixel in fine units.
void KvSprite::Movef(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    // Far beyond any world: refused rather than overflowing the fine position.
    if (std::fabs(dx) > 1e9 || std::fabs(dy) > 1e9) return;
    PlaceOwn(m_fx + static_cast<int64_t>(std::llround(dx * double(kUnit))),
             m_fy + static_cast<int64_t>(std::llround(dy * double(kUnit))));
}

// The path pointer is cleared before Stop is called on the old path. The end event is queued with
// the kernel, not delivered here.
void KvSprite::EndPath(bool raiseEvent) {
    KvTrajectory* p = m_path;
    m_path = nullptr;
    if (p) p->Stop();
    if (raiseEvent) Kernel::Get().QueueEnd(this, Kernel::EndEvent::Move);
}

// For ms <= 0 the sprite is placed exactly at (x, y), and m_endAtNextFlip defers OnMoveEnd to the
// next flip. Otherwise a single MoveToPath, created on first use, is restarted from the current
// fine position.
void KvSprite::MoveTo(int x, int y, int ms) {
    EndPath(false);
    m_moveToV = false;
    m_endAtNextFlip = false;
    if (ms <= 0) {
        PlaceOwn(int64_t(x) * kUnit, int64_t(y) * kUnit);
        m_endAtNextFlip = true;
        return;
    }
    if (!m_moveTo) m_moveTo = std::make_unique<lumen::MoveToPath>();
    m_moveTo->Begin(m_fx, m_fy, x, y, ms);
    m_path = m_moveTo.get();
}

// The velocity has magnitude speed along the straight line to the target. For example, from (0,0)
// to (3,4) at 10 px/s, the distance is 5 pixels, giving vx = 6 px/s and vy = 8 px/s in kSpeedUnit.
// A distance under one fine step, or a speed <= 0, places the sprite at once.
void KvSprite::MoveToV(int x, int y, int speed) {
    EndPath(false);
    m_endAtNextFlip = false;
    m_moveToV = false;
    int64_t dx = int64_t(x) * kUnit - m_fx;
    int64_t dy = int64_t(y) * kUnit - m_fy;
    double distance = std::hypot(double(dx), double(dy));
    if (speed <= 0 || distance < 1.0) {
        m_vx = m_vy = 0;
        PlaceOwn(int64_t(x) * kUnit, int64_t(y) * kUnit);
        m_endAtNextFlip = true;
        return;
    }
    m_targetX = x;
    m_targetY = y;
    m_moveToV = true;
    m_vx = static_cast<int64_t>(std::llround(double(speed) * double(kSpeedUnit) * double(dx) / distance));
    m_vy = static_cast<int64_t>(std::llround(double(speed) * double(kSpeedUnit) * double(dy) / distance));
}

// Setting the current non-null path again changes nothing. Any other call, null included, also
// clears a pending MoveToV and a deferred end event.
void KvSprite::SetTrajectory(KvTrajectory* path) {
    if (m_path == path && path) return;
    KvTrajectory* old = m_path;
    m_path = nullptr;
    // Replacing the kernel's own move stops it; a game path is left as the game set it.
    if (old && old == m_moveTo.get()) old->Stop();
    m_moveToV = false;
    m_endAtNextFlip = false;
    m_path = path;
}

KvTrajectory* KvSprite::GetTrajectory() {
    return m_path;
}

// A game trajectory counts as moving by its started flag, and the internal move by whether it is
// running.
bool KvSprite::IsMoving() {
    if (m_moveToV) return true;
    if (!m_path) return false;
    if (m_path == m_moveTo.get()) return m_moveTo->IsRunning();
    return m_path->started;
}

// Walks up the proposed carrier's chain. Meeting this sprite there means the ride would form a
// loop. On acceptance the sprite moves from its old carrier's rider list to the new one, and the
// new carrier's fine position at that moment is stored.
void KvSprite::MoveWith(KvSprite* carrier) {
    if (carrier == m_carrier) return;
    for (KvSprite* c = carrier; c; c = c->m_carrier) {
        if (c == this) {
            KvLog(KV_WARN, "a sprite cannot ride itself or a sprite that rides it; the ride is refused");
            return;
        }
    }
    if (m_carrier) {
        auto& riders = m_carrier->m_riders;
        riders.erase(std::remove(riders.begin(), riders.end(), this), riders.end());
    }
    m_carrier = carrier;
    if (carrier) {
        carrier->m_riders.push_back(this);
        m_carrierLastX = carrier->m_fx;
        m_carrierLastY = carrier->m_fy;
    }
}

void KvSprite::SetAngularVelocity(int degreesPerSecond) {
    m_angularVelocity = degreesPerSecond;
    m_rotating = false;
}

// During RotateTo, thousandths of a degree per millisecond equal degrees per second. For example,
// 0 to 90000 in 1000 ms gives 90.
int KvSprite::GetAngularVelocity() const {
    if (m_rotating) {
        if (m_rotateMs <= 0) return 0;
        return static_cast<int>((int64_t(m_rotateTo) - m_rotateFrom) / m_rotateMs);
    }
    return m_angularVelocity;
}

// Ends any constant spin. The target is held to the int range in thousandths of a degree, and the
// turn starts from the current angle on a restarted clock.
void KvSprite::RotateTo(int degrees, int ms) {
    m_angularVelocity = 0;
    int target = static_cast<int>(std::clamp<int64_t>(int64_t(degrees) * 1000, INT32_MIN, INT32_MAX));
    if (ms <= 0) {
        m_rotating = false;
        Set1000Angle(target);
        return;
    }
    m_rotating = true;
    m_rotateFrom = Get1000Angle();
    m_rotateTo = target;
    m_rotateMs = ms;
    m_rotateClock.Restart();
}

// The flag makes repeated calls hand the sprite to DeleteLater only once.
void KvSprite::DeleteMe() {
    if (m_deleteMe) return;
    m_deleteMe = true;
    Kernel::Get().DeleteLater(this);
}

void KvSprite::RegisterCollision(const char* typeA, const char* typeB) {
    Kernel::Get().RegisterCollision(typeA, typeB);
}
