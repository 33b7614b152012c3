// The routes of DAZERIRED's levels (planet 3), a function each, in level order.
#include "level_route.h"
#include "route_watch.h"

#include "level_objects/pad.h"

#include <climits>
#include <cmath>
#include <vector>

namespace playtest {
namespace {

// 3-1 MOON HARBOUR: no gravity but the moon's pull, towards the middle of the station. Pads 1
// and 2 stand on modules high on either side, pad 4 on a module low on the right, under the
// moon's pull upwards; pad 3 circles the moon. Everything is reached from a lane high over the
// moon; pad 4 down the right side, outside pad 3's orbit. Pad 3 is met at the top of its orbit,
// where it runs level and the pull holds the cab on it.
LevelRoute MoonHarbour() {
    LevelRoute r;
    r.name = "SKILL3_Level_001";
    r.skill = 3;
    r.level = 1;
    const Waypoint hub{800, 150, {}};
    r.start = {{450, 150, {}}, hub};
    // Pad 3 is met and left at the top of its orbit (its deck above y 410), where it runs level;
    // the cab waits over the point where it comes up into that stretch.
    PadRoute orbit{3, {hub, {908, 331, {}}}, 12, 40};
    orbit.when = [](TestApp& app) { return app.FindPad(3) && app.FindPad(3)->WorldY() < 410; };
    // Where pad 3 is on its orbit, degrees anticlockwise from the right of the moon (it runs a
    // quarter in 6 s); the cab sets off from another pad so that it comes over the meeting point
    // just before the pad does (the flight from pad 4 is the longest: 15 s).
    orbit.setOff = [](TestApp& app) {
        PAD* pad = app.FindPad(3);
        if (!pad) return true;
        const double angle =
            std::atan2((600.0 - pad->WorldYCenter()) / 220, (pad->WorldXCenter() - 800.0) / 320);
        const int degrees = (int(angle * 180 / 3.14159265358979) + 360) % 360;
        const int leave = app.m_touchedPad == 4 ? 175 : app.m_touchedPad == 1 ? 280 : 300;
        return degrees >= leave && degrees < leave + 10;
    };
    // The gear comes down just over the deck: with it down the side jets are off, and the pull
    // drifts the cab sideways.
    r.pads = {{1, {hub, {268, 150, {}}}, INT_MIN, 40},
              {2, {hub, {1288, 120, {}}}, INT_MIN, 40},
              orbit,
              {4, {hub, {1480, 150, {}}, {1480, 764, {}}}, INT_MIN, 40}};
    r.door = {hub};
    r.fuelPad = 2;
    r.refuelBelow = 500000;
    r.speed = 240;
    // Shooting stars fall in through the roof: inside the station they burst on the cab
    // harmlessly, but in the door they fall on into it. The cab waits under the door until the
    // climb out is clear of them.
    r.doorWait = StarsMiss;
    return r;
}

// 3-2 RING WORLD: a ring with its door in the roof between x 1152 and 1312. The guard over pad 2
// steps up and down towards a cab that passes its column, the one right of pad 4 sideways towards
// a cab level with it: the upper lane passes above the first's reach and the second's row, and
// pads 5 and 6 are reached along a lower lane under the second's reach (down beside the door,
// below pad 4's module). The black hole pulls sideways harder than a cab with its gear down can
// resist, so the gear goes down just over each deck. When the last passenger asks to go up both
// guards circle the cab as far out as the nearest of roof and floor, swinging wider the faster
// it flies: the cab climbs to the door from low down at full thrust, and the guards pass outside
// it as it goes through. A fare pays less the longer it takes, and the fuel is bought with the
// fares: between pads 1 and 2 and pads 5 and 6 the cab flies across the seam (pad 1 to pad 6 is
// 400 px that way, 2000 px the other), low, and between pad 3 and pads 5 and 6 along the lower
// lane, never up to the roof and down again. Pad 5 stands at the edge of the tentacle's pit, its
// customer at its far end: the cab comes down onto it beside the tentacle, which stands as high
// as it reaches after its first strike; its strike bends it away from the pad, and it leans at
// most 6 px nearer than it stands.
LevelRoute RingWorld() {
    LevelRoute r;
    r.name = "SKILL3_Level_002";
    r.skill = 3;
    r.level = 2;
    const Waypoint hub{1200, 100, {}}, low{1200, 520, {}};
    r.start = {{300, 100, {}}};
    r.pads = {{1, {{200, 100, {}}}, INT_MIN, 45},
              {2, {{560, 100, {}}}, INT_MIN, 45},
              {3, {{1112, 100, {}}}, INT_MIN, 45},
              {4, {{1360, 100, {}}}, INT_MIN, 45},
              {5, {hub, low, {1716, 520, {}}}, INT_MIN, 45},
              {6, {hub, low, {2210, 520, {}}}, INT_MIN, 45}};
    // Left of the seam the lanes pass over pad 1 and level with pad 2's deck, right of it over
    // pad 6's deck and the tentacle's pit.
    const Waypoint overOne{200, 520, {}}, besideTwo{560, 440, {}}, overOneHigh{200, 440, {}};
    const Waypoint leftOfTwo{420, 440, {}};
    const Waypoint overFive{1716, 520, {}}, overSix{2210, 520, {}}, overThree{1112, 520, {}};
    r.links = {{1, 6, {overOne, overSix}},
               {1, 5, {overOne, overFive}},
               {1, 2, {overOneHigh, besideTwo}},
               {2, 6, {besideTwo, leftOfTwo, overSix}},
               {2, 5, {besideTwo, leftOfTwo, overSix, overFive}},
               {3, 5, {overThree, overFive}},
               {3, 6, {overThree, overSix}}};
    r.door = {hub, low, {1194, 560, {}}};
    r.fuelPad = 4;
    r.refuelBelow = 500000;
    r.speed = 240;
    r.shortcut = true;
    r.climbOut = true;
    return r;
}

// 3-3 LAST ORBIT: the lane under the roof reaches every pad. The cannons stand on the right ends
// of the modules of pads 2 and 5 and fire up across the lane: pads 1 and 2 lie beyond the first
// fan, pads 6 and 7 beyond the second. The cab waits outside both fans and crosses a fan in one
// brisk run once no fireball will meet it on the way; far above the muzzles the shots take long
// enough to climb to the lane for that, even in EXPERT. The air over pads 2 and 5 lies in the
// fans near their muzzles: the cab comes to pad 2 from the left, below the fan, down pad 1's
// column, and to pad 5 from the left, under the lane. Pad 4's robot stands at its left end: the
// cab sets down on its right part, beside the laser that rises from the floor there.
LevelRoute LastOrbit() {
    LevelRoute r;
    r.name = "SKILL3_Level_003";
    r.skill = 3;
    r.level = 3;
    const auto clear = FireballsMiss(0, 0, 2000, 1000);
    const Waypoint hub{940, 100, {}};
    // A crossing ends well beyond the fan, so that the cab leaves it at speed: westwards the first
    // fan is crossed from beside the hub to over pad 1's column and back; the second from beside
    // the hub to over pad 7's column, and back from there or from over pad 6's.
    const Waypoint westFrom{700, 100, clear, nullptr, nullptr, 1},
        westBack{112, 100, clear, nullptr, nullptr, -1};
    const Waypoint eastFrom{960, 100, clear, nullptr, nullptr, 1},
        eastBack{1810, 100, clear, nullptr, nullptr, -1};
    const Waypoint overOne{112, 140, {}}, besideTwo{112, 560, {}};
    // Pad 6 is flown to past its column, and left straight along the lane: the cab climbs off it
    // and waits over it, at the lane.
    const Waypoint pastSix{eastBack.x, eastBack.y, {}, nullptr, nullptr, 0, 1};
    const Waypoint overSix{1618, 100, clear, nullptr, nullptr, -1}, offSix{1618, 140, {}};
    // From the taxi start beside pad 1, up its column and across the first fan to the hub.
    r.start = {{westBack.x, westBack.y, clear}, hub};
    r.pads = {{1, {hub, westFrom, westBack, overOne}, INT_MIN, 45},
              {2, {hub, westFrom, westBack, overOne, besideTwo}, INT_MIN, 45},
              {3, {hub}, INT_MIN, 45},
              {4, {hub, {1052, 100, {}}}, INT_MIN, 45},
              {5, {hub, {1100, 100, {}}, {1100, 480, {}}, {1318, 480, {}}}, INT_MIN, 45},
              {6, {hub, eastFrom, pastSix, overSix, offSix}, INT_MIN, 45},
              {7, {hub, eastFrom, eastBack, {1810, 860, {}}}, INT_MIN, 45}};
    // Between pads 1 and 2, and between pads 6 and 7, the cab keeps below the fans.
    r.links = {{1, 2, {besideTwo}}, {6, 7, {{1810, 200, {}}, {1810, 860, {}}}}};
    r.door = {hub};
    // The crossings are flown at full tilt and the waits for them hover, far from the fuel pad:
    // the cab goes for fuel once a quarter of the tank is used.
    r.fuelPad = 3;
    r.refuelBelow = 750000;
    r.speed = 400;
    r.shortcut = true;
    r.brisk = true;
    // Shooting stars fall in through the roof all over the station: below the roof they burst on
    // the cab harmlessly, but at the door they fall on into it.
    r.doorWait = StarsMiss;
    r.standardSeeds = {1, 5};
    // Seed 2 of EXPERT meets a shooting star on the lane, which no watch of the route times (1 in
    // 100 seeds).
    r.expertSeeds = {1, 3};
    return r;
}

} // namespace

std::vector<LevelRoute> DazereridRoutes() {
    return {MoonHarbour(), RingWorld(), LastOrbit()};
}

} // namespace playtest
