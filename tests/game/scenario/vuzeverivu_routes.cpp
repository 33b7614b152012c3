// The routes of Vuzeverivu's levels (planet 1), a function each, in level order.
#include "level_route.h"
#include "route_watch.h"

#include "level_objects/pad.h"
#include "level_objects/sliding_door.h"

#include <climits>
#include <vector>

namespace playtest {
namespace {

// 1-1 FIRST FARE: one screen, no hazards; everything is reached over the roof line.
LevelRoute FirstFare() {
    LevelRoute r;
    r.name = "SKILL1_Level_001";
    r.skill = 1;
    r.level = 1;
    r.start = {{368, 150, {}}};
    r.pads = {{1, {{368, 150, {}}, {84, 150, {}}}, INT_MIN},
              {2, {{368, 150, {}}}, INT_MIN},
              {3, {{368, 150, {}}}, INT_MIN}};
    r.door = {{368, 150, {}}};
    return r;
}

// 1-2 DOWNTOWN: pads 1 and 2 on buildings at either end, pad 4 and the crane's moving pad 3
// under its beam. The lane under the roof runs over the beam; the way below it is past the beam's
// left end; pad 3 is flown alongside under its trolley, pad 4 is reached below pad 3's sweep.
LevelRoute Downtown() {
    LevelRoute r;
    r.name = "SKILL1_Level_002";
    r.skill = 1;
    r.level = 2;
    const Waypoint hub{600, 70, {}};
    r.start = {hub};
    const Waypoint gap{266, 70, {}}, under{266, 232, {}}, past{300, 232, {}};
    // Leaving pad 4 the cab climbs into pad 3's sweep: it lifts off once pad 3 keeps out of its
    // way back.
    const Waypoint belowSweep{300, 344, PadKeepsOff(3), nullptr, nullptr, -1};
    // Pad 3 is met 50 px over its deck: under the trolley, left of the cable.
    r.pads = {{1, {hub, {150, 70, {}}}, INT_MIN},
              {2, {hub, {1340, 70, {}}}, INT_MIN},
              {3, {hub, gap, under, past}, 8, 50, true, -96},
              {4, {hub, gap, under, past, belowSweep}, INT_MIN, 60}};
    r.door = {hub};
    r.fuelPad = 1;
    r.refuelBelow = 900000;
    r.speed = 240;
    return r;
}

// 1-3's warehouse: the switch on the pier opens (or closes) both its gate and its hatch, a landing
// on pad 2 closes the gate. From the hub, the switch or pad 2 until both are open, back to the hub.
bool OpenWarehouse(TestApp& app, Pilot& pilot) {
    const SlidingDoor* gate = FindDoor(app, "Gate1");
    const SlidingDoor* hatch = FindDoor(app, "Hatch1");
    if (!gate || !hatch) return false;
    for (int i = 0; i < 3 && !(gate->open && hatch->open); ++i) {
        if (gate->open) {
            // Out of step: pad 2 closes the gate alone.
            const PAD* pad = app.FindPad(2);
            const auto calm = [&] { return Calm(app); };
            Ahead() = {&pilot, {}, pad ? pad->WorldY() : INT_MIN};
            if (!pilot.FlyTo(688, 420) || !pilot.FlyTo(688, 540) || !pilot.Hold(688, 540, calm) ||
                !pilot.LandOn(pad, 688, 4000, 44) ||
                !pilot.Hold(app.m_taxi.WorldX(), app.m_taxi.WorldY(), calm) || !pilot.TakeOff())
                return false;
        } else {
            // Straight down to the switch and straight back up to the lane: the transporter on
            // the pier stands beside that way, and a slant would touch it (it throws the cab to a
            // random start).
            const bool before = gate->open;
            if (!pilot.FlyTo(288, 420) || !pilot.FlyTo(288, 690) ||
                !pilot.Hold(288, 716, [&] { return gate->open != before; }) || !pilot.FlyTo(288, 420))
                return false;
        }
        if (!pilot.FlyTo(700, 420)) return false;
    }
    return gate->open && hatch->open;
}

// 1-3 HARBOUR GATES: gusts blow the cab sideways, so it waits for a calm to set down or lift off
// (its side jets are off with the gear down) and lands on the bobbing buoy (pad 4) as it rises.
// A lane over the pier, the warehouse and the buoy reaches pads 1, 2 and 4; pad 3 lies inside the
// warehouse: through the hatch, left of the transporter down to the gate, through it to the pad,
// once the switch on the pier has opened both. The transporters throw the cab to a random start:
// the ways keep clear of them.
LevelRoute HarbourGates() {
    LevelRoute r;
    r.name = "SKILL1_Level_003";
    r.skill = 1;
    r.level = 3;
    const Waypoint hub{700, 420, {}};
    r.start = {{150, 420, {}}, hub};
    // The room under the hatch leaves the cab 16 px either side between the inner wall and the
    // transporter in its corner: the cab comes down the middle of the hatch above the transporter,
    // and stops at each corner from there to the gate (a gust may push it while it turns).
    const auto stop = [](TestApp&) { return true; };
    r.pads = {{1, {hub, {140, 420, {}}}, INT_MIN},
              {2, {hub}, INT_MIN},
              {3,
               {hub,
                {872, 420, {}},
                {872, 540, {}},
                {872, 716, stop},
                {828, 716, stop},
                {828, 780, stop},
                {700, 780, {}}},
               INT_MIN,
               40,
               false,
               0,
               OpenWarehouse},
              {4, {hub, {1132, 420, {}}}, INT_MIN}};
    r.door = {hub};
    r.speed = 240;
    r.settle = Calm;
    r.standardSeeds = {1, 4};
    r.expertSeeds = {1, 4};
    return r;
}

// 1-4 SKYLINE LIFTS: three lift shafts between the floors; the lane under the roof crosses them
// above the highest car. The cab starts in the pit between the middle and the right shaft: it
// touches the floor plate at its bottom (the barrier before pad 3 drops), crosses the right shaft
// while that lift keeps clear and climbs to the lane. Pad 2 is reached down the gap left of the
// laser's mount and set down on between the customer and the laser; pad 1, under the ledge that
// roofs the left wall's corner, down the same gap and across the left shaft while that lift keeps
// clear (between pads 1 and 2 the cab flies straight across it); pad 3 from the middle shaft
// while its lift is low, past where the barrier stood; the door once the middle car cannot fly up.
LevelRoute SkylineLifts() {
    LevelRoute r;
    r.name = "SKILL1_Level_004";
    r.skill = 1;
    r.level = 4;
    const Waypoint hub{1000, 100, {}};
    const auto rightClear = [](TestApp& app) { return ShaftClear(app, 850, 400, 476); };
    const auto middleClear = [](TestApp& app) { return ShaftClear(app, 550, 80, 286); };
    const auto leftClear = [](TestApp& app) { return ShaftClear(app, 250, 520, 596); };
    r.start = {{700, 1116, BarrierDown}, {700, 420, rightClear}, {1000, 420, {}}, hub};
    // Pad 3 has a roof 57 px over the cab standing on it: the cab climbs off it only a little.
    PadRoute three{3, {hub, {566, 100, middleClear}, {566, 230, {}}, {686, 230, middleClear}}, 686, 60};
    three.climb = 12;
    // The left shaft is crossed at y 540, between the roof over pad 1 and pad 2's ledge, where
    // the car stands at the middle floor and the driver rides between the middle and the top
    // floor: watched before the crossing, on whichever side of the shaft the cab comes from.
    const Waypoint gapFoot{375, 540, {}}, eastOfShaft{375, 540, leftClear, nullptr, nullptr, 1},
        westOfShaft{81, 540, leftClear, nullptr, nullptr, -1};
    r.pads = {{1, {hub, {375, 100, {}}, eastOfShaft, westOfShaft}, 81},
              {2, {hub, {375, 100, {}}, gapFoot, {426, 540, {}}}, 426, 74},
              three,
              {4, {hub}, 1000}};
    r.links = {{2, 1, {{426, 540, {}}, eastOfShaft, westOfShaft}}};
    r.door = {hub, {700, 100, CarrierAway}};
    r.fuelPad = 4;
    r.refuelBelow = 500000;
    r.speed = 240;
    return r;
}

// 1-6 WARP ZONE: six floating pads under the roof, a half tank and turbo jets; everything is
// reached along a lane just under the roof. Reached through the warp on 1-3's lighthouse pier.
LevelRoute WarpZone() {
    LevelRoute r;
    r.name = "SKILL1_Level_006";
    r.skill = 1;
    r.level = 6;
    r.warpSkill = 1;
    r.warpLevel = 3;
    r.warp = {{150, 400, {}}, {1390, 400, {}}, {1390, 660, {}}};
    // Straight up from a pad to the lane and along it: the platforms overlap one another. The
    // tank is small (a third in EXPERT) and holds the first fare only when flown frugally: from
    // pad to pad along the lane, no faster than 160 px/s, the gear lowered just over the deck.
    const int above[] = {0, 140, 490, 870, 300, 690, 1010};
    for (const int pad : {1, 2, 3, 4, 5, 6}) r.pads.push_back({pad, {{above[pad], 80, {}}}, INT_MIN, 45});
    r.door = {{560, 80, {}}};
    r.fuelPad = 2;
    r.reckonFuel = true;
    r.speed = 160;
    return r;
}

} // namespace

std::vector<LevelRoute> VuzeverivuRoutes() {
    return {FirstFare(), Downtown(), HarbourGates(), SkylineLifts(), WarpZone()};
}

} // namespace playtest
