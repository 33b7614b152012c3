// What the pilot watches on a route: the way ahead from where it waits, and the judges that hold the
// cab at a waypoint until what threatens that way keeps off it (fireballs, lifts, shooting stars,
// moving pads, gusts, machines). What they read is what a player sees, or reads from the screen in
// another way: when a cannon last fired, the lifts' beat, when the last gust began or ended, when
// the last wave of stars came in, where a machine is in its swing, blink or bounce.
#pragma once

#include "pilot.h"
#include "play_fixture.h"

#include <climits>
#include <functional>
#include <utility>
#include <vector>

class SlidingDoor;

namespace playtest {

// The way the cab flies next from where it waits, from a standstill there, to the next point where
// it waits again: set by the route's driver before each wait, read by the hazards watched there
// (how long a hazard must keep away follows from it).
struct Lookout {
    const Pilot* pilot = nullptr;
    std::vector<std::pair<int, int>> way;
    // The deck the cab is about to set down on (INT_MIN: none).
    int deck = INT_MIN;

    // The way as the cab will fly it (Pilot::Trace), worked out once for the wait: the judges ask
    // in every frame of it.
    const std::vector<std::pair<int, int>>& Trace() const;
    mutable std::vector<std::pair<int, int>> traced = {};
    mutable bool hasTrace = false;
};
Lookout& Ahead();

// No gust blows, and the calm, at its shortest from the end of the last gust (a player feels the
// push on the cab stop), lasts `ms` more.
bool CalmFor(TestApp& app, int ms);
// The calm lasts long enough for the cab to set down on the deck ahead (Ahead()) from where it
// hovers, or to lift off.
bool Calm(TestApp& app);
// How far over the deck at world y `deck` the cab hovers before it sets down: `above`, but on a
// gusty level no higher than the set-down fits in the shortest calm with time to spare to begin
// it (the pilot waits for the calm there, and a calm may end soon after it is felt to begin).
int CalmHover(TestApp& app, const Pilot& pilot, int deck, int above);

// The pad with this number, one that travels to and fro (Pilot::TravelX), keeps out of the way
// ahead (Ahead()) as the cab will fly it: out of the cab's box, grown upwards by what a take-off
// climbs past its first point, at every moment of it and a while around it.
std::function<bool(TestApp&)> PadKeepsOff(int number);

// 1-4's lifts: a driver rides between the three floors (MoveTime there, WaitTime at each) and
// drags its car above it. Whether the driver of the shaft at `shaftX` and its car keep out of the
// heights [top, bottom) while the cab's way ahead (Ahead()) lies in the shaft there, and half a
// second either side, reckoned from the driver's timer along the lift's own path, leg by leg.
bool ShaftClear(TestApp& app, int shaftX, int top, int bottom);
// 1-4: the middle shaft's car flies up through the door when the last passenger asks to go up
// and its driver leaves the top floor; the cab goes for the door once the car has gone, or while
// that driver is 100 px or more below the top floor (it still has to get there and wait there
// before the car can leave, and the cab is through the door by then).
bool CarrierAway(TestApp& app);
// The barrier with Id "Barrier1" has dropped.
bool BarrierDown(TestApp& app);
// Whether a shield still closes its passage.
bool ShieldUp(TestApp& app);

// The sliding door (gate or hatch) with this Id, or null.
const SlidingDoor* FindDoor(TestApp& app, const char* id);
// The sliding door with this Id is shut, or moving.
std::function<bool(TestApp&)> DoorShut(const char* id);

// Whether the cab at (x, y) (its top-left) lies in a cannon's fan: some aim of the cannon's turn
// sends a fireball, grown by half of it and a few px for a hovering cab's drift, across the cab's
// box. A cab waits outside every fan: fireballs already in flight would find it there.
bool InFan(TestApp& app, int x, int y);
// No fireball meets the cab while its way ahead (Ahead()) lies in the area (world coordinates).
std::function<bool(TestApp&)> FireballsMiss(int areaLeft, int areaTop, int areaRight, int areaBottom);
// No shooting star meets the cab on its way ahead (Ahead()) until it has left the world at its
// top.
bool StarsMiss(TestApp& app);
// 2-2's machines: the pistons that swing to and fro, the statics that blink or travel, the
// ping-pong ball on its arcs. No machine meets the cab on its way ahead (Ahead()), nor a while
// around each moment of it.
bool MachinesMiss(TestApp& app);
// Where one of 2-2's machines (a piston piece, a static, the ping-pong ball) will be `ms` from now,
// as MachinesMiss reckons it: its box (world left, top, right, bottom); false while it has no body
// there (a blinking static that is off) and for anything that is no machine.
bool MachineAt(TestApp& app, const GameSprite& machine, int ms, int box[4]);

} // namespace playtest
