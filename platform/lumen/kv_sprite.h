#pragma once
// KvSprite: a tiled overlay that moves (velocity, timed moves, paths, riding another sprite),
// turns, collides with the registered type pairs and can be deleted by the kernel.

#include "tessel/kv_trajectory.h"
#include "lumen/kv_tiled_overlay.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumen {
class MoveToPath;
}

class KvSprite : public KvTiledOverlay {
public:
    // Registers itself at construction when autoRegister.
    explicit KvSprite(int group = 1, bool autoRegister = true, bool visible = true);
    ~KvSprite() override;

    // New pictures keep position, velocity, type, group, registration, visibility, draw flag,
    // mirror and angle; the frame becomes 0 and a running animation stops.
    using KvTiledOverlay::InitKeyed;
    using KvTiledOverlay::InitMasked;
    bool InitCopy(const KvTiledOverlay& source, bool withAnimation = false, bool reserved = false);
    bool InitCopy(const KvTiledOverlay* source, bool withAnimation = false, bool reserved = false);
    bool InitBlank(int width, int height, bool reserved = false) {
        return KvOverlay::InitBlank(width, height);
    }

    // Pixels per second.
    void SetVelocity(int vx, int vy);
    // Thousandths of a pixel per second.
    void AddVelocity(int dvx, int dvy);
    // Pixels per second gained every 10 ms frame (100 x the value in px/s^2).
    void SetXAccel(int ax) { m_ax = ax; }
    void SetYAccel(int ay) { m_ay = ay; }
    // Own velocity + the running path's or move's + the carrier's, in whole pixels per second.
    virtual int GetXVelocity();
    virtual int GetYVelocity();

    // Relative move keeping fractions; non-finite values are ignored.
    void Movef(double dx, double dy);
    // Straight, constant speed, ends exactly on (x, y) with OnMoveEnd; ms <= 0: at once, the
    // event at the next flip.
    void MoveTo(int x, int y, int ms);
    // Towards (x, y) at speed px/s; placed exactly on it with OnMoveEnd.
    void MoveToV(int x, int y, int speed);
    // Follows a path (not owned; null clears).
    void SetTrajectory(KvTrajectory* path);
    KvTrajectory* GetTrajectory();
    bool IsMoving();

    // Rides a carrier (null ends it); a cycle is refused.
    void MoveWith(KvSprite* carrier);
    KvSprite* GetCarrier() const { return m_carrier; }

    // Degrees per second.
    void SetAngularVelocity(int degreesPerSecond);
    int GetAngularVelocity() const;
    // Turns linearly to exactly deg in ms (at once for ms <= 0); no OnMoveEnd.
    void RotateTo(int degrees, int ms);

    // Deleted by the kernel later in the same flip; no further callbacks. Idempotent.
    void DeleteMe();
    bool IsDeleted() const { return m_deleteMe; }

    virtual void OnCollision(CString otherType, const ISECT_INFO* info) {}
    virtual void OnSpriteCollision(KvSprite* other) {}
    virtual void OnMoveEnd() {}

    static void RegisterCollision(const char* typeA, const char* typeB);

private:
    friend class lumen::Kernel;

    void DetachRiders();
    void EndPath(bool raiseEvent);
    int64_t PathVelocityX();
    int64_t PathVelocityY();
    int64_t EffectiveVX(int depth);
    int64_t EffectiveVY(int depth);

    int64_t m_vx = 0; // thousandths of px/s
    int64_t m_vy = 0;
    int m_ax = 0;
    int m_ay = 0;

    KvTrajectory* m_path = nullptr;
    std::unique_ptr<lumen::MoveToPath> m_moveTo;
    bool m_moveToV = false;
    int m_targetX = 0;
    int m_targetY = 0;
    bool m_endAtNextFlip = false;

    KvSprite* m_carrier = nullptr;
    std::vector<KvSprite*> m_riders;
    int64_t m_carrierLastX = 0;
    int64_t m_carrierLastY = 0;

    int m_angularVelocity = 0; // degrees per second
    bool m_rotating = false;
    int m_rotateFrom = 0;
    int m_rotateTo = 0;
    int m_rotateMs = 0;
    lumen::KernelClock m_rotateClock{false};

    bool m_deleteMe = false;
    uint64_t m_motionStamp = 0;
};

// A sprite that never registers itself.
class KvManualSprite : public KvSprite {
public:
    explicit KvManualSprite(int group = 1, bool visible = true) : KvSprite(group, false, visible) {}
};
