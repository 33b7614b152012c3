/*
 * Keeps the registered overlays and runs each frame's flip: SpriteFlip moves sprites, wraps world
 * overlays, advances tiled animations, delivers queued end events, finds and reports pixel
 * collisions, deletes queued sprites, then draws in sorted order and presents. Two lists,
 * registration order and draw order, each remember every overlay's slot in them, so Unregister
 * leaves a null and both lists close up in bulk. Each phase walks a snapshot of a list, and Forget
 * nulls a dying overlay in the snapshot, the contacts, the candidates and the end-event queues, so
 * callbacks that delete overlays mid-phase leave only skipped entries. Scroll, limits, wrap,
 * playfield and screen shake feed both the motion phases and DrawOverlay.
 */
#include "lumen/kernel.h"

#include "lumen/backend.h"
#include "lumen/blit.h"
#include "lumen/kv_sprite.h"
#include "lumen/move_to_path.h"
#include "lumen/picture.h"
#include "tessel/kv_log.h"
#include "win32/tick_clock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace lumen {
namespace {

// ASCII lowercase; null gives an empty string.
std::string Lower(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Draw order, back to front: group descending, world before screen-fixed, depth descending,
// registration order.
struct DrawsBefore {
    bool operator()(const KvOverlay* a, const KvOverlay* b) const {
        if (a->GetGroup() != b->GetGroup()) return a->GetGroup() > b->GetGroup();
        // World overlays sort before screen-fixed ones within a group: true when a is in the world
        // and b is not.
        bool wa = a->m_inWorld != 0;
        bool wb = b->m_inWorld != 0;
        if (wa != wb) return wa;
        if (a->GetZPos() != b->GetZPos()) return a->GetZPos() > b->GetZPos();
        // Registration sequences are unique, so the order is total and never ties.
        return RegSeq(a) < RegSeq(b);
    }
    static uint64_t RegSeq(const KvOverlay* o);
};

// Nulls rather than erases, so loops indexing the list keep their places.
void NullOut(std::vector<KvOverlay*>& list, const KvOverlay* o) {
    for (KvOverlay*& p : list)
        if (p == o) p = nullptr;
}

void EraseFrom(std::vector<KvOverlay*>& list, const KvOverlay* o) {
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
}

struct Candidate {
    KvOverlay* o;
    int64_t l, t, r, b;
    int type;
    bool sprite;
};

// Never destroyed, like the kernel, and reused between frames so it keeps its capacity.
std::vector<Candidate>& Candidates() {
    static std::vector<Candidate>* list = new std::vector<Candidate>;
    return *list;
}

// Drops the nulls from one of the kernel's lists, telling each overlay its new place in it.
void CloseHoles(std::vector<KvOverlay*>& list, size_t KvOverlay::*slot) {
    // n is the next free slot and the survivors keep their order, writing their slot through the
    // member pointer: [A, null, B] gives A slot 0, B slot 1 and size 2.
    size_t n = 0;
    for (KvOverlay* o : list) {
        if (!o) continue;
        o->*slot = n;
        list[n++] = o;
    }
    list.resize(n);
}

// Scratch list of sprite indices into the candidates, kept between frames like Candidates.
std::vector<size_t>& SpritePlaces() {
    static std::vector<size_t>* list = new std::vector<size_t>;
    return *list;
}

} // namespace

// The registration sequence is private to the overlay; the kernel is its friend.
uint64_t DrawsBefore::RegSeq(const KvOverlay* o) {
    return Kernel::RegSeqOf(o);
}

Kernel& Kernel::Get() {
    static Kernel* kernel = new Kernel; // never destroyed: overlays die at exit in any order
    return *kernel;
}

Kernel::Kernel() : m_clock(true) {}

uint64_t Kernel::RegSeqOf(const KvOverlay* o) {
    return o->m_regSeq;
}

// Also the hit-test order for Input::ButtonAt: of two overlays, the one sorting later is drawn
// later and lies on top.
bool Kernel::DrawnBefore(const KvOverlay* a, const KvOverlay* b) {
    return DrawsBefore()(a, b);
}

void Kernel::Register(KvOverlay* o) {
    // Null and already registered overlays are ignored.
    if (!o || o->m_registered) return;
    o->m_registered = true;
    // Sequences start at 1 and only grow, so 0 never belongs to a registered overlay.
    o->m_regSeq = ++m_regCounter;
    o->m_regSlot = m_registered.size();
    m_registered.push_back(o);
    o->m_drawSlot = m_drawOrder.size();
    // A new overlay goes to the end of the draw order; the next DrawOrder sorts it into place.
    m_drawOrder.push_back(o);
}

// A level's thousands of tiles are unregistered one by one when it ends: each leaves a null in its
// slots, and the lists close up once half of them are nulls.
void Kernel::Unregister(KvOverlay* o) {
    // Unregistered and null overlays are ignored.
    if (!o || !o->m_registered) return;
    o->m_registered = false;
    // Slots are trusted only when both lists still hold this overlay at the recorded places.
    const bool inSlots = o->m_regSlot < m_registered.size() && m_registered[o->m_regSlot] == o &&
                         o->m_drawSlot < m_drawOrder.size() && m_drawOrder[o->m_drawSlot] == o;
    if (!inSlots) {
        // Not where it was put (a copy of a registered overlay says it is registered too).
        EraseFrom(m_registered, o);
        EraseFrom(m_drawOrder, o);
        // Erasing shifted other overlays' entries, so Compact rewrites every slot.
        Compact();
        return;
    }
    m_registered[o->m_regSlot] = nullptr;
    m_drawOrder[o->m_drawSlot] = nullptr;
    // m_holes counts nulls in both lists at once, since they hold the same overlays; with 10 slots
    // the sixth hole (12 > 10) compacts.
    if (++m_holes * 2 > m_registered.size()) Compact();
}

void Kernel::Compact() {
    CloseHoles(m_registered, &KvOverlay::m_regSlot);
    CloseHoles(m_drawOrder, &KvOverlay::m_drawSlot);
    m_holes = 0;
}

void Kernel::Forget(KvOverlay* o) {
    // Nulling instead of erasing keeps indices valid for phase loops that may be running.
    if (o->m_registered) Unregister(o);
    NullOut(m_snapshot, o);
    for (Contact& c : m_contacts) {
        if (c.a == o) c.a = nullptr;
        if (c.b == o) c.b = nullptr;
    }
    for (PendingEnd& e : m_ends)
        if (e.o == o) e.o = nullptr;
    for (PendingEnd& e : m_delivering)
        if (e.o == o) e.o = nullptr;
    for (Candidate& c : Candidates())
        if (c.o == o) c.o = nullptr;
}

void Kernel::ForgetSprite(KvSprite* s) {
    m_pendingDelete.erase(std::remove(m_pendingDelete.begin(), m_pendingDelete.end(), s),
                          m_pendingDelete.end());
    // Nulled rather than erased so the DeletePending loop skips it without losing its place.
    for (KvSprite*& p : m_deleting)
        if (p == s) p = nullptr;
}

const std::vector<KvOverlay*>& Kernel::DrawOrder() {
    // Compacting first keeps nulls out of the sort, whose comparison dereferences every entry.
    if (m_holes > 0) Compact();
    // Nearly sorted from the last frame: insertion sort is linear then.
    auto& v = m_drawOrder;
    DrawsBefore before;
    for (size_t i = 1; i < v.size(); ++i) {
        KvOverlay* o = v[i];
        size_t j = i;
        while (j > 0 && before(o, v[j - 1])) {
            v[j] = v[j - 1];
            // Each shifted overlay's slot is updated as it moves, so slots stay right for
            // Unregister.
            v[j]->m_drawSlot = j;
            --j;
        }
        if (j != i) {
            v[j] = o;
            o->m_drawSlot = j;
        }
    }
    return v;
}

void Kernel::RegisterCollision(const char* a, const char* b) {
    // Names are stored lowercase; an empty name on either side registers nothing.
    std::string la = Lower(a);
    std::string lb = Lower(b);
    if (la.empty() || lb.empty()) return;
    // Returns the index of a known name, or appends it and grows the n x n pair matrix to (n+1) x
    // (n+1) with the new row and column zero.
    auto intern = [this](const std::string& s) {
        for (size_t i = 0; i < m_types.size(); ++i)
            if (m_types[i] == s) return static_cast<int>(i);
        size_t n = m_types.size();
        std::vector<uint8_t> grown((n + 1) * (n + 1), 0);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) grown[i * (n + 1) + j] = m_pairs[i * n + j];
        m_pairs.swap(grown);
        m_types.push_back(s);
        return static_cast<int>(n);
    };
    int ia = intern(la);
    int ib = intern(lb);
    size_t n = m_types.size();
    // Pairs are symmetric, and a type may pair with itself when a and b name the same type.
    m_pairs[size_t(ia) * n + size_t(ib)] = 1;
    m_pairs[size_t(ib) * n + size_t(ia)] = 1;
    // Bumping the epoch makes Collides re-resolve every overlay's cached type id.
    ++m_typeEpoch;
}

// Compares case-insensitively against the lowercase names without allocating; an empty or unknown
// type gives -1, which Collides takes as not colliding.
int Kernel::TypeId(const CString& type) {
    const char* t = type;
    if (!t || !*t) return -1;
    size_t len = std::strlen(t);
    for (size_t i = 0; i < m_types.size(); ++i) {
        const std::string& s = m_types[i];
        if (s.size() != len) continue;
        bool same = true;
        for (size_t k = 0; k < len && same; ++k) {
            char c = t[k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == s[k];
        }
        if (same) return static_cast<int>(i);
    }
    return -1;
}

bool Kernel::Paired(int a, int b) const {
    size_t n = m_types.size();
    // Negative ids are never paired.
    return a >= 0 && b >= 0 && m_pairs[size_t(a) * n + size_t(b)] != 0;
}

// World, scroll, limits, wrap ----------------------------------------------------------------

void Kernel::ClampScroll() {
    // Without limits scrolling is free, and a wrapped axis is never clamped.
    if (!m_hasLimits) return;
    int64_t vw = int64_t(m_playfield.right) - m_playfield.left;
    int64_t vh = int64_t(m_playfield.bottom) - m_playfield.top;
    if (m_wrapW <= 0) {
        int64_t hi = m_limitR - vw;
        // When the view is wider than the limits, the scroll pins to the left limit; with limits
        // 0..1000 and a playfield 640 wide, scrollX stays in 0..360.
        m_scrollX = hi < m_limitL ? m_limitL : std::clamp(m_scrollX, m_limitL, hi);
    }
    if (m_wrapH <= 0) {
        int64_t hi = m_limitB - vh;
        m_scrollY = hi < m_limitT ? m_limitT : std::clamp(m_scrollY, m_limitT, hi);
    }
}

CSize Kernel::Scroll(int dx, int dy) {
    int64_t oldX = m_scrollX;
    int64_t oldY = m_scrollY;
    m_scrollX -= dx;
    m_scrollY -= dy;
    ClampScroll();
    // Returns the shift actually applied after clamping, in the sign of dx: from scrollX 10 with
    // left limit 0, dx 30 clamps to 0 and returns 10.
    return CSize(static_cast<LONG>(oldX - m_scrollX), static_cast<LONG>(oldY - m_scrollY));
}

void Kernel::ResetWorld() {
    // Limits, wrap and playfield are kept.
    m_scrollX = m_scrollY = 0;
}

void Kernel::SetWrap(int w, int h) {
    auto check = [](int value, int screen, const char* axis) {
        // -1 asks for no wrap; zero, negative or narrower-than-screen values are refused with a
        // warning and also become -1.
        if (value == -1) return -1;
        if (value <= 0 || value < screen) {
            KvLog(KV_WARN, "wrap %s of %d refused (below the screen's %d): no wrap", axis, value, screen);
            return -1;
        }
        return value;
    };
    m_wrapW = check(w, kScreenWidth, "width");
    m_wrapH = check(h, kScreenHeight, "height");
}

SIZE Kernel::GetWrap() const {
    return SIZE{m_wrapW, m_wrapH};
}

void Kernel::SetScrollLimits(const RECT& r) {
    m_hasLimits = true;
    m_limitL = r.left;
    m_limitT = r.top;
    m_limitR = r.right;
    m_limitB = r.bottom;
}

RECT Kernel::GetWorldRect() const {
    // The screen by default, the limits when set, and a wrapped axis spans 0 to its wrap size.
    RECT r{0, 0, kScreenWidth, kScreenHeight};
    if (m_hasLimits)
        r = RECT{static_cast<LONG>(m_limitL), static_cast<LONG>(m_limitT), static_cast<LONG>(m_limitR),
                 static_cast<LONG>(m_limitB)};
    if (m_wrapW > 0) {
        r.left = 0;
        r.right = m_wrapW;
    }
    if (m_wrapH > 0) {
        r.top = 0;
        r.bottom = m_wrapH;
    }
    return r;
}

void Kernel::SetPlayfield(const RECT& r) {
    RECT c;
    // Clipped to the screen; a playfield entirely off screen becomes the whole screen.
    if (!Clip(r, ScreenBounds(), c)) {
        KvLog(KV_WARN, "playfield (%d, %d, %d, %d) lies off the screen; the whole screen is used", r.left,
              r.top, r.right, r.bottom);
        c = ScreenBounds();
    }
    m_playfield = c;
}

// Shaking -------------------------------------------------------------------------------------

void Kernel::StartScreenShake(const POINT* offsets, int count, int ms, bool restart) {
    // A shake is running while its step index is within its offsets; the max keeps the division
    // valid before any shake was set.
    bool running = !m_shakeOffsets.empty() &&
                   m_shakeTimer.ElapsedMs() / std::max(1, m_shakeMs) < int64_t(m_shakeOffsets.size());
    if (running && !restart) return;
    // Without offsets nothing changes, even when restart was asked.
    if (!offsets || count <= 0) return;
    m_shakeOffsets.assign(offsets, offsets + count);
    m_shakeMs = std::max(1, ms);
    m_shakeTimer.Restart();
}

POINT Kernel::ScreenShakeOffset() {
    if (m_shakeOffsets.empty()) return POINT{0, 0};
    // With three offsets of 20 ms, 45 ms elapsed gives step 2 and 60 ms ends the shake and clears
    // it; a negative elapsed time counts as 0.
    int64_t step = std::max<int64_t>(0, m_shakeTimer.ElapsedMs()) / m_shakeMs;
    if (step >= int64_t(m_shakeOffsets.size())) {
        m_shakeOffsets.clear();
        return POINT{0, 0};
    }
    return m_shakeOffsets[size_t(step)];
}

// Deletion and end events ------------------------------------------------------------------------

void Kernel::DeleteLater(KvSprite* s) {
    // Duplicates are ignored so a sprite is deleted once.
    if (std::find(m_pendingDelete.begin(), m_pendingDelete.end(), s) == m_pendingDelete.end())
        m_pendingDelete.push_back(s);
}

bool Kernel::IsPendingDelete(const KvSprite* s) const {
    return std::find(m_pendingDelete.begin(), m_pendingDelete.end(), s) != m_pendingDelete.end();
}

void Kernel::DeletePending() {
    // Appended, not swapped: sprites left over by a destructor that threw are still deleted.
    m_deleting.insert(m_deleting.end(), m_pendingDelete.begin(), m_pendingDelete.end());
    m_pendingDelete.clear();
    for (size_t i = 0; i < m_deleting.size(); ++i) {
        KvSprite* s = m_deleting[i];
        // The slot is cleared before delete, and ForgetSprite nulls any other slot for the same
        // sprite, so nothing is deleted twice.
        m_deleting[i] = nullptr;
        if (s) delete s;
    }
    m_deleting.clear();
}

void Kernel::QueueEnd(KvOverlay* o, EndEvent e) {
    // The sequence only grows, ordering one overlay's events in PhaseEndEvents.
    m_ends.push_back(PendingEnd{o, e, ++m_endSeq});
}

// The flip ---------------------------------------------------------------------------------------

void Kernel::TakeSnapshot() {
    // The phases loop over this copy, so overlays registered during a phase wait for the next
    // snapshot.
    m_snapshot.assign(m_registered.begin(), m_registered.end());
}

void Kernel::SpriteFlip() {
    if (m_inFlip) {
        KvWarnOnce("nested-flip", "SpriteFlip called from inside a flip's callback: ignored");
        return;
    }
    // Ends the flip however it ends (a callback may throw to the main loop).
    struct FlipGuard {
        Kernel& k;
        ~FlipGuard() {
            k.m_inFlip = false;
            k.m_snapshot.clear();
            k.m_contacts.clear();
            k.m_delivering.clear();
        }
    };
    m_inFlip = true;
    FlipGuard guard{*this};
    // The serial stamps once-per-frame work: motion, animation, and the video memory check.
    ++m_flipSerial;
    int64_t now = m_clock.ElapsedMs();
    // Milliseconds since the last flip, clamped to 0..kMaxStepMs; the first flip moves nothing.
    int64_t dt = m_flipped ? std::clamp<int64_t>(now - m_lastFlipMs, 0, kMaxStepMs) : 0;
    m_lastFlipMs = now;
    m_flipped = true;

    // Motion comes before wrap so wrap sees final positions, end events queued by motion and
    // animation are delivered in this same flip, and queued sprites are deleted before drawing.
    PhaseMotion(dt);
    PhaseWrap();
    PhaseAnimation();
    PhaseEndEvents();
    PhaseCollisions();
    PhaseDeletion();
    const auto drawStart = std::chrono::steady_clock::now();
    PhaseDraw();
    const auto presentStart = std::chrono::steady_clock::now();
    Present();
    const auto end = std::chrono::steady_clock::now();
    // Draw and present costs are measured separately, in nanoseconds.
    m_lastCost.drawNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(presentStart - drawStart).count();
    m_lastCost.presentNs = std::chrono::duration_cast<std::chrono::nanoseconds>(end - presentStart).count();
}

void Kernel::PhaseMotion(int64_t dt) {
    TakeSnapshot();
    for (size_t i = 0; i < m_snapshot.size(); ++i) {
        KvOverlay* o = m_snapshot[i];
        // Only registered sprites not marked for deletion move.
        if (!o || !o->m_registered || !o->m_isSprite) continue;
        auto* s = static_cast<KvSprite*>(o);
        if (s->m_deleteMe) continue;
        MoveSprite(s, dt);
    }
}

void Kernel::MoveSprite(KvSprite* s, int64_t dt) {
    // A sprite already moved this flip, such as a carrier moved for its rider, is not moved again.
    if (s->m_motionStamp == m_flipSerial) return;
    s->m_motionStamp = m_flipSerial;
    KvSprite* carrier = s->m_carrier;
    // Carriers move first, so riders follow this frame's displacement.
    if (carrier && carrier->m_registered && !carrier->m_deleteMe) MoveSprite(carrier, dt);
    carrier = s->m_carrier; // the carrier's callbacks may have ended the ride

    // Rotation.
    if (s->m_rotating) {
        // A timed rotation goes linearly from m_rotateFrom to m_rotateTo: 0 to 90000 over 1000 ms
        // gives 22500 at 250 ms, and ends exactly on the target.
        int64_t e = s->m_rotateClock.ElapsedMs();
        if (e >= s->m_rotateMs) {
            s->m_rotating = false;
            s->Set1000Angle(s->m_rotateTo);
        } else if (e > 0) {
            s->Set1000Angle(static_cast<int>(s->m_rotateFrom +
                                             (int64_t(s->m_rotateTo) - s->m_rotateFrom) * e / s->m_rotateMs));
        }
    } else if (s->m_angularVelocity != 0 && dt > 0) {
        // Otherwise a constant angular velocity in thousandths of a degree per millisecond, kept
        // within one turn.
        int64_t a = s->Get1000Angle() + int64_t(s->m_angularVelocity) * dt;
        s->Set1000Angle(static_cast<int>(a % 360000));
    }

    // Positions are fixed point, kUnit units per pixel.
    int64_t fx = s->m_fx;
    int64_t fy = s->m_fy;
    bool ended = false;
    if (s->m_endAtNextFlip) {
        s->m_endAtNextFlip = false;
        ended = true;
    }
    bool onPath = false;
    KvTrajectory* path = s->m_path;
    // The move-to-path object writes the position and returns true on arrival, which ends the
    // move.
    if (path && path == s->m_moveTo.get()) {
        onPath = true;
        if (s->m_moveTo->FinePosition(fx, fy)) {
            s->m_path = nullptr;
            s->m_moveTo->Stop();
            ended = true;
        }
    } else if (path) {
        bool finished = path->IsFinished();
        if (finished || path->IsMoving()) {
            onPath = true;
            KvPoint p = path->CurrentPosition();
            int64_t x = p.x;
            int64_t y = p.y;
            if (path->centred) {
                x -= s->Width() / 2;
                y -= s->Height() / 2;
            }
            fx = x * kUnit;
            fy = y * kUnit;
            if (finished) {
                s->m_path = nullptr;
                path->Stop();
                ended = true;
            }
        }
    }
    if (!onPath && dt > 0) {
        // An acceleration adds its value in px/s every 10 ms frame: the menus' slide-outs (40, 10)
        // leave the screen in well under a second.
        s->m_vx += int64_t(s->m_ax) * kAccelPerMs * dt;
        s->m_vy += int64_t(s->m_ay) * kAccelPerMs * dt;
        // Travel turns a velocity and dt into a fixed-point displacement.
        int64_t dx = Travel(s->m_vx, dt);
        int64_t dy = Travel(s->m_vy, dt);
        // A velocity move to a target arrives once this step is at least as long as the remaining
        // distance, compared squared in 128 bits so large coordinates cannot overflow; the sprite
        // then snaps to the target and stops.
        if (s->m_moveToV) {
            __int128 rx = __int128(s->m_targetX) * kUnit - fx;
            __int128 ry = __int128(s->m_targetY) * kUnit - fy;
            if (__int128(dx) * dx + __int128(dy) * dy >= rx * rx + ry * ry) {
                fx = int64_t(s->m_targetX) * kUnit;
                fy = int64_t(s->m_targetY) * kUnit;
                s->m_vx = s->m_vy = 0;
                s->m_moveToV = false;
                ended = true;
            } else {
                fx += dx;
                fy += dy;
            }
        } else {
            fx += dx;
            fy += dy;
        }
    }
    if (carrier) {
        // Riders add how far the carrier moved since they last saw it, which the carrier's motion
        // above has already updated.
        fx += carrier->m_fx - s->m_carrierLastX;
        fy += carrier->m_fy - s->m_carrierLastY;
        s->m_carrierLastX = carrier->m_fx;
        s->m_carrierLastY = carrier->m_fy;
    }
    s->PlaceOwn(fx, fy);
    // The end is queued, not called, so OnMoveEnd runs in PhaseEndEvents outside the motion loop.
    if (ended) QueueEnd(s, EndEvent::Move);
}

void Kernel::PhaseWrap() {
    if (m_wrapW <= 0 && m_wrapH <= 0) return;
    TakeSnapshot();
    const int64_t vw = int64_t(m_playfield.right) - m_playfield.left;
    const int64_t vh = int64_t(m_playfield.bottom) - m_playfield.top;
    for (size_t i = 0; i < m_snapshot.size(); ++i) {
        KvOverlay* o = m_snapshot[i];
        if (!o || !o->m_registered || !o->m_inWorld) continue;
        int64_t before = o->m_fx;
        if (m_wrapW > 0) {
            // Keep the centre in [view centre - w/2, view centre - w/2 + w).
            const int64_t lo = m_scrollX + vw / 2 - m_wrapW / 2;
            // Moves one period per step, at most 64 times, and stops once the centre is inside,
            // when the overlay was forgotten, or when MoveByX left it in place; with wrap 1000, lo
            // 0 and centre 2300, three steps of -1000 bring it to 300.
            for (int guard = 0; guard < 64 && m_snapshot[i]; ++guard) {
                int64_t centre = FloorDiv(o->m_fx, kUnit) + o->Width() / 2;
                int step = centre < lo ? m_wrapW : centre >= lo + m_wrapW ? -m_wrapW : 0;
                if (step == 0) break;
                int64_t was = o->m_fx;
                o->MoveByX(step);
                if (!m_snapshot[i] || o->m_fx == was) break; // died, or an override that does not move
            }
        }
        if (!m_snapshot[i]) continue;
        if (m_wrapH > 0) {
            const int64_t lo = m_scrollY + vh / 2 - m_wrapH / 2;
            int64_t centre = FloorDiv(o->m_fy, kUnit) + o->Height() / 2;
            // Vertically the whole count is found at once, rounding up from below: wrap 500, lo 0
            // and centre -1200 give (1200+499)/500 = 3 periods, ending at 300; centre 1200 gives
            // -2, ending at 200.
            int64_t periods = centre < lo              ? (lo - centre + m_wrapH - 1) / m_wrapH
                              : centre >= lo + m_wrapH ? -((centre - lo) / m_wrapH)
                                                       : 0;
            if (periods != 0) o->PlaceOwn(o->m_fx, o->m_fy + periods * m_wrapH * kUnit);
        }
        if (!m_snapshot[i]) continue;
        // Riders measure their carrier's motion: a wrap shift is not motion.
        if (o->m_isSprite) {
            auto* s = static_cast<KvSprite*>(o);
            // The X shift is measured from the position before this wrap, and each rider's last
            // seen carrier X moves with it.
            int64_t shiftX = o->m_fx - before;
            for (KvSprite* r : s->m_riders) r->m_carrierLastX += shiftX;
        }
    }
}

void Kernel::PhaseAnimation() {
    TakeSnapshot();
    for (size_t i = 0; i < m_snapshot.size(); ++i) {
        KvOverlay* o = m_snapshot[i];
        if (!o || !o->m_registered) continue;
        o->OwnShakeOffset();
        // The stamp is shared with DrawOverlay, so an animation advances at most once per frame
        // either way.
        if (!o->m_isTiled || o->m_animatedFrame == m_flipSerial) continue;
        if (o->m_isSprite && static_cast<KvSprite*>(o)->m_deleteMe) continue;
        o->m_animatedFrame = m_flipSerial;
        if (static_cast<KvTiledOverlay*>(o)->AdvanceAnimation()) QueueEnd(o, EndEvent::Animation);
    }
    // Called to clear a shake that has run out.
    ScreenShakeOffset();
}

void Kernel::PhaseEndEvents() {
    // Swapped so events queued during delivery wait in m_ends for the next flip.
    m_delivering.swap(m_ends);
    m_ends.clear();
    // Registration order; events of one overlay in the order they happened (seq is unique, so a
    // plain sort is stable and allocates nothing).
    std::sort(m_delivering.begin(), m_delivering.end(), [](const PendingEnd& a, const PendingEnd& b) {
        // Forgotten entries have no overlay, sort first with key 0 and are skipped.
        uint64_t sa = a.o ? a.o->m_regSeq : 0;
        uint64_t sb = b.o ? b.o->m_regSeq : 0;
        return sa != sb ? sa < sb : a.seq < b.seq;
    });
    for (size_t i = 0; i < m_delivering.size(); ++i) {
        KvOverlay* o = m_delivering[i].o;
        if (!o || !o->m_registered) continue;
        // Move ends go only to sprites not marked for deletion; other events go to the tiled
        // overlay's OnAnimationEnd.
        if (m_delivering[i].e == EndEvent::Move) {
            if (!o->m_isSprite) continue;
            auto* s = static_cast<KvSprite*>(o);
            if (s->m_deleteMe) continue;
            s->OnMoveEnd();
        } else {
            if (o->m_isSprite && static_cast<KvSprite*>(o)->m_deleteMe) continue;
            static_cast<KvTiledOverlay*>(o)->OnAnimationEnd();
        }
    }
    m_delivering.clear();
}

bool Kernel::Collides(KvOverlay* o) {
    if (!o || !o->m_registered || !o->IsVisible() || !o->GetPicture()) return false;
    if (o->m_isSprite && static_cast<KvSprite*>(o)->m_deleteMe) return false;
    // The type id is cached per overlay and resolved again only after the epoch changed.
    if (o->m_typeEpoch != m_typeEpoch) {
        o->m_typeId = TypeId(o->m_type);
        o->m_typeEpoch = m_typeEpoch;
    }
    return o->m_typeId >= 0;
}

void Kernel::PhaseCollisions() {
    if (m_types.empty()) return;
    TakeSnapshot();
    std::vector<Candidate>& cands = Candidates();
    cands.clear();
    for (KvOverlay* o : m_snapshot) {
        if (!Collides(o)) continue;
        int64_t x = o->ScreenX();
        int64_t y = o->ScreenY();
        int64_t w = o->Width();
        int64_t h = o->Height();
        // Zero-sized overlays cannot touch anything.
        if (w <= 0 || h <= 0) continue;
        cands.push_back(Candidate{o, x, y, x + w, y + h, o->m_typeId, o->m_isSprite});
    }
    // Sorted by left edge for a sweep: an inner loop stops at the first candidate starting at or
    // past a's right edge.
    std::sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.l < b.l; });
    // The sprites' places among them: an overlay that is no sprite is tested against the sprites
    // after it only, so that many plain overlays side by side (a level's tiles stacked over one
    // another) cost what their number costs, not its square.
    std::vector<size_t>& sprites = SpritePlaces();
    sprites.clear();
    for (size_t i = 0; i < cands.size(); ++i)
        if (cands[i].sprite) sprites.push_back(i);
    m_contacts.clear();
    const auto test = [&](const Candidate& a, const Candidate& b) {
        // Horizontal overlap is already given by the sweep; touching edges do not count.
        if (b.t >= a.b || a.t >= b.b) return;
        if (!Paired(a.type, b.type)) return;
        // The earlier registered overlay becomes side a, so contacts do not depend on sweep order.
        bool aFirst = a.o->m_regSeq < b.o->m_regSeq;
        Contact c{aFirst ? a.o : b.o, aFirst ? b.o : a.o, {}, {}};
        if (PixelContact(*c.a, *c.b, &c.infoA, &c.infoB)) m_contacts.push_back(c);
    };
    for (size_t i = 0; i < cands.size(); ++i) {
        const Candidate& a = cands[i];
        if (a.sprite) {
            // A sprite meets every later candidate in the sweep, a plain overlay only the later
            // sprites: a pair of plain overlays is never tested, and a mixed pair is found from
            // whichever comes first.
            for (size_t j = i + 1; j < cands.size() && cands[j].l < a.r; ++j) test(a, cands[j]);
        } else {
            // The first sprite placed after i.
            for (auto k = std::upper_bound(sprites.begin(), sprites.end(), i);
                 k != sprites.end() && cands[*k].l < a.r; ++k)
                test(a, cands[*k]);
        }
    }
    // Emptied before any callback runs; Forget also nulls any entry left here.
    cands.clear();
    // No callback has run yet, so every pointer here is still set.
    std::sort(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        return x.a->m_regSeq != y.a->m_regSeq ? x.a->m_regSeq < y.a->m_regSeq : x.b->m_regSeq < y.b->m_regSeq;
    });
    // Every call re-checks that both still live, are registered and shown, and that the
    // receiver has not asked to be deleted.
    auto usable = [](KvOverlay* o) { return o && o->m_registered && o->IsVisible(); };
    auto canReceive = [&](KvOverlay* r, KvOverlay* other) {
        return usable(r) && usable(other) && r->m_isSprite && !static_cast<KvSprite*>(r)->m_deleteMe;
    };
    for (size_t i = 0; i < m_contacts.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            // Taken again each side, since a callback may have nulled either overlay of the
            // contact.
            Contact& c = m_contacts[i];
            KvOverlay* r = side == 0 ? c.a : c.b;
            KvOverlay* other = side == 0 ? c.b : c.a;
            if (!canReceive(r, other)) continue;
            // The receiver gets a copy, so the stored info stays as found.
            KvOverlay::ISECT_INFO info = side == 0 ? c.infoA : c.infoB;
            static_cast<KvSprite*>(r)->OnCollision(other->GetType(), &info);
            Contact& again = m_contacts[i];
            r = side == 0 ? again.a : again.b;
            other = side == 0 ? again.b : again.a;
            // OnSpriteCollision follows only when both are still usable after OnCollision and the
            // other is a sprite.
            if (!canReceive(r, other) || !other->m_isSprite) continue;
            static_cast<KvSprite*>(r)->OnSpriteCollision(static_cast<KvSprite*>(other));
        }
    }
    m_contacts.clear();
}

bool Kernel::PixelContact(KvOverlay& a, KvOverlay& b, KvOverlay::ISECT_INFO* infoA,
                          KvOverlay::ISECT_INFO* infoB) {
    // Zeroed first, so a miss leaves zeros.
    if (infoA) *infoA = KvOverlay::ISECT_INFO{0, 0, 0, 0, 0, 0, 0};
    if (infoB) *infoB = KvOverlay::ISECT_INFO{0, 0, 0, 0, 0, 0, 0};
    Picture* pa = a.GetPicture();
    Picture* pb = b.GetPicture();
    if (!pa || !pb) return false;
    const int aw = a.Width(), ah = a.Height(), bw = b.Width(), bh = b.Height();
    if (aw <= 0 || ah <= 0 || bw <= 0 || bh <= 0) return false;
    const int64_t ax = a.ScreenX(), ay = a.ScreenY(), bx = b.ScreenX(), by = b.ScreenY();
    const int64_t l = std::max(ax, bx), t = std::max(ay, by);
    const int64_t r = std::min(ax + aw, bx + bw), btm = std::min(ay + ah, by + bh);
    if (l >= r || t >= btm) return false;
    const uint8_t* ma = pa->Opacity();
    const uint8_t* mb = pb->Opacity();
    if (!ma || !mb) return false;
    // Frames are rectangles within the picture, and the opacity mask uses the picture width as its
    // row stride.
    const CRect fa = a.GetImageRect(a.m_frame);
    const CRect fb = b.GetImageRect(b.m_frame);
    const size_t sa = size_t(pa->Width());
    const size_t sb = size_t(pb->Width());
    int64_t count = 0;
    int64_t q[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    int64_t sumX[2] = {0, 0}, sumY[2] = {0, 0};
    for (int64_t y = t; y < btm; ++y) {
        const int ja = static_cast<int>(y - ay);
        const int jb = static_cast<int>(y - by);
        // Mirroring flips the local row within the frame, as the horizontal lookup below flips the
        // column.
        const uint8_t* rowA = ma + size_t(fa.top + (a.m_mirrorY ? ah - 1 - ja : ja)) * sa + size_t(fa.left);
        const uint8_t* rowB = mb + size_t(fb.top + (b.m_mirrorY ? bh - 1 - jb : jb)) * sb + size_t(fb.left);
        // Quadrants per overlay: 0 top left, 1 top right, 2 bottom left, 3 bottom right, split at
        // half size; with height 5, rows 0 and 1 are top, rows 2 to 4 bottom.
        const int qa = ja < ah / 2 ? 0 : 2;
        const int qb = jb < bh / 2 ? 0 : 2;
        for (int64_t x = l; x < r; ++x) {
            const int ia = static_cast<int>(x - ax);
            const int ib = static_cast<int>(x - bx);
            // A pixel counts only where both masks are nonzero.
            if (!rowA[a.m_mirrorX ? aw - 1 - ia : ia] || !rowB[b.m_mirrorX ? bw - 1 - ib : ib]) continue;
            ++count;
            ++q[0][qa + (ia < aw / 2 ? 0 : 1)];
            ++q[1][qb + (ib < bw / 2 ? 0 : 1)];
            sumX[0] += ia;
            sumY[0] += ja;
            sumX[1] += ib;
            sumY[1] += jb;
        }
    }
    if (count == 0) return false;
    auto fill = [&](KvOverlay::ISECT_INFO* info, int side) {
        if (!info) return;
        // Counts saturate at INT32_MAX; x and y are each overlay's average local coordinate of the
        // overlapping pixels, and count is nonzero here.
        auto sat = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT32_MAX)); };
        info->tl = sat(q[side][0]);
        info->tr = sat(q[side][1]);
        info->bl = sat(q[side][2]);
        info->br = sat(q[side][3]);
        info->impact = sat(count);
        info->x = static_cast<int>(sumX[side] / count);
        info->y = static_cast<int>(sumY[side] / count);
    };
    fill(infoA, 0);
    fill(infoB, 1);
    return true;
}

void Kernel::PhaseDeletion() {
    DeletePending();
}

void Kernel::PhaseDraw() {
    // Nothing is drawn while the back end is not open.
    if (!Backend::Get().IsOpen()) return;
    ScreenRect(ScreenBounds(), 0, 0, false);
    const std::vector<KvOverlay*>& order = DrawOrder();
    // Drawn from a copy, so Forget during drawing nulls an entry instead of changing the list.
    m_snapshot.assign(order.begin(), order.end());
    for (size_t i = 0; i < m_snapshot.size(); ++i) {
        KvOverlay* o = m_snapshot[i];
        if (!o || !o->m_registered || !o->IsVisible()) continue;
        o->DrawToBack();
    }
}

void Kernel::Present() {
    Backend::Get().Present();
    for (KvOverlay* o : m_registered)
        if (o && o->m_redraw > 0) --o->m_redraw;
    uint64_t now = GetTickCount64();
    if (m_frameCount == 0) m_firstFrame = now;
    // A ring of the last kFpsRing present times, newest just before m_frameHead.
    m_frameTimes[m_frameHead] = now;
    m_frameHead = (m_frameHead + 1) % kFpsRing;
    if (m_frameCount < kFpsRing) ++m_frameCount;
    // Checked on serials 1, 101, 201 and so on, and warned once.
    if (m_lowMemoryMb > 0 && !m_lowMemoryWarned && m_flipSerial % 100 == 1) {
        uint64_t free = Backend::Get().FreeVideoMemory();
        if (free < uint64_t(m_lowMemoryMb) * 1024 * 1024) {
            m_lowMemoryWarned = true;
            KvLog(KV_WARN, "video memory is low: %llu KiB free",
                  static_cast<unsigned long long>(free / 1024));
        }
    }
}

int Kernel::FramesPerSecond() {
    uint64_t now = GetTickCount64();
    // Reports 100 until a full second has passed since the first frame, then counts presents
    // within the last second, newest first, at least 1 and at most kFpsRing.
    if (m_frameCount == 0 || now - m_firstFrame < 1000) return 100;
    int n = 0;
    for (int i = 0; i < m_frameCount; ++i) {
        uint64_t t = m_frameTimes[(m_frameHead - 1 - i + kFpsRing) % kFpsRing];
        if (now - t >= 1000) break;
        ++n;
    }
    return std::max(1, n);
}

void Kernel::Flip() {
    // Presents only, without running any phase.
    Backend::Get().Present();
}

void Kernel::ForceRedrawAll() {
    for (KvOverlay* o : m_registered)
        if (o) o->m_redraw = 2;
}

void Kernel::DrawOverlay(KvOverlay& o) {
    if (o.m_isTiled && o.m_animatedFrame != m_flipSerial) {
        // Drawn by its owner: the animation moves at most once per frame.
        o.m_animatedFrame = m_flipSerial;
        if (static_cast<KvTiledOverlay&>(o).AdvanceAnimation())
            static_cast<KvTiledOverlay&>(o).OnAnimationEnd();
    }
    Picture* p = o.GetPicture();
    // Nothing is drawn when drawing is off, without a picture, or with a count of 0 or less.
    if (!o.m_draw || !p || o.m_count <= 0) return;
    POINT own = o.OwnShakeOffset();
    POINT screen = ScreenShakeOffset();
    BlitRequest req;
    req.picture = p;
    req.src = o.GetImageRect(o.m_frame);
    // The pixel part of the fixed-point position, minus the scroll for world overlays, plus the
    // overlay's own and the screen's shake.
    int64_t x = FloorDiv(o.m_fx, kUnit) - (o.m_inWorld ? m_scrollX : 0) + own.x + screen.x;
    int64_t y = FloorDiv(o.m_fy, kUnit) - (o.m_inWorld ? m_scrollY : 0) + own.y + screen.y;
    // Positions beyond 2^30 either way are not drawn, which keeps the int conversion in range.
    if (x < -(int64_t(1) << 30) || x > (int64_t(1) << 30) || y < -(int64_t(1) << 30) ||
        y > (int64_t(1) << 30))
        return;
    req.x = static_cast<int>(x);
    req.y = static_cast<int>(y);
    req.mirrorX = o.m_mirrorX;
    req.mirrorY = o.m_mirrorY;
    // Only the last transform and light pushed are used.
    req.angle = o.m_angle % 360000;
    req.transform = o.m_transforms.empty() ? nullptr : o.m_transforms.back();
    req.light = o.m_lights.empty() ? nullptr : o.m_lights.back();

    RECT clip = ScreenBounds();
    // Clipped to the playfield when asked; nothing is drawn when the two are disjoint.
    if (o.m_clipToPlayfield && !Clip(clip, m_playfield, clip)) return;
    if (o.m_clipRects.empty()) {
        Blit(req, clip);
        return;
    }
    // Only the parts inside at least one clip rectangle, each pixel once.
    constexpr int kMaxPieces = 32;
    const int64_t offX = o.m_inWorld ? m_scrollX : 0;
    const int64_t offY = o.m_inWorld ? m_scrollY : 0;
    for (size_t i = 0; i < o.m_clipRects.size(); ++i) {
        const RECT& cr = o.m_clipRects[i];
        // Clip rectangles are in world coordinates for world overlays; converted to the screen and
        // clamped to the int range.
        RECT screenRect{static_cast<LONG>(std::clamp<int64_t>(cr.left - offX, INT32_MIN, INT32_MAX)),
                        static_cast<LONG>(std::clamp<int64_t>(cr.top - offY, INT32_MIN, INT32_MAX)),
                        static_cast<LONG>(std::clamp<int64_t>(cr.right - offX, INT32_MIN, INT32_MAX)),
                        static_cast<LONG>(std::clamp<int64_t>(cr.bottom - offY, INT32_MIN, INT32_MAX))};
        RECT pieces[kMaxPieces];
        int n = 0;
        if (Clip(screenRect, clip, pieces[0])) n = 1;
        // Each earlier rectangle is cut out of the pieces, so an overlap is drawn only by the
        // first rectangle containing it; at most kMaxPieces pieces are kept.
        for (size_t j = 0; j < i && n > 0; ++j) {
            const RECT& pr = o.m_clipRects[j];
            RECT cut{static_cast<LONG>(pr.left - offX), static_cast<LONG>(pr.top - offY),
                     static_cast<LONG>(pr.right - offX), static_cast<LONG>(pr.bottom - offY)};
            RECT next[kMaxPieces];
            int m = 0;
            for (int k = 0; k < n; ++k) {
                const RECT& a = pieces[k];
                RECT common;
                if (!Clip(a, cut, common)) {
                    if (m < kMaxPieces) next[m++] = a;
                    continue;
                }
                // A piece minus the common part splits into up to four: from 0..100 x 0..100 minus
                // 25..75 x 25..75, the top band 0..100 x 0..25, left 0..25 x 25..75, right 75..100
                // x 25..75 and bottom 0..100 x 75..100.
                RECT parts[4] = {{a.left, a.top, a.right, common.top},
                                 {a.left, common.top, common.left, common.bottom},
                                 {common.right, common.top, a.right, common.bottom},
                                 {a.left, common.bottom, a.right, a.bottom}};
                for (const RECT& part : parts)
                    if (part.left < part.right && part.top < part.bottom && m < kMaxPieces) next[m++] = part;
            }
            std::copy(next, next + m, pieces);
            n = m;
        }
        for (int k = 0; k < n; ++k) Blit(req, pieces[k]);
    }
}

void Kernel::ResetForTests() {
    // Registered overlays are told they are no longer registered; queued sprites are dropped
    // without being deleted.
    for (KvOverlay* o : m_registered)
        if (o) o->m_registered = false;
    m_registered.clear();
    m_drawOrder.clear();
    m_holes = 0;
    m_pendingDelete.clear();
    m_ends.clear();
    m_types.clear();
    m_pairs.clear();
    ++m_typeEpoch;
    m_scrollX = m_scrollY = 0;
    m_hasLimits = false;
    // -1 is no wrap on either axis, as SetWrap stores it.
    m_wrapW = m_wrapH = -1;
    m_playfield = ScreenBounds();
    m_shakeOffsets.clear();
    m_flipped = false;
    m_frameCount = 0;
    m_frameHead = 0;
    m_cursor = POINT{0, 0};
}

} // namespace lumen
