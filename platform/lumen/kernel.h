#pragma once
// The kernel's lists and the phases of one SpriteFlip. One per process, never destroyed.
//
// Callbacks may change anything mid-flip (create, register, unregister, delete overlays), so each
// phase walks a snapshot; an overlay that dies nulls itself in every working list, and entries
// that left the registry are skipped.

#include "lumen/kv_overlay.h"
#include "lumen/motion.h"
#include "tessel/kv_tick_count.h"

#include <cstdint>
#include <string>
#include <vector>

class KvSprite;
class KvTiledOverlay;
class KvButton;

namespace lumen {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

class Kernel {
public:
    static Kernel& Get();

    // Registry.
    void Register(KvOverlay* o);
    void Unregister(KvOverlay* o);
    // Called by every overlay's destructor: leaves every list the kernel keeps.
    void Forget(KvOverlay* o);
    // Called by every sprite's destructor (while it still is one): leaves the deletion lists.
    void ForgetSprite(KvSprite* s);
    int RegisteredCount() const { return static_cast<int>(m_registered.size() - m_holes); }
    // Registered overlays in draw order (back to front), sorted now.
    const std::vector<KvOverlay*>& DrawOrder();
    // Whether a is drawn before (behind) b.
    static bool DrawnBefore(const KvOverlay* a, const KvOverlay* b);
    static uint64_t RegSeqOf(const KvOverlay* o);

    // Collision pairs and interned types (ASCII case ignored; "" never collides).
    void RegisterCollision(const char* a, const char* b);
    int TypeId(const CString& type);
    uint32_t TypeEpoch() const { return m_typeEpoch; }

    // The kernel clock: a pausable timer; SpriteFlip measures its steps on it.
    int64_t ClockMs() const { return m_clock.ElapsedMs(); }
    uint64_t FlipSerial() const { return m_flipSerial; }

    // World, scroll, limits, wrap.
    int64_t ScrollX() const { return m_scrollX; }
    int64_t ScrollY() const { return m_scrollY; }
    CSize Scroll(int dx, int dy);
    void ResetWorld();
    void SetWrap(int w, int h);
    SIZE GetWrap() const;
    void SetScrollLimits(const RECT& r);
    RECT GetWorldRect() const;
    void SetPlayfield(const RECT& r);
    RECT Playfield() const { return m_playfield; }
    RECT ScreenBounds() const { return RECT{0, 0, kScreenWidth, kScreenHeight}; }

    // Shaking.
    void StartScreenShake(const POINT* offsets, int count, int ms, bool restart);
    POINT ScreenShakeOffset();

    // Frames.
    void SpriteFlip();
    void Flip();
    bool InFlip() const { return m_inFlip; }
    int FramesPerSecond();
    void ForceRedrawAll();
    // What the last SpriteFlip spent drawing its overlays and presenting (nanoseconds of the
    // monotonic clock), so a benchmark can tell them from the simulation around them.
    struct FrameCost {
        int64_t drawNs = 0;
        int64_t presentNs = 0;
    };
    FrameCost LastFrameCost() const { return m_lastCost; }
    // A warning, once, when free back-end memory drops below this many MiB (0: never).
    void SetLowMemoryThreshold(int mb) { m_lowMemoryMb = mb; }
    // Draws one overlay's current frame (the base DrawToBack).
    void DrawOverlay(KvOverlay& o);

    // Deferred deletion.
    void DeleteLater(KvSprite* s);
    bool IsPendingDelete(const KvSprite* s) const;
    // Deletes what is pending now (shut-down).
    void DeletePending();

    // Motion and animation end events, delivered in phase 4.
    enum class EndEvent { Move, Animation };
    void QueueEnd(KvOverlay* o, EndEvent e);

    // Everything back to a fresh kernel (tests; registered overlays are only forgotten).
    void ResetForTests();

    // Pixel test between two overlays (screen positions); fills both infos when asked.
    bool PixelContact(KvOverlay& a, KvOverlay& b, KvOverlay::ISECT_INFO* infoA, KvOverlay::ISECT_INFO* infoB);

    // The cursor as the kernel knows it (logical screen point).
    POINT Cursor() const { return m_cursor; }
    void SetCursor(POINT p) { m_cursor = p; }

private:
    Kernel();

    struct Contact {
        KvOverlay* a;
        KvOverlay* b;
        KvOverlay::ISECT_INFO infoA;
        KvOverlay::ISECT_INFO infoB;
    };
    struct PendingEnd {
        KvOverlay* o;
        EndEvent e;
        uint64_t seq;
    };

    void PhaseMotion(int64_t dt);
    void MoveSprite(KvSprite* s, int64_t dt);
    void PhaseWrap();
    void PhaseAnimation();
    void PhaseEndEvents();
    void PhaseCollisions();
    void PhaseDeletion();
    void PhaseDraw();
    void Present();
    void TakeSnapshot();
    bool Alive(KvOverlay* o) const { return o != nullptr; }
    void ClampScroll();
    bool Collides(KvOverlay* o);
    bool Paired(int a, int b) const;

    // Closes up the nulls that unregistered overlays left in the two lists below.
    void Compact();

    // Registration order; an unregistered overlay leaves a null until the list is compacted.
    std::vector<KvOverlay*> m_registered;
    std::vector<KvOverlay*> m_drawOrder; // the same overlays and nulls, in draw order
    size_t m_holes = 0;                  // nulls in each of the two
    uint64_t m_regCounter = 0;

    // Working lists of a flip (members, so their storage is reused every frame).
    std::vector<KvOverlay*> m_snapshot;
    std::vector<KvOverlay*> m_candidates;
    std::vector<Contact> m_contacts;
    std::vector<PendingEnd> m_ends;
    std::vector<PendingEnd> m_delivering;
    std::vector<KvSprite*> m_pendingDelete;
    std::vector<KvSprite*> m_deleting;
    std::vector<std::pair<KvOverlay*, int64_t>> m_wrapMoves;
    uint64_t m_endSeq = 0;

    std::vector<std::string> m_types; // lower case
    std::vector<uint8_t> m_pairs;     // m_types.size() squared
    uint32_t m_typeEpoch = 1;

    KvTickCount m_clock;
    int64_t m_lastFlipMs = 0;
    bool m_flipped = false;
    bool m_inFlip = false;
    uint64_t m_flipSerial = 0;

    int64_t m_scrollX = 0;
    int64_t m_scrollY = 0;
    bool m_hasLimits = false;
    int64_t m_limitL = 0, m_limitT = 0, m_limitR = 0, m_limitB = 0;
    int m_wrapW = -1;
    int m_wrapH = -1;
    RECT m_playfield{0, 0, kScreenWidth, kScreenHeight};

    std::vector<POINT> m_shakeOffsets;
    int m_shakeMs = 0;
    KvTickCount m_shakeTimer{false};

    // Frame times of the last second (frame clock), for FramesPerSecond.
    FrameCost m_lastCost;
    static constexpr int kFpsRing = 512;
    uint64_t m_frameTimes[kFpsRing] = {};
    int m_frameHead = 0;
    int m_frameCount = 0;
    uint64_t m_firstFrame = 0;

    POINT m_cursor{0, 0};
    int m_lowMemoryMb = 0;
    bool m_lowMemoryWarned = false;
};

} // namespace lumen
