#pragma once
// ELEVATOR: one part of a level's lift system of three shafts and three floors. Drivers
// (Orientation "Bottom") ride between the floors on a timer and drag the car of their shaft; the
// car of the middle shaft is the carrier, which flies up out of the level on its own when the
// passenger asks to go up while its driver stands at the top floor. The cab lands on every part
// as on moving ground.

#include "level_objects/game_sprite.h"
#include "pixkit/kv_straight_line_smooth.h"
#include "tessel/kv_tick_count.h"

class ELEVATOR : public GameSprite, public KvTickCount {
public:
    explicit ELEVATOR(const KvInifile::SECTION& section);
    ~ELEVATOR() override;

    // Places the attached partner at its offset after drawing.
    void DrawToBack() override;
    // A dragged car tells the cab its driver's vertical velocity.
    int GetYVelocity() override;
    void Update() override;
    void OnLevelStart() override;

    bool wasAtTop = false;
    int partnerOffset = 0;
    int handedYVelocity = 0;
    KvStraightLineSmooth path;
    ELEVATOR* partner = nullptr;

    // Shared by every elevator: the first non-zero values of the sections, until the last
    // elevator is gone.
    static unsigned MoveTime;
    static unsigned WaitTime;
    // World Y of the top, middle and bottom floor and world X of the left, middle and right
    // shaft, set by the third driver and the third car of a level.
    static int floorTop;
    static int floorMiddle;
    static int floorBottom;
    static int shaftLeft;
    static int shaftMiddle;
    static int shaftRight;
    // The car of the middle shaft; null until a level starts.
    static ELEVATOR* carrier;
    static int InstanceCount();

    // A driver's next ride from where it stands at y (wasAtTop: it last left the top floor, not the
    // bottom one): from the top or the bottom floor to the middle one, from anywhere else on to the
    // end floor it did not come from. `wasAtTop` is what the driver then keeps.
    struct Leg {
        int to = 0;
        bool wasAtTop = false;
    };
    static Leg NextLeg(int y, bool wasAtTop);

private:
    // Moving, or wholly above the world's top.
    static bool CarrierAway();
    // This object drags the carrier, the carrier is home and the passenger asks to go up.
    bool CarrierMayLeave() const;
    // Along the object's own path from where it is, in ms.
    void Travel(int x, int y, long long ms);
    // A landed cab standing on this part rides it.
    void CarryLandedCab();

    bool driver = false;
    // Where this object stood when it last drew: the partner is attached while it stands at its
    // offset from there (the kernel has moved this object before the draw).
    int drawnY = 0;
};
