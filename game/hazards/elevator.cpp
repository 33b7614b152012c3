/*
 * Coordinates the lift parts of a level through shared statics. Each driver's Y and each car's X
 * are collected three at a time and sorted into the floor heights and shaft positions. At level
 * start, an object standing at a floor height pairs with the first other car in its column, and
 * the unpaired object in the middle shaft becomes the carrier. A driver rides to its next floor
 * every MoveTime plus WaitTime, and its attached partner is repositioned after each draw.
 * Destruction unlinks the object from the lists, from any partner link and from the carrier slot.
 */
#include "hazards/elevator.h"

#include "chime/kv_wave.h"
#include "common/game_host.h"
#include "common/game_states.h"
#include "common/once_per_run.h"
#include "engine_headers/list.h"
#include "tessel/kv_string.h"

#include <algorithm>
#include <climits>
#include <vector>

unsigned ELEVATOR::MoveTime = 0;
unsigned ELEVATOR::WaitTime = 0;
int ELEVATOR::floorTop = 10000;
int ELEVATOR::floorMiddle = 0;
int ELEVATOR::floorBottom = 0;
int ELEVATOR::shaftLeft = 10000;
int ELEVATOR::shaftMiddle = 0;
int ELEVATOR::shaftRight = 0;
ELEVATOR* ELEVATOR::carrier = nullptr;

namespace {

KvWave liftSound;
OncePerRun liftSoundMade;
int instances = 0;
// Every car in construction order, and every elevator (partners are forgotten when they go).
LIST<ELEVATOR*> cars;
LIST<ELEVATOR*> everyElevator;
// World Y of the drivers and world X of the cars, three at a time.
LIST<int> driverHeights;
LIST<int> carShafts;

// Sorts the three collected values ascending and empties the collector.
void TakeThree(LIST<int>& collected, int& low, int& middle, int& high) {
    // Callers invoke this only when the collector holds exactly three values.
    int v[3] = {collected[0], collected[1], collected[2]};
    std::sort(v, v + 3);
    low = v[0];
    middle = v[1];
    high = v[2];
    collected.RemoveAll();
}

void Forget(LIST<ELEVATOR*>& list, ELEVATOR* e) {
    if (POSITION pos = list.Find(e)) list.RemoveAt(pos);
}

bool UpPlease() {
    return g_app && g_app->GetPanelMessage() == " UP PLEASE!";
}

} // namespace

int ELEVATOR::InstanceCount() {
    return instances;
}

ELEVATOR::ELEVATOR(const KvInifile::SECTION& section) : GameSprite(section), KvTickCount(true) {
    if (liftSoundMade.First()) {
        liftSound.Create("Elevator.ogg");
    }
    SetType("MovingLand");
    // Only the first non-zero value is kept. For example, sections with MoveTime 0, 2000 and 3000
    // leave MoveTime at 2000 until every elevator is gone.
    if (MoveTime == 0) MoveTime = section.GetDword("MoveTime", 0);
    if (WaitTime == 0) WaitTime = section.GetDword("WaitTime", 0);

    driver = section.Get("Orientation").equi("Bottom");
    if (driver) {
        driverHeights.AddTail(WorldY());
        // Screen y grows downwards: the smallest height is the top floor.
        if (driverHeights.GetCount() == 3) TakeThree(driverHeights, floorTop, floorMiddle, floorBottom);
    } else {
        cars.AddTail(this);
        carShafts.AddTail(WorldX());
        if (carShafts.GetCount() == 3) TakeThree(carShafts, shaftLeft, shaftMiddle, shaftRight);
    }
    everyElevator.AddTail(this);
    ++instances;
    // Any carrier picked before is dropped whenever a part is built; OnLevelStart picks it again.
    carrier = nullptr;
    drawnY = WorldY();
}

ELEVATOR::~ELEVATOR() {
    SetTrajectory(nullptr);
    Forget(cars, this);
    Forget(everyElevator, this);
    // Other elevators' links to this object are cleared, so no driver moves or hands velocity to a
    // destroyed car.
    for (POSITION pos = everyElevator.GetHeadPosition(); pos;) {
        ELEVATOR* e = everyElevator.GetNext(pos);
        if (e->partner == this) e->partner = nullptr;
    }
    if (carrier == this) carrier = nullptr;
    if (--instances == 0) {
        MoveTime = 0;
        WaitTime = 0;
        // A level with fewer than three drivers or cars must not lend its values to the next.
        driverHeights.RemoveAll();
        carShafts.RemoveAll();
    }
}

void ELEVATOR::OnLevelStart() {
    GameSprite::OnLevelStart();
    Restart();
    const int y = WorldY();
    // Only an object exactly at one of the three floor heights takes a partner: the first other
    // car in construction order with the same X. The partner's Y distance from this object is kept
    // as the offset used for dragging.
    if (y == floorTop || y == floorMiddle || y == floorBottom) {
        for (POSITION pos = cars.GetHeadPosition(); pos;) {
            ELEVATOR* car = cars.GetNext(pos);
            // A car standing at a floor never drags itself.
            if (car == this || car->WorldX() != WorldX()) continue;
            partner = car;
            partnerOffset = car->WorldY() - y;
            break;
        }
    }
    if (WorldX() == shaftMiddle && !partner) carrier = this;
    drawnY = y;
}

bool ELEVATOR::CarrierAway() {
    // The sum is taken in 64 bits, so a large height cannot overflow while testing whether the
    // carrier's bottom is above y = 0.
    return carrier && (carrier->IsMoving() || int64_t(carrier->WorldY()) + carrier->Height() < 0);
}

bool ELEVATOR::CarrierMayLeave() const {
    return carrier && partner == carrier && !CarrierAway() && UpPlease();
}

void ELEVATOR::Travel(int x, int y, long long ms) {
    // The duration is clamped into the path's int range. For example, one and a half times a huge
    // MoveTime cannot wrap negative.
    path.SetParams(KvPoint(WorldX(), WorldY()), KvPoint(x, y), int(std::clamp<long long>(ms, 0, INT_MAX)));
    SetTrajectory(&path);
    path.StartMoving(0);
}

void ELEVATOR::Update() {
    CarryLandedCab();
    if (!partner) return;
    // While the carrier is away, it is sent home (the top floor plus the offset) if the cab has
    // crashed or the passenger no longer asks to go up. This happens only once it has stopped and
    // is not already home.
    if (partner == carrier && CarrierAway()) {
        const bool recall = (g_app && g_app->CurrentState() == CRASHED) || !UpPlease();
        const int home = floorTop + partnerOffset;
        if (recall && !carrier->IsMoving() && carrier->WorldY() != home)
            carrier->Travel(carrier->WorldX(), home, MoveTime);
    } else {
        // Otherwise the partner receives this object's vertical velocity for its own GetYVelocity.
        partner->handedYVelocity = GetYVelocity();
    }

    if (IsMoving() || IsPaused()) return;
    // The sum is taken in 64 bits so MoveTime plus WaitTime cannot wrap around as unsigned.
    if (uint64_t(Elapsed()) < uint64_t(MoveTime) + WaitTime) return;
    Restart();
    if (!liftSound.IsPlaying()) liftSound.Play();

    // The carrier flies until its bottom is 300 px above y = 0, taking one and a half ride times.
    if (CarrierMayLeave() && WorldY() == floorTop)
        carrier->Travel(carrier->WorldX(), -(carrier->Height() + 300), (long long)MoveTime * 3 / 2);

    Restart();
    const Leg next = NextLeg(WorldY(), wasAtTop);
    Travel(WorldX(), next.to, MoveTime);
    wasAtTop = next.wasAtTop;
}

// Example with floors 100, 300 and 500, starting at 100: the driver goes to 300 keeping true, then
// to 500 keeping true, to 300 with false, to 100, and round again.
ELEVATOR::Leg ELEVATOR::NextLeg(int y, bool wasAtTop) {
    if (y == floorTop || y == floorBottom) return {floorMiddle, y == floorTop};
    return {wasAtTop ? floorBottom : floorTop, wasAtTop};
}

void ELEVATOR::CarryLandedCab() {
    // The cab lands on a lift as on moving ground: standing on it, it rides it (lift-off lets go).
    if (!g_app || !g_app->Landed() || g_app->CurrentState() != PLAYING) return;
    KvSprite& cab = g_app->Cab();
    if (cab.GetCarrier() || !IsVisible()) return;
    if (g_app->CabGear().Intersects(*this)) cab.MoveWith(this);
}

void ELEVATOR::DrawToBack() {
    // The partner counts as attached only while it still stands at its offset from where this
    // object last drew. Once it has moved away, for example when the carrier flies off, it is no
    // longer pulled along.
    const bool attached = partner && !partner->IsMoving() && partner->WorldY() - drawnY == partnerOffset;
    GameSprite::DrawToBack();
    drawnY = WorldY();
    if (attached) partner->SetWorldPos(WorldX(), WorldY() + partnerOffset);
}

int ELEVATOR::GetYVelocity() {
    // A car that has no partner and stands still reports the velocity its driver handed it, so a
    // cab on it rides with the driver.
    if (!partner && !IsMoving()) return handedYVelocity;
    return GameSprite::GetYVelocity();
}
