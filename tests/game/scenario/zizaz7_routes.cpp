// The routes of Zizaz7's levels (planet 2), a function each, in level order.
#include "level_route.h"
#include "route_watch.h"

#include "passengers/man.h"

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace playtest {
namespace {

// 2-1 DEEP SHAFT: a shaft of ledges. The hub hangs right of the middle, over ledge B. Up to
// pad 4 the cab passes the bots' ledge on its right, runs left above the bots and below the
// tripwire, rises through the mined gate at its middle without stopping on the wire, and goes
// round ledge D on its left.
LevelRoute DeepShaft() {
    LevelRoute r;
    r.name = "SKILL2_Level_001";
    r.skill = 2;
    r.level = 1;
    const Waypoint hub{620, 950, {}};
    r.start = {{368, 950, {}}, hub};
    const std::vector<Waypoint> up = {
        hub, {620, 705, {}}, {428, 705, {}}, {428, 540, {}}, {180, 540, {}}, {180, 380, {}}};
    r.pads = {{1, {hub, {368, 950, {}}, {368, 1420, {}}}, INT_MIN},
              {2, {hub, {368, 1000, {}}}, INT_MIN},
              {3, {hub}, INT_MIN},
              {4, up, INT_MIN}};
    r.door = {up.begin() + 1, up.end()};
    r.fuelPad = 2;
    r.refuelBelow = 600000;
    r.speed = 240;
    return r;
}

// 2-2 PISTON WORKS: a lane under the roof runs from the hub to every way down. Pads 1 and 2 lie in
// bays against the left wall, one over the other, each entered from the right past the static
// that blinks in its mouth: the cab waits beside the mouth, and on the pad, until the static will
// stay off while it passes. Pad 4 lies on the floor of the room the pistons slide across: the cab
// crosses the two rows one at a time near the room's left wall, waiting above them, between them
// and on the pad. Pad 5 lies on the floor of the ball's room, between the bounces: the cab goes
// down through the travelling statics over the room where they pass least, waits between them and
// the ball, then slips down past the ball's arcs (on the pad it stands under them). Pad 3 and the
// door are reached straight from the lane.
LevelRoute PistonWorks() {
    LevelRoute r;
    r.name = "SKILL2_Level_002";
    r.skill = 2;
    r.level = 2;
    const Waypoint hub{948, 70, {}};
    r.start = {hub};
    // Each wait judges the way on to the next point where the cab waits. Into a bay the cab waits
    // beside its mouth; out of it, on the pad (the point over the pad is flown only on the way in).
    const Waypoint bays{292, 70, {}};
    const auto mouth = [](int y) { return Waypoint{292, y, MachinesMiss, nullptr, nullptr, 1}; };
    const auto inside = [](int y) { return Waypoint{108, y, MachinesMiss, nullptr, nullptr, -1, 1}; };
    r.pads = {{1, {hub, bays, mouth(290), inside(290)}, INT_MIN, 54},
              {2, {hub, bays, mouth(170), inside(170)}, INT_MIN, 54},
              {3, {hub, {1088, 70, {}}}, INT_MIN, 80},
              // Down the room's left end: above the upper row, between the rows, over the pad.
              {4,
               {hub,
                {572, 70, {}},
                {572, 250, MachinesMiss, nullptr, nullptr, 1},
                {572, 397, MachinesMiss},
                {572, 558, MachinesMiss, nullptr, nullptr, -1, 1}},
               INT_MIN,
               90},
              // Down through the statics where they pass least, across over the pad between them
              // and the ball, and down past the ball's arcs.
              {5,
               {hub,
                {1456, 70, {}},
                {1456, 120, MachinesMiss},
                {1456, 352, {}},
                {1368, 352, MachinesMiss},
                {1368, 592, MachinesMiss, nullptr, nullptr, -1, 1}},
               INT_MIN,
               56}};
    // Off a bay's pad the cab climbs only a little: the bay's roof is close above.
    r.pads[0].climb = 10;
    r.pads[1].climb = 10;
    r.door = {hub};
    r.shortcut = true;
    r.fuelPad = 3;
    r.refuelBelow = 500000;
    r.speed = 360;
    r.brisk = true;
    return r;
}

// 2-3 BIO LAB: pad 4 stands in a closed chamber over a shaft; the shield under the shaft is rammed
// from below, climbing at full thrust from the bottom of the well, and the break-through sets the cab
// over pad 4; the open shaft leads back out. Pad 3 is reached from above, left of its laser. The
// cannon on the floor right of the well fires up and to the left across the hall, the shaft and the
// chamber: the cab waits outside its fan (at the well's mouth, right of the cannon, on pad 4) and
// crosses it in one brisk run once no fireball will meet it on the way. In EXPERT the cannon hangs
// on the chamber's left wall under the roof and fires across the chamber's upper air and the way
// up to the door: the cab leaves pad 4 low, under the fan, and climbs out through the door once no
// fireball will meet it.
LevelRoute BioLab() {
    LevelRoute r;
    r.name = "SKILL2_Level_003";
    r.skill = 2;
    r.level = 3;
    const Waypoint hub{312, 420, {}};
    r.start = {hub};
    // Down beside pad 1's deck, under the shield and over the laser, to the well's mouth.
    const Waypoint low{312, 630, {}}, pastLaser{470, 630, {}};
    const auto clear = FireballsMiss(0, 0, 1200, 800);
    const Waypoint mouth{568, 680, clear};
    // From the bottom of the well, a few px over its floor (the climb has about 90 px to spare in
    // EXPERT).
    // The way ahead ends there when the shield still closes the shaft: the ram sets the cab down
    // over pad 4.
    const auto always = [](TestApp&) { return true; };
    const Waypoint well{568, 1940, always, nullptr, ShieldUp, 1};
    // A ram sets the cab over pad 4: the way up the shaft is then left out until the cab sets off
    // for the chamber again.
    const auto rammed = std::make_shared<bool>(false);
    const auto ram = [rammed](TestApp& app) { return *rammed = ShieldUp(app); };
    const auto byShaft = [rammed](TestApp& app) { return !*rammed && !ShieldUp(app); };
    const auto overFour = [rammed](TestApp&) { return !(*rammed = false); };
    // Out of the chamber the cab drops down the shaft into the well, out of the fan, and stops
    // there.
    // Out of the chamber it turns down the shaft as soon as it clears the shaft's right wall.
    const Waypoint deep{592, 1000, always, nullptr, nullptr, 0, -1};
    const auto expert = [](TestApp& app) { return app.m_gameMode == 1; };
    const auto standard = [](TestApp& app) { return app.m_gameMode != 1; };
    PadRoute four{4,
                  {hub,
                   low,
                   pastLaser,
                   mouth,
                   deep,
                   well,
                   {568, 560, {}, ram, ShieldUp},
                   {568, 180, {}, nullptr, byShaft, 0, 1},
                   {592, 180, {}, nullptr, nullptr, 0, -1},
                   // Leaving, the cab waits for a clear way out to the well's mouth just outside the
                   // fan, nearer the shaft than the pad. In EXPERT the cannon's fan lies over the
                   // chamber's upper air: the cab lifts off only a little and leaves under it.
                   {772, 160, clear, nullptr, standard, 0, -1},
                   {790, 180, {}, nullptr, overFour}},
                  790,
                  50};
    four.climb = 16;
    // The lane right runs low over the cannon, from the well's mouth to beside the beanstalk, both
    // outside the fan.
    const std::vector<Waypoint> right = {hub,           low, pastLaser, {610, 680, clear}, {900, 680, clear},
                                         {900, 480, {}}};
    std::vector<Waypoint> toFive = right;
    toFive.push_back({1030, 400, {}});
    r.pads = {{1, {hub}, INT_MIN},
              // The climb past the chamber's corner lies in the far edge of the fan: judged at the
              // hub and on the pad.
              {2,
               {{312, 420, clear, nullptr, nullptr, 1},
                {294, 330, {}},
                {294, 204, {}},
                {128, 204, clear, nullptr, nullptr, -1}},
               INT_MIN,
               80},
              {3, {hub}, INT_MIN},
              four,
              {5, toFive, INT_MIN}};
    r.door = {right.begin() + 1, right.end()};
    // In EXPERT the cannon on the chamber's left wall fires across the way up to the door: the cab
    // waits below its fan and climbs out once no fireball will meet it.
    r.door.push_back({1040, 300, {}, nullptr, standard});
    r.door.push_back({1040, 300, clear, nullptr, expert});
    r.fuelPad = 2;
    r.refuelBelow = 800000;
    r.speed = 400;
    r.brisk = true;
    r.standardSeeds = {1, 2};
    r.expertSeeds = {1, 2};
    return r;
}

// 2-4 FOUNDRY RUN: strong, thirsty jets over lava; the left cannon fires up and a little right of
// its barrel's line, beside pad 1, the right one from the right wall under the roof across the
// way out through the door and, in EXPERT, a third one up and to the right beside pad 3. The cab
// waits only outside every fan: over pad 1 (straight down from its lane), beside pad 2 between the
// left fan and the EXPERT one, and below pad 4's deck right of the EXPERT fan (the hub); it crosses
// a fan in one run once no fireball will meet it on the way. In EXPERT the cannons fire twice as
// often and their shots fly faster: a crossing is over in time only when the pilot brakes hard.
LevelRoute FoundryRun() {
    LevelRoute r;
    r.name = "SKILL2_Level_004";
    r.skill = 2;
    r.level = 4;
    const auto clear = FireballsMiss(0, 0, 1600, 800);
    // The hub lies under the right end of the lane to pads 2 and 1, right of the EXPERT fan and
    // out of every fan; the lane runs over the head of pad 2's customer. Pads 4 and 5 lie straight
    // above and below a point over the hatch, where the cab turns between them.
    const Waypoint hub{1060, 340, {}};
    const Waypoint hatch{1392, 420, {}};
    // From the taxi start beside pad 1 the first fare is picked up straight below: the lane from
    // the hub is flown only once a passenger has been taken aboard.
    const auto underway = [](TestApp& app) {
        return app.m_deliveries > 0 || (app.m_passenger && app.m_passenger->aboard);
    };
    // The last passenger rides out through the door, which lies west of the hub: from pads 1 and 2
    // the cab turns for it at the lane's west end, not at the hub.
    const auto doorBound = [](TestApp& app) {
        return app.m_passenger && app.m_passenger->aboard && app.m_destinationPadNumber == 0;
    };
    const auto eastward = [underway, doorBound](TestApp& app) { return underway(app) && !doorBound(app); };
    const auto notDoorBound = [doorBound](TestApp& app) { return !doorBound(app); };
    const auto eastSide = [](TestApp& app) { return app.m_taxi.WorldX() > 800; };
    // Westwards the EXPERT fan is crossed from the hub, eastwards from the lane's west end.
    const Waypoint east{hub.x, hub.y, clear, nullptr, eastward, 1};
    const Waypoint west{580, 340, clear, nullptr, underway};
    const Waypoint left{112, 340, clear, nullptr, nullptr, -1};
    const auto shut = DoorShut("Door2");
    const auto expert = [](TestApp& app) { return app.m_gameMode == 1; };
    const auto standard = [](TestApp& app) { return app.m_gameMode != 1; };
    r.start = {{112, 300, {}}};
    // Off pad 1 the cab climbs its column, out of every fan, and waits at its top; off pad 2 it
    // climbs out of every fan and judges the crossing of the EXPERT fan there.
    r.pads = {
        {1, {{hub.x, hub.y, {}, nullptr, eastward}, east, west, left, {left.x, left.y + 8, {}}}, INT_MIN},
        {2,
         {{hub.x, hub.y, {}, nullptr, notDoorBound},
          {east.x, east.y, clear, nullptr, notDoorBound, 1},
          {west.x, west.y, clear},
          {west.x, west.y + 8, {}}},
         INT_MIN,
         60},
        {3, {hub, {960, 640, {}}}, INT_MIN, 60},
        // Up past the deck's left end in the standard game; in EXPERT, whose cannon's fan lies
        // there, past its right end.
        {4,
         {hub,
          {hatch.x, hatch.y, {}, nullptr, expert},
          {1028, 340, {}, nullptr, standard},
          {1028, 230, {}, nullptr, standard},
          {hatch.x, 230, {}, nullptr, expert},
          {1188, 230, {}}},
         INT_MIN,
         50},
        // Straight down through the hatch into the cellar.
        {5, {hub, hatch, {hatch.x, 650, {}}}, INT_MIN, 50}};
    // The switch opens the hatch: the cab comes down over its lever until its floor touches it,
    // waits there until the hatch stands open, and leaves back up clear of the cellar roof's left
    // end. The fuel reckoning counts the same way.
    const std::vector<std::pair<int, int>> opening = {{952, 680}, {952, 712}, {1020, 420}};
    r.pads[4].prepare = [shut, opening](TestApp& app, Pilot& pilot) {
        if (!shut(app)) return true;
        const auto [leverX, leverY] = opening[1];
        return pilot.FlyTo(opening[0].first, opening[0].second) && pilot.FlyTo(leverX, leverY) &&
               pilot.Hold(
                   leverX, leverY, [&] { return !shut(app); }, 6000) &&
               pilot.FlyTo(opening[2].first, opening[2].second);
    };
    r.pads[4].opening = opening;
    r.pads[4].openingMs = 1500;
    r.shortcut = true;
    // Between pads 1 and 2 the cab keeps to the west end of the lane, crossing the left fan from
    // over pad 1 eastwards and from over pad 2 westwards.
    r.links = {
        {1,
         2,
         {{left.x, left.y, clear, nullptr, nullptr, 1}, {west.x, west.y, clear, nullptr, nullptr, -1}}}};
    // The door is up and left from the hub; the cab climbs out through it at full thrust, across
    // the right cannon's fan under the roof, judged at its last wait (the hub, or from pads 1 and 2
    // the lane's west end). In EXPERT the third cannon's fan reaches up to the door: the cab
    // crosses that fan to the lane's west end, waits there, and flies up and right to below the
    // door and on out, faster than a fireball rises after it.
    r.door = {hub,
              {hub.x, hub.y, clear, nullptr, eastSide},
              {west.x, west.y, clear, nullptr,
               [expert, eastSide](TestApp& app) { return expert(app) || !eastSide(app); }},
              {748, 160, {}, nullptr, expert},
              {748, 120, {}, nullptr, standard}};
    r.climbOut = true;
    r.fuelPad = 4;
    r.reckonFuel = true;
    r.speed = 320;
    r.briskInExpert = true;
    r.standardSeeds = {1, 2};
    r.expertSeeds = {1, 2};
    return r;
}

} // namespace

std::vector<LevelRoute> Zizaz7Routes() {
    return {DeepShaft(), PistonWorks(), BioLab(), FoundryRun()};
}

} // namespace playtest
