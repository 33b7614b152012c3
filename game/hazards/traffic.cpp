/*
 * Builds the background traffic: a big and a small picture each for cars and trucks, held by this
 * object, then vehicles spread at random over a near lane and a far lane. The vehicles are kept in
 * two static lists that every TRAFFIC shares. Each vehicle wraps itself round in CAR::DrawToBack,
 * while TRAFFIC only shows, hides and finally deletes what the lists hold.
 */
#include "hazards/traffic.h"

#include "hazards/level_section_values.h"
#include "lumen/lumen.h"
#include "tessel/kv_random.h"
#include "tessel/kv_string.h"

namespace {

// "car.png" gives "CAR_SMALL.PNG" in the same folder.
KvString SmallName(const KvString& name) {
    // The whole name is uppercased first so that the replace matches any case of .png; folder
    // parts come out uppercased too.
    KvString small = name;
    small.toupper();
    small.Replace(".PNG", "_SMALL.PNG");
    return small;
}

void LoadPair(const KvInifile::SECTION& unnamed, const char* key, int frames, KvTiledOverlay& big,
              KvTiledOverlay& small) {
    const KvString name = LevelPictureName(unnamed, key);
    // A missing or unresolved key loads neither picture of the pair.
    if (name.IsEmpty()) return;
    // Frames lie in one row: 10 for cars, 2 for trucks.
    big.InitKeyed(name, true, frames, 1, frames);
    small.InitKeyed(SmallName(name), true, frames, 1, frames);
}

void RandomImage(KvSprite* vehicle) {
    vehicle->SetCurrentImage(RandomRange(0, vehicle->GetImageCount() - 1));
}

template <class Vehicle>
void MakeVehicles(int n, const KvTiledOverlay& big, const KvTiledOverlay& small, LIST<Vehicle*>& list) {
    for (int i = 0; i < n; ++i) {
        // Small unless the draw from 0 to 2 is 0, so about two vehicles in three go to the far
        // lane.
        const bool far = RandomRange(0, 2) != 0;
        auto* v = new Vehicle;
        v->InitCopy(far ? small : big, false, false);
        if (far) {
            // CAR::DrawToBack redraws the same speed ranges on each wrap, so a vehicle keeps its
            // lane's speed class.
            const int y = RandomRange(450, 500);
            const int x = RandomRange(0, LUMEN::ScrXRes());
            v->SetScreenPos(x, y);
            v->SetZPos(340);
            v->SetVelocity(-RandomRange(25, 50), 0);
        } else {
            const int y = RandomRange(450, 550);
            const int x = RandomRange(0, LUMEN::ScrXRes());
            v->SetScreenPos(x, y);
            v->SetZPos(240);
            v->SetVelocity(RandomRange(50, 100), 0);
        }
        RandomImage(v);
        list.AddTail(v);
    }
}

template <class Vehicle> void ShowAll(LIST<Vehicle*>& list, bool show) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        Vehicle* v = list.GetNext(pos);
        if (show)
            v->Show();
        else
            v->Hide();
    }
}

} // namespace

CAR::CAR() : KvSprite(1, true, true) {}
CAR::~CAR() = default;

// The sign of the velocity picks the wrap. A right-mover past the right edge restarts at -Width(),
// just off the left, and a left-mover past -Width() restarts at the right edge. y is kept, so the
// vehicle stays in its lane, and a vehicle with vx 0 never wraps.
void CAR::DrawToBack() {
    KvSprite::DrawToBack();
    const int vx = GetXVelocity();
    if (vx > 0 && ScreenX() > LUMEN::ScrXRes()) {
        SetScreenPos(-Width(), ScreenY());
        SetVelocity(RandomRange(50, 100), 0);
        RandomImage(this);
    } else if (vx < 0 && ScreenX() < -Width()) {
        SetScreenPos(LUMEN::ScrXRes(), ScreenY());
        SetVelocity(-RandomRange(25, 50), 0);
        RandomImage(this);
    }
}

// Shared by every TRAFFIC and never deleted; ~TRAFFIC deletes the vehicles in it.
LIST<CAR*>& TRAFFIC::Cars() {
    static auto* list = new LIST<CAR*>;
    return *list;
}

LIST<TRUCK*>& TRAFFIC::Trucks() {
    static auto* list = new LIST<TRUCK*>;
    return *list;
}

// The base is built without the section, which is read here only for pictures and counts.
TRAFFIC::TRAFFIC(const KvInifile::SECTION& unnamed) : GameSprite() {
    LoadPair(unnamed, "Cars", 10, carPicture, smallCarPicture);
    LoadPair(unnamed, "Trucks", 2, truckPicture, smallTruckPicture);
    // Each count is limited by kMaxVehicles.
    const int cars = LevelCount(unnamed, "NumCars", 1, kMaxVehicles);
    const int trucks = LevelCount(unnamed, "NumTrucks", 1, kMaxVehicles);
    MakeVehicles(cars, carPicture, smallCarPicture, Cars());
    MakeVehicles(trucks, truckPicture, smallTruckPicture, Trucks());
}

// Empties both shared lists, deleting vehicles that another TRAFFIC made as well.
TRAFFIC::~TRAFFIC() {
    while (!Cars().IsEmpty()) delete Cars().RemoveHead();
    while (!Trucks().IsEmpty()) delete Trucks().RemoveHead();
}

// Show and Hide pass on to every listed vehicle, whichever TRAFFIC made it.
void TRAFFIC::Show() {
    GameSprite::Show();
    ShowAll(Cars(), true);
    ShowAll(Trucks(), true);
}

void TRAFFIC::Hide() {
    GameSprite::Hide();
    ShowAll(Cars(), false);
    ShowAll(Trucks(), false);
}
