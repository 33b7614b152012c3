// A level's route: the way a player flies a bundled level to its end, waypoint by waypoint, pad by
// pad, with what to wait for on the way. bundled_level_route.h flies it; the routes themselves are
// in one file per planet.
#pragma once

#include "pilot.h"
#include "play_fixture.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace playtest {

// A point the cab's top-left flies to; `ready` (when set) holds the cab there until it is true,
// for a hazard to pass. `ram` (when set and true as the cab sets out for the point, flying the
// route forwards) makes the cab climb there at full thrust, to break through what closes the way;
// `when` (when set) passes the point over while it is false; `waitWay` limits the wait to flying
// the route forwards (1) or backwards (-1), when the way only needs watching on one side; `flyWay`
// limits the point itself to one way in the same manner.
struct Waypoint {
    int x = 0;
    int y = 0;
    std::function<bool(TestApp&)> ready;
    std::function<bool(TestApp&)> ram = nullptr;
    std::function<bool(TestApp&)> when = nullptr;
    int waitWay = 0;
    int flyWay = 0;
};

// How to reach a pad from the level's hub: the waypoints in order, the last one straight above
// where the cab sets down.
struct PadRoute {
    int pad = 0;
    std::vector<Waypoint> via;
    // Where the cab's left edge comes down (INT_MIN: the end of the pad away from its customer).
    int landX = INT_MIN;
    // How far over the deck the cab lowers its gear (less under a low roof).
    int above = 120;
    // A pad that moves sideways: the cab keeps pace with it, `landX` px right of its left edge,
    // and leaves it level to `leaveX` px right of that edge before the waypoints back.
    bool moving = false;
    int leaveX = 0;
    // Flown from the hub, back to the hub, before the waypoints to the pad (to open the way in);
    // false when it failed.
    std::function<bool(TestApp&, Pilot&)> prepare = nullptr;
    // For the fuel reckoning: the points `prepare` flies through from the hub and back to it, and
    // how long it waits there for the way to open (counted even where the way stands open: a
    // little fuel to spare).
    std::vector<std::pair<int, int>> opening = {};
    int openingMs = 0;
    // A pad that circles (a moon): the cab waits at the last waypoint until this holds and the pad
    // comes up under it, sets down on it `landX` px right of its left edge, and leaves it only while
    // this holds (where nothing stands in the way).
    std::function<bool(TestApp&)> when = {};
    // The cab stays on the pad it stands on until this holds, to meet a moving pad in time rather
    // than wait for it in the air, burning fuel.
    std::function<bool(TestApp&)> setOff = {};
    // How far the cab climbs off the pad at full thrust before it flies on (less under a low roof:
    // it coasts on upwards).
    int climb = 40;
};

// A way flown straight between two pads, either way round, instead of through the hub: from
// over pad `a` to the last point, straight above where the cab sets down on pad `b`.
struct PadLink {
    int a = 0;
    int b = 0;
    std::vector<Waypoint> via;
};

struct LevelRoute {
    const char* name; // the level file, as the case is named
    unsigned skill = 1;
    unsigned level = 1;
    // From the taxi start to the hub.
    std::vector<Waypoint> start;
    std::vector<PadRoute> pads;
    std::vector<PadLink> links;
    // From the hub to just below the door.
    std::vector<Waypoint> door;
    // The pad that sells fuel, and the tank below which the pilot goes there first.
    int fuelPad = 0;
    int refuelBelow = 0;
    // Instead: the pilot reckons what the next trips burn, and the way back to the fuel pad after
    // them, and goes there first when the tank would not hold it.
    bool reckonFuel = false;
    // The pilot's top speed, px/s.
    int speed = 120;
    // A level reached through a warp: the level (planet, level) that holds it, flown by `warp`
    // from its taxi start into the machine, by a player who has reached the next planet.
    unsigned warpSkill = 0;
    unsigned warpLevel = 0;
    std::vector<Waypoint> warp;
    // When set, the cab hovers over a pad (not a moving one) with the gear still up until it is
    // true: a gust would blow the cab off the pad while its side jets are off.
    std::function<bool(TestApp&)> settle;
    // Between two pads whose ways begin alike, the cab turns at their last common waypoint
    // instead of flying back to the hub.
    bool shortcut = false;
    // From the last door waypoint straight out at full thrust, without the stop under the door:
    // what closes in on a cab near the roof must find it fast.
    bool climbOut = false;
    // When set, the cab waits straight under the door, at the height of the last door waypoint,
    // until it holds (the climb out ahead), then climbs out without stopping.
    std::function<bool(TestApp&)> doorWait;
    // The pilot brakes as hard as the jets allow (Pilot::brisk): always, or only in EXPERT.
    bool brisk = false;
    bool briskInExpert = false;
    // The seeds of the random numbers CI flies the route with, in the standard game and in EXPERT
    // (HOVERFARE_SEED, when given, is the one seed of every case: tools/route_sweep.py flies many).
    std::vector<uint64_t> standardSeeds = {1};
    std::vector<uint64_t> expertSeeds = {1};
};

// A route flown in one mode with one seed of the random numbers.
struct RouteCase {
    LevelRoute route;
    bool expert = false;
    uint64_t seed = 1;
};

// The bundled levels' routes, a list per planet (vuzeverivu_routes.cpp, zizaz7_routes.cpp,
// dazerired_routes.cpp).
std::vector<LevelRoute> VuzeverivuRoutes();
std::vector<LevelRoute> Zizaz7Routes();
std::vector<LevelRoute> DazereridRoutes();

} // namespace playtest
