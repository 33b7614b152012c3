// Every bundled level flown to its end through the real game, headless, with its hazards running:
// one row per level file holds the route a player would fly (waypoints to each pad, where to set
// down, when to refuel, what to wait for); the pilot picks up and delivers every passenger the
// level sends, leaves through the door and must reach the tally with the lives it started with.
#include "passengers/man.h"
#include "level_objects/mandef.h"
#include "level_objects/pad.h"
#include "cab/taxi.h"
#include "pilot.h"
#include "play_fixture.h"
#include "tessel/kv_reg.h"

#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace playtest {
namespace {

// A point the cab's top-left flies to; `ready` (when set) holds the cab there until it is true,
// for a hazard to pass.
struct Waypoint {
    int x = 0;
    int y = 0;
    std::function<bool(PlayApp&)> ready;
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
};

struct LevelRoute {
    const char* name; // the level file, as the case is named
    unsigned skill = 1;
    unsigned level = 1;
    // From the taxi start to the hub.
    std::vector<Waypoint> start;
    std::vector<PadRoute> pads;
    // From the hub to just below the door.
    std::vector<Waypoint> door;
    // The pad that sells fuel, and the tank below which the pilot goes there first.
    int fuelPad = 0;
    int refuelBelow = 0;
    // The pilot's top speed, px/s.
    int speed = 120;
    // A level reached through a warp: the level (planet, level) that holds it, flown by `warp`
    // from its taxi start into the machine, by a player who has reached the next planet.
    unsigned warpSkill = 0;
    unsigned warpLevel = 0;
    std::vector<Waypoint> warp;
};

std::string StateName(unsigned state) {
    switch (state) {
    case INTRO:
        return "INTRO";
    case START_LEVEL:
        return "START_LEVEL";
    case PLAYING:
        return "PLAYING";
    case TRANSITION:
        return "TRANSITION";
    case END_LEVEL:
        return "END_LEVEL";
    case GAME_OVER:
        return "GAME_OVER";
    default:
        return std::to_string(state);
    }
}

void PrintTo(const LevelRoute& route, std::ostream* out) {
    *out << route.name;
}

class BundledLevelRoute : public PlayTest, public ::testing::WithParamInterface<LevelRoute> {
protected:
    void SetUp() override {
        bundledLevels = true;
        PlayTest::SetUp();
    }

    // What the route was doing, where the cab was and in which state, for a failing step.
    std::string Where(const std::string& step) const {
        Taxi& cab = app->m_taxi;
        std::ostringstream text;
        text << GetParam().name << ": step \"" << step << "\" failed; the cab is at " << cab.WorldX() << ","
             << cab.WorldY() << " (v " << cab.GetXVelocity() << "," << cab.GetYVelocity() << ", gear "
             << (cab.IsGearDown() ? "down" : "up") << (app->m_landed ? ", landed" : "") << "), state "
             << StateName(app->CurrentState()) << ", lives " << app->m_lives << ", fuel " << cab.fuel
             << ", deliveries " << app->m_deliveries << ", pad touched " << app->m_touchedPad << ", score "
             << app->m_score << (app->m_refuelling ? ", refuelling" : "");
        if (!pilot->failure.empty()) text << "; pilot: " << pilot->failure;
        if (!pilot->crash.empty()) text << "; " << pilot->crash;
        return text.str();
    }

    const PadRoute* RouteTo(const LevelRoute& route, int pad) const {
        for (const PadRoute& r : route.pads)
            if (r.pad == pad) return &r;
        return nullptr;
    }

    // The middle of the wider stretch of the pad beside its customer, so the cab never comes down
    // on him (passengers are 32 px wide).
    int LandingX(const PAD& pad, const MANDEF* customer) {
        const int cabWidth = app->m_taxi.Width();
        if (!customer) return pad.WorldXCenter() - cabWidth / 2;
        const int left = pad.WorldX(), right = pad.WorldX() + pad.Width();
        const int manLeft = customer->GetHookWorldPos().x, manRight = manLeft + 32;
        if (manLeft - left >= right - manRight) return (left + manLeft) / 2 - cabWidth / 2;
        return (manRight + right) / 2 - cabWidth / 2;
    }

    // Flies the waypoints in order (backwards when `back`), waiting at each for its hazard.
    bool Fly(const std::vector<Waypoint>& points, bool back, std::string& step) {
        const int n = int(points.size());
        for (int i = 0; i < n; ++i) {
            const Waypoint& w = points[size_t(back ? n - 1 - i : i)];
            step = "fly to " + std::to_string(w.x) + "," + std::to_string(w.y);
            const bool turn = i + 1 < n && !w.ready;
            if (!(turn ? pilot->FlyPast(w.x, w.y) : pilot->FlyTo(w.x, w.y))) return false;
            if (w.ready) {
                step = "wait at " + std::to_string(w.x) + "," + std::to_string(w.y);
                if (!pilot->Hold(w.x, w.y, [&] { return w.ready(*app); })) return false;
            }
        }
        return true;
    }

    // From standing on pad `from` (0: in the air at the hub) to landed on pad `to`.
    bool Travel(const LevelRoute& route, int from, int to, std::string& step) {
        const PadRoute* target = RouteTo(route, to);
        step = "route to pad " + std::to_string(to);
        if (!target || target->via.empty()) return false;
        if (from > 0) {
            const PadRoute* source = RouteTo(route, from);
            step = "route from pad " + std::to_string(from);
            if (!source) return false;
            step = "take off from pad " + std::to_string(from);
            if (!TakeOff(*source)) return false;
            if (!Fly(source->via, true, step)) return false;
        }
        if (!Fly(target->via, false, step)) return false;
        const PAD* pad = app->FindPad(to);
        step = "find pad " + std::to_string(to);
        if (!pad) return false;
        int x = target->landX;
        step = "land on pad " + std::to_string(to);
        if (target->moving) return pilot->LandOnMoving(pad, x, target->above) && app->m_touchedPad == to;
        if (x == INT_MIN) x = LandingX(*pad, app->FindManDef(to));
        step = "land on pad " + std::to_string(to);
        const Waypoint& last = target->via.back();
        if (!pilot->FlyTo(x, last.y)) return false;
        if (!pilot->LandOn(pad, x, 4000, target->above)) return false;
        return app->m_touchedPad == to;
    }

    bool TakeOff(const PadRoute& from) {
        if (from.moving) return pilot->LeaveMoving(app->FindPad(from.pad), from.leaveX);
        return pilot->TakeOff();
    }

    // To the fuel pad first when the tank has run low, and wait there until it is nearly full or
    // the money is spent.
    bool Refuel(const LevelRoute& route, int& at, std::string& step) {
        if (route.fuelPad == 0 || app->m_taxi.fuel >= route.refuelBelow) return true;
        if (at != route.fuelPad) {
            if (!Travel(route, at, route.fuelPad, step)) return false;
            at = route.fuelPad;
        }
        step = "refuel on pad " + std::to_string(at);
        // Fuel is bought with the score: as much as the player can pay for.
        return FrameUntil([&] { return app->m_taxi.fuel >= Taxi::FullTank * 9 / 10 || app->m_score <= 0; },
                          3000);
    }

    std::unique_ptr<Pilot> pilot;
};

TEST_P(BundledLevelRoute, FlownToItsEnd) {
    const LevelRoute& route = GetParam();
    pilot = std::make_unique<Pilot>(*harness, *app);
    pilot->speed = route.speed;
    std::string step;
    if (route.warpSkill > 0) {
        // Whoever has reached the next planet finds the warp working.
        app->PutDword("BestLevel", (route.warpSkill + 1) * 256 + 1);
        ASSERT_TRUE(StartLevel(route.warpSkill, route.warpLevel))
            << route.name << ": the warp's level did not start";
        ASSERT_TRUE(Fly(route.warp, false, step) || app->CurrentState() == START_LEVEL) << Where(step);
        step = "into the warp";
        ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() != PLAYING; }, 300)) << Where(step);
        ASSERT_EQ(app->CurrentState(), START_LEVEL) << Where(step);
        ASSERT_EQ(app->CurrLevel().skill, route.skill) << Where(step);
        ASSERT_EQ(app->CurrLevel().level, route.level) << Where(step);
        // The start panel's OK, then the transition to the cab's first start.
        const int transitions = app->Entered(TRANSITION);
        app->ChangeState(PLAYING);
        step = "the warped level starts";
        ASSERT_TRUE(FrameUntil(
            [&] { return app->CurrentState() == PLAYING && app->Entered(TRANSITION) > transitions; }, 300))
            << Where(step);
    } else {
        ASSERT_TRUE(StartLevel(route.skill, route.level)) << route.name << ": the level did not start";
    }
    const int lives = app->m_lives;

    ASSERT_TRUE(Fly(route.start, false, step)) << Where(step);
    int at = 0; // the pad the cab stands on
    for (int fare = 0; fare < 12; ++fare) {
        SCOPED_TRACE("fare " + std::to_string(fare));
        step = "wait for a passenger";
        if (at > 0 && !app->m_landed) at = 0;
        ASSERT_TRUE(FrameUntil([&] { return app->m_passenger && app->m_passenger->waiting; }, 1500))
            << Where(step);
        MAN* man = app->m_passenger;
        const int home = man->def.pad;
        ASSERT_TRUE(Refuel(route, at, step)) << Where(step);
        if (at != home) {
            ASSERT_TRUE(Travel(route, at, home, step)) << Where(step);
            at = home;
        }
        step = "passenger boards on pad " + std::to_string(home);
        ASSERT_TRUE(FrameUntil([&] { return man->aboard || app->CurrentState() != PLAYING; }, 1500) &&
                    man->aboard)
            << Where(step);
        if (app->m_destinationPadNumber == 0) break;
        const int to = app->m_destinationPadNumber;
        const int deliveries = app->m_deliveries;
        ASSERT_TRUE(Refuel(route, at, step)) << Where(step);
        ASSERT_TRUE(Travel(route, at, to, step)) << Where(step);
        at = to;
        step = "deliver on pad " + std::to_string(to);
        ASSERT_TRUE(FrameUntil([&] { return app->m_deliveries == deliveries + 1; }, 500)) << Where(step);
    }
    step = "the last passenger asks to go up";
    ASSERT_EQ(app->m_destinationPadNumber, 0) << Where(step);
    EXPECT_GE(app->m_deliveries, 1);

    // Out through the door.
    ASSERT_TRUE(Refuel(route, at, step)) << Where(step);
    step = "take off for the door";
    const PadRoute* last = RouteTo(route, at);
    ASSERT_NE(last, nullptr) << Where("route from pad " + std::to_string(at));
    ASSERT_TRUE(TakeOff(*last)) << Where(step);
    ASSERT_TRUE(Fly(last->via, true, step)) << Where(step);
    ASSERT_TRUE(Fly(route.door, false, step)) << Where(step);
    const Taxi& cab = app->m_taxi;
    const int doorX = (app->m_doorBeam.endA.x + app->m_doorBeam.endB.x) / 2 - cab.Width() / 2;
    const int doorY = app->m_doorBeam.endA.y;
    step = "fly out through the door";
    ASSERT_TRUE(pilot->FlyTo(doorX, doorY + 80)) << Where(step);
    pilot->FlyTo(doorX, doorY - 300, 600);
    ASSERT_EQ(app->CurrentState(), END_LEVEL) << Where(step);
    EXPECT_EQ(app->m_lives, lives) << Where("keep every life");
}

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
    r.start = {{560, 80, {}}};
    // Straight up from a pad to the lane and along it: the platforms overlap one another.
    const int above[] = {0, 140, 490, 870, 300, 690, 1010};
    for (const int pad : {1, 2, 3, 4, 5, 6})
        r.pads.push_back({pad, {{560, 80, {}}, {above[pad], 80, {}}}, INT_MIN});
    r.door = {{560, 80, {}}};
    r.fuelPad = 2;
    r.refuelBelow = 350000;
    r.speed = 240;
    return r;
}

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

// 2-2 PISTON WORKS: the pads stand on decks high over the factory floor, where the pistons,
// statics, the ball and the scramblers work; a lane under the roof reaches every deck, and pad 5
// on the floor at the far right is reached straight down from it.
LevelRoute PistonWorks() {
    LevelRoute r;
    r.name = "SKILL2_Level_002";
    r.skill = 2;
    r.level = 2;
    const Waypoint hub{948, 70, {}};
    r.start = {hub};
    r.pads = {{1, {hub, {148, 70, {}}}, INT_MIN},
              {2, {hub, {418, 70, {}}}, INT_MIN},
              {3, {hub, {1088, 70, {}}}, INT_MIN, 80},
              {4, {hub, {1568, 70, {}}}, INT_MIN},
              {5, {hub, {1812, 70, {}}}, INT_MIN}};
    r.door = {hub};
    r.fuelPad = 3;
    r.refuelBelow = 500000;
    r.speed = 240;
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
    r.pads = {{1, {hub, {150, 70, {}}}, INT_MIN},
              {2, {hub, {1340, 70, {}}}, INT_MIN},
              {3, {hub, gap, under, past}, 8, 70, true, -96},
              {4, {hub, gap, under, past, {300, 344, {}}}, INT_MIN, 60}};
    r.door = {hub};
    r.fuelPad = 1;
    r.refuelBelow = 900000;
    r.speed = 240;
    return r;
}

std::vector<LevelRoute> Routes() {
    return {FirstFare(), Downtown(), WarpZone(), DeepShaft(), PistonWorks()};
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BundledLevelRoute, ::testing::ValuesIn(Routes()),
                         [](const ::testing::TestParamInfo<LevelRoute>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace playtest
