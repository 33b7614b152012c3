#include "bundled_level_route.h"

#include "route_hazards.h"

#include "cab/taxi.h"
#include "common/game_rules.h"
#include "level_objects/mandef.h"
#include "level_objects/oscillating_pad.h"
#include "level_objects/pad.h"
#include "passengers/man.h"
#include "screens/state_intro.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_reg.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <sstream>

namespace playtest {

namespace {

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

} // namespace

std::string ModeName(bool expert) {
    return expert ? "Expert" : "Standard";
}

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.route.name << " " << ModeName(c.expert) << " seed " << c.seed;
}

void BundledLevelRoute::SetUp() {
    bundledLevels = true;
    seed = GetParam().seed;
    Ahead() = {};
    Hazards().Clear();
    PlayTest::SetUp();
}

void BundledLevelRoute::TearDown() {
    Ahead() = {};
    Hazards().Clear();
    pilot.reset();
    PlayTest::TearDown();
    // The mode's keys are the process's; the next case chooses its own.
    KvInifile::SetOverrides(nullptr, 0);
}

void BundledLevelRoute::FlyRoute() {
    const LevelRoute& route = GetParam().route;
    std::string step;
    ASSERT_TRUE(ChooseMode(GetParam().expert)) << route.name << ": the mode menu did not take the choice";
    pilot = std::make_unique<Pilot>(*harness, *app);
    pilot->speed = route.speed;
    pilot->brisk = route.brisk || (route.briskInExpert && GetParam().expert);
    pilot->step = &step;
    pilot->afterFrame = [this] { Hazards().Observe(*app); };
    startCrashes = app->Entered(CRASHED) + app->Entered(IMPOUNDED);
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
    startLives = app->m_lives;
    // What the level sends and places, as the game has read it.
    sentPassengers = int(app->m_customerPads.GetCount()) / 2 + 1;
    Hazards().Collect(*app);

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
        // Where he goes is told once he is aboard: enough for the farthest of them, and back to
        // the fuel pad.
        ASSERT_TRUE(Refuel(route, at, step, [&] { return FareBurn(route, at, home); })) << Where(step);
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
        const auto ride = [&] { return TripBurn(route, at, to) + TripBurn(route, to, route.fuelPad); };
        ASSERT_TRUE(Refuel(route, at, step, ride)) << Where(step);
        ASSERT_TRUE(Travel(route, at, to, step)) << Where(step);
        at = to;
        step = "deliver on pad " + std::to_string(to);
        ASSERT_TRUE(FrameUntil([&] { return app->m_deliveries == deliveries + 1; }, 500)) << Where(step);
    }
    step = "the last passenger asks to go up";
    ASSERT_EQ(app->m_destinationPadNumber, 0) << Where(step);
    EXPECT_GE(app->m_deliveries, 1);

    // Out through the door.
    ASSERT_TRUE(Refuel(route, at, step, [&] { return DoorBurn(route, at); })) << Where(step);
    step = "take off for the door";
    const PadRoute* last = RouteTo(route, at);
    ASSERT_NE(last, nullptr) << Where("route from pad " + std::to_string(at));
    ASSERT_TRUE(TakeOff(*last)) << Where(step);
    const Taxi& cab = app->m_taxi;
    const int doorX = Near((app->m_doorBeam.endA.x + app->m_doorBeam.endB.x) / 2 - cab.Width() / 2);
    const int doorY = app->m_doorBeam.endA.y;
    // Flown on from the last door waypoint without a stop or a wait, the climb out is judged with
    // the way there, as it is flown.
    std::vector<std::pair<int, int>> climb;
    if (route.climbOut)
        climb = {{doorX, doorY - 3000}};
    else if (!route.doorWait)
        climb = {{doorX, doorY + 80}, {doorX, doorY - 300}};
    ASSERT_TRUE(FlyBetween(route, last->via, route.door, step, climb)) << Where(step);
    step = "fly out through the door";
    if (route.climbOut) {
        pilot->speed = 1000;
    } else if (route.doorWait) {
        const int waitY = route.door.back().y;
        step = "wait under the door";
        ASSERT_TRUE(pilot->FlyTo(doorX, waitY)) << Where(step);
        Ahead() = {pilot.get(), {{doorX, waitY}, {doorX, doorY - 300}}};
        ASSERT_TRUE(pilot->Hold(doorX, waitY, [&] { return route.doorWait(*app); })) << Where(step);
        step = "fly out through the door";
    } else {
        ASSERT_TRUE(pilot->FlyPast(doorX, doorY + 80)) << Where(step);
    }
    pilot->FlyTo(doorX, doorY - (route.climbOut ? 3000 : 300), 600);
    ASSERT_EQ(app->CurrentState(), END_LEVEL) << Where(step);
}

bool BundledLevelRoute::ChooseMode(bool expert) {
    if (expert) app->Put("HasFinishedGame", true);
    if (app->CurrentState() != INTRO) app->ChangeState(INTRO);
    const auto registered = [](const FlyInButton* buttons, int n) {
        for (int i = 0; i < n; ++i)
            if (!buttons[i].button.IsButtonRegistered()) return false;
        return true;
    };
    if (!FrameUntil([&] { return registered(intro::modeButtons, intro::ModeButtonCount); }, 3000))
        return false;
    app->PostButton(&intro::modeButtons[expert ? 1 : 0].button);
    return FrameUntil([&] { return registered(intro::planetButtons, intro::PlanetButtonCount); }, 3000) &&
           app->m_gameMode == (expert ? 1 : 0);
}

std::string BundledLevelRoute::Where(const std::string& step, const std::string& account) const {
    Taxi& cab = app->m_taxi;
    const RouteCase& c = GetParam();
    std::string end = !account.empty()                   ? account
                      : pilot && !pilot->failure.empty() ? pilot->failure
                                                         : "the step did not succeed";
    std::string at = step;
    if (pilot) {
        // The first crash ended the cab; moves in one frame (a transporter's throw) and damage
        // before it are told too.
        std::string moves;
        for (const Pilot::Mishap& m : pilot->mishaps) {
            if (m.what.rfind("crashed", 0) == 0) {
                at = m.step;
                end = m.what;
                break;
            }
            moves += "; before: during " + m.step + ", " + m.what;
        }
        end += moves;
    }
    for (char& ch : end)
        if (ch == '|' || ch == '\n') ch = ';';
    std::cout << "route-failure|" << c.route.name << "|" << ModeName(c.expert) << "|" << c.seed << "|" << at
              << "|" << end << std::endl;
    std::ostringstream text;
    text << c.route.name << " (" << ModeName(c.expert) << ", seed " << c.seed << "): step \"" << step
         << "\" failed; the cab is at " << cab.WorldX() << "," << cab.WorldY() << " (v " << cab.GetXVelocity()
         << "," << cab.GetYVelocity() << ", gear " << (cab.IsGearDown() ? "down" : "up")
         << (app->m_landed ? ", landed" : "") << "), state " << StateName(app->CurrentState()) << ", lives "
         << app->m_lives << ", fuel " << cab.fuel << ", deliveries " << app->m_deliveries << ", pad touched "
         << app->m_touchedPad << ", score " << app->m_score << (app->m_refuelling ? ", refuelling" : "");
    if (!pilot->failure.empty()) text << "; pilot: " << pilot->failure;
    if (!pilot->crash.empty()) text << "; " << pilot->crash;
    if (pilot)
        for (const Pilot::Mishap& m : pilot->mishaps) text << "\n  during \"" << m.step << "\": " << m.what;
    return text.str();
}

const PadLink* BundledLevelRoute::Link(const LevelRoute& route, int from, int to) {
    for (const PadLink& l : route.links)
        if ((l.a == from && l.b == to) || (l.a == to && l.b == from)) return &l;
    return nullptr;
}

const PadRoute* BundledLevelRoute::RouteTo(const LevelRoute& route, int pad) const {
    for (const PadRoute& r : route.pads)
        if (r.pad == pad) return &r;
    return nullptr;
}

int BundledLevelRoute::LandingX(const PAD& pad, const MANDEF* customer) {
    const int cabWidth = app->m_taxi.Width();
    if (!customer) return pad.WorldXCenter() - cabWidth / 2;
    const int left = pad.WorldX(), right = pad.WorldX() + pad.Width();
    const int manLeft = LUMEN::NearestWrapX(customer->GetHookWorldPos().x, left),
              manRight = manLeft + game_rules::kPassengerWidth;
    if (manLeft - left >= right - manRight) return (left + manLeft) / 2 - cabWidth / 2;
    return (manRight + right) / 2 - cabWidth / 2;
}

bool BundledLevelRoute::Fly(const std::vector<Waypoint>& points, bool back, std::string& step, size_t skip,
                            const std::vector<std::pair<int, int>>& beyond) {
    const int n = int(points.size() - std::min(skip, points.size()));
    for (int i = 0; i < n; ++i) {
        Waypoint w = points[size_t(back ? n - 1 - i : i) + skip];
        if (w.flyWay == (back ? 1 : -1) || (w.when && !w.when(*app))) continue;
        w.x = Near(w.x);
        step = "fly to " + std::to_string(w.x) + "," + std::to_string(w.y);
        const bool turn = (i + 1 < n || !beyond.empty()) && (!w.ready || w.waitWay == (back ? 1 : -1));
        if (!back && w.ram && w.ram(*app)) {
            step = "ram up to " + std::to_string(w.x) + "," + std::to_string(w.y);
            if (!pilot->Ram(w.x, w.y)) return false;
        } else if (!(turn ? pilot->FlyPast(w.x, w.y) : pilot->FlyTo(w.x, w.y))) {
            return false;
        }
        if (w.ready && w.waitWay != (back ? 1 : -1)) {
            step = "wait at " + std::to_string(w.x) + "," + std::to_string(w.y);
            std::vector<std::pair<int, int>> way = {{w.x, w.y}};
            bool open = true;
            for (int j = i + 1; j < n && open; ++j) {
                const Waypoint& next = points[size_t(back ? n - 1 - j : j) + skip];
                if (next.flyWay == (back ? 1 : -1) || (next.when && !next.when(*app))) continue;
                way.emplace_back(next.x, next.y);
                // Up to the next point watched (from either side): the stretch beyond it is
                // judged there.
                open = !next.ready;
            }
            if (open) way.insert(way.end(), beyond.begin(), beyond.end());
            Ahead() = {pilot.get(), way};
            if (InFan(*app, w.x, w.y)) {
                pilot->failure =
                    "the route waits in a cannon's fan at " + std::to_string(w.x) + "," + std::to_string(w.y);
                return false;
            }
            if (!pilot->Hold(
                    w.x, w.y, [&] { return w.ready(*app); }, 6000))
                return false;
        }
    }
    return true;
}

bool BundledLevelRoute::Travel(const LevelRoute& route, int from, int to, std::string& step) {
    const PadLink* link = nullptr;
    const PadRoute* target = RouteTo(route, to);
    step = "route to pad " + std::to_string(to);
    if (!target || target->via.empty()) return false;
    if (from > 0) {
        const PadRoute* source = RouteTo(route, from);
        step = "route from pad " + std::to_string(from);
        if (!source) return false;
        step = "wait on pad " + std::to_string(from) + " to set off for pad " + std::to_string(to);
        if (target->setOff && !FrameUntil([&] { return target->setOff(*app); }, 3000)) return false;
        step = "take off from pad " + std::to_string(from);
        if (!TakeOff(*source)) return false;
        link = Link(route, from, to);
        // A pad whose way must be opened first is flown to from the hub.
        if (link              ? !Fly(link->via, link->b == from, step)
            : target->prepare ? !Fly(source->via, true, step)
                              : !FlyBetween(route, source->via, target->via, step))
            return false;
    }
    if (target->prepare) {
        step = "open the way to pad " + std::to_string(to);
        if (!target->prepare(*app, *pilot)) return false;
    }
    if (!link && (from <= 0 || target->prepare) && !Fly(target->via, false, step)) return false;
    const PAD* pad = app->FindPad(to);
    step = "find pad " + std::to_string(to);
    if (!pad) return false;
    int x = target->landX;
    step = "land on pad " + std::to_string(to);
    if (target->moving) return pilot->LandOnMoving(pad, x, target->above) && app->m_touchedPad == to;
    if (target->when)
        return pilot->LandOnOrbit(pad, x, target->above, [&] { return target->when(*app); }) &&
               app->m_touchedPad == to;
    if (x == INT_MIN) x = LandingX(*pad, app->FindManDef(to));
    step = "land on pad " + std::to_string(to);
    const Waypoint& last = !link ? target->via.back() : link->a == to ? link->via.front() : link->via.back();
    if (!pilot->FlyTo(x, last.y)) return false;
    const std::function<bool()> settled = [&] { return !route.settle || route.settle(*app); };
    Ahead() = {pilot.get(), {}, pad->WorldY()};
    if (const auto* bobbing = dynamic_cast<const OSCILLATING_PAD*>(pad); bobbing && bobbing->rate != 0) {
        const int peak = bobbing->start.y - bobbing->amplitude;
        // The calm must last until the pad comes up to the gear.
        const auto ready = [&](int ms) { return !route.settle || CalmFor(*app, ms + 300); };
        return pilot->LandOnBobbing(pad, x, peak, ready) && app->m_touchedPad == to;
    }
    const int above = CalmHover(*app, *pilot, pad->WorldY(), target->above);
    if (route.settle) {
        step = "wait over pad " + std::to_string(to);
        const int y = pad->WorldY() - above;
        if (!pilot->FlyTo(x, y) || !pilot->Hold(x, y, settled)) return false;
        step = "land on pad " + std::to_string(to);
    }
    if (!pilot->LandOn(pad, x, 4000, above)) return false;
    return app->m_touchedPad == to;
}

bool BundledLevelRoute::FlyBetween(const LevelRoute& route, const std::vector<Waypoint>& from,
                                   const std::vector<Waypoint>& to, std::string& step,
                                   const std::vector<std::pair<int, int>>& beyond) {
    const size_t common = route.shortcut ? Common(from, to) : 0;
    return Fly(from, true, step, common > 0 ? common - 1 : 0) && Fly(to, false, step, common, beyond);
}

size_t BundledLevelRoute::Common(const std::vector<Waypoint>& a, const std::vector<Waypoint>& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n].x == b[n].x && a[n].y == b[n].y && !a[n].ready && !b[n].ready)
        ++n;
    return n;
}

bool BundledLevelRoute::TakeOff(const PadRoute& from) {
    // Lifting off, the gear is still down and the side jets with it off: the cab waits on the
    // pad for the weather the route asks for.
    const LevelRoute& route = GetParam().route;
    // A bobbing pad hands the cab its speed as it lifts off: the cab lifts off as the pad rises
    // through the upper half of its bob, slowing, so it flies up away from the pad; lifted
    // off as the pad sinks, the cab would sink with it, and the pad come up under it again.
    const PAD* pad = app->FindPad(from.pad);
    const auto* bobbing = dynamic_cast<const OSCILLATING_PAD*>(pad);
    if (bobbing && bobbing->rate == 0) bobbing = nullptr;
    int lastY = pad ? pad->WorldY() : 0;
    const auto rising = [&] {
        const int y = pad->WorldY();
        const bool rises = y < lastY && y < bobbing->start.y;
        lastY = y;
        return rises;
    };
    const auto mayLift = [&] {
        const bool lift = !bobbing || rising();
        return !app->m_landed || (lift && (!route.settle || route.settle(*app)));
    };
    if ((route.settle || bobbing) && !FrameUntil(mayLift, 3000)) return false;
    // The hazard at the first waypoint away from the pad is waited for on the pad (unless the
    // route watches it only on the way in).
    const Waypoint* first = from.via.empty() ? nullptr : &from.via.back();
    if (first && first->ready && first->waitWay != 1) {
        // Straight up off the pad to the first waypoint, and on to where the cab waits next.
        const Taxi& cab = app->m_taxi;
        std::vector<std::pair<int, int>> way = {{cab.WorldX(), cab.WorldY()}, {cab.WorldX(), first->y}};
        way.emplace_back(first->x, first->y);
        for (size_t j = from.via.size() - 1; j-- > 0;) {
            const Waypoint& next = from.via[j];
            if (next.flyWay == 1 || (next.when && !next.when(*app))) continue;
            way.emplace_back(next.x, next.y);
            if (next.ready) break;
        }
        Ahead() = {pilot.get(), way};
        if (!FrameUntil([&] { return first->ready(*app) || !app->m_landed; }, 9000)) return false;
    }
    if (from.moving) return pilot->LeaveMoving(app->FindPad(from.pad), from.leaveX);
    if (from.when && !FrameUntil([&] { return from.when(*app); }, 3000)) return false;
    return pilot->TakeOff(300, from.climb);
}

std::pair<int, int> BundledLevelRoute::StandOn(const LevelRoute& route, int number) const {
    const PadRoute* r = RouteTo(route, number);
    const PAD* pad = app->FindPad(number);
    if (!r || !pad) return {app->m_taxi.WorldX(), app->m_taxi.WorldY()};
    const int x = r->landX != INT_MIN ? r->landX : pad->WorldXCenter() - app->m_taxi.Width() / 2;
    return {x, pad->WorldY() - game_rules::kGearFeet};
}

void BundledLevelRoute::Leg(const std::vector<Waypoint>& points, bool back, size_t skip, Reckoning& flight,
                            bool stopAtEnd) const {
    const size_t n = points.size() - std::min(skip, points.size());
    for (size_t i = 0; i < n; ++i) {
        const Waypoint& w = points[(back ? n - 1 - i : i) + skip];
        if (w.flyWay == (back ? 1 : -1) || (w.when && !w.when(*app))) continue;
        flight.To(w.x, w.y);
        if (w.ready && w.waitWay != (back ? 1 : -1)) {
            flight.waits.emplace_back(w.x, w.y);
            flight.Stop();
        }
    }
    if (stopAtEnd) flight.Stop();
}

BundledLevelRoute::Reckoning BundledLevelRoute::TripWay(const LevelRoute& route, int from,
                                                        std::pair<int, int> at, int to) const {
    Reckoning flight(at);
    const PadRoute* target = RouteTo(route, to);
    const PAD* pad = app->FindPad(to);
    if (!target || !pad) return flight;
    const PadRoute* source = from > 0 ? RouteTo(route, from) : nullptr;
    if (source) flight.To(at.first, at.second - source->climb);
    const PadLink* link = source ? Link(route, from, to) : nullptr;
    if (link) {
        // Straight between the two pads.
        Leg(link->via, link->b == from, 0, flight);
    } else {
        // As Travel flies it: to a pad whose way is opened from the hub, back to the hub; else
        // turning where the two ways part.
        const size_t common =
            source && route.shortcut && !target->prepare ? Common(source->via, target->via) : 0;
        if (source) {
            const size_t before = flight.waits.size();
            Leg(source->via, true, common > 0 ? common - 1 : 0, flight);
            // The wait at the first point off the pad is waited out on the pad, landed.
            const Waypoint& first = source->via.back();
            if (flight.waits.size() > before && first.ready && first.waitWay != 1 &&
                flight.waits[before] == std::make_pair(first.x, first.y))
                flight.waits.erase(flight.waits.begin() + long(before));
        }
        // The way in is opened from the hub, where the way back from the source ends.
        for (const auto& [x, y] : target->opening) {
            flight.To(x, y);
            flight.Stop();
        }
        flight.hoverMs += target->openingMs;
        Leg(target->via, false, common, flight);
    }
    // Over the landing spot at the height of the way's last point, then (LandOn) up to the cruising
    // height, across, and down to where the gear is lowered.
    const Waypoint& last = !link ? target->via.back() : link->a == to ? link->via.front() : link->via.back();
    const int x = StandOn(route, to).first, approach = pad->WorldY() - target->above;
    flight.To(x, last.y);
    flight.Stop();
    const int cruise = std::min(last.y, approach);
    flight.To(x, cruise);
    flight.To(x, approach);
    flight.hoverMs += game_rules::kGearOutMs;
    return flight;
}

int BundledLevelRoute::Burn(const Reckoning& flight, int deck) const {
    int64_t burn = 0;
    for (size_t i = 0; i < flight.legs.size(); ++i)
        if (flight.legs[i].size() > 1 || (i + 1 == flight.legs.size() && deck != INT_MIN))
            burn += pilot->Burn(flight.legs[i], i + 1 == flight.legs.size() ? deck : INT_MIN);
    const int waitMs = 2 * game_rules::kPauseBeatsMost * game_rules::PauseBeatMs(app->m_gameMode == 1);
    for (const std::pair<int, int>& spot : flight.waits) burn += pilot->Burn({spot}, INT_MIN, waitMs);
    if (flight.hoverMs > 0) burn += pilot->Burn({flight.At()}, INT_MIN, flight.hoverMs);
    return int(std::min<int64_t>(burn, INT_MAX));
}

int BundledLevelRoute::TripBurn(const LevelRoute& route, int from, int to) const {
    if (from == to) return 0;
    const Taxi& cab = app->m_taxi;
    const bool here = from <= 0 || (from == app->m_touchedPad && app->m_landed);
    const std::pair<int, int> at = here ? std::make_pair(cab.WorldX(), cab.WorldY()) : StandOn(route, from);
    const PAD* pad = app->FindPad(to);
    return Burn(TripWay(route, here && !app->m_landed ? 0 : from, at, to), pad ? pad->WorldY() : INT_MIN);
}

int BundledLevelRoute::DoorBurn(const LevelRoute& route, int from) const {
    const PadRoute* source = RouteTo(route, from);
    if (!source) return 0;
    const Taxi& cab = app->m_taxi;
    const std::pair<int, int> at = from == app->m_touchedPad && app->m_landed
                                       ? std::make_pair(cab.WorldX(), cab.WorldY())
                                       : StandOn(route, from);
    Reckoning flight(at);
    flight.To(at.first, at.second - source->climb);
    // As FlyRoute flies it: back along the pad's way, turning where it meets the door's, and on
    // out through the door (after a stop under it where the route waits there).
    const size_t common = route.shortcut ? Common(source->via, route.door) : 0;
    Leg(source->via, true, common > 0 ? common - 1 : 0, flight);
    Leg(route.door, false, common, flight, route.doorWait != nullptr);
    const int doorX = (app->m_doorBeam.endA.x + app->m_doorBeam.endB.x) / 2 - cab.Width() / 2;
    if (route.doorWait) {
        flight.To(doorX, route.door.back().y);
        flight.waits.push_back(flight.At());
        flight.Stop();
    }
    flight.To(doorX, app->m_doorBeam.endA.y + 80);
    flight.To(doorX, app->m_doorBeam.endA.y - cab.Height());
    return Burn(flight);
}

int BundledLevelRoute::FareBurn(const LevelRoute& route, int at, int home) const {
    int worst = DoorBurn(route, home);
    for (const PadRoute& d : route.pads)
        if (d.pad != home)
            worst = std::max(worst, TripBurn(route, home, d.pad) + TripBurn(route, d.pad, route.fuelPad));
    const int fetch = TripBurn(route, at, home);
    if (!Holds(Taxi::FullTank, fetch + worst)) worst = std::min(worst, TripBurn(route, home, route.fuelPad));
    return fetch + worst;
}

bool BundledLevelRoute::Holds(int64_t fuel, int need) {
    return fuel >= int64_t(need) * 5 / 4 + Taxi::FullTank / 50;
}

bool BundledLevelRoute::Refuel(const LevelRoute& route, int& at, std::string& step,
                               const std::function<int()>& need) {
    // Fuel is bought with the score: without money the way there is for nothing.
    if (route.fuelPad == 0 || app->m_score <= 0) return true;
    const int ahead = route.reckonFuel ? need() : 0;
    if (route.reckonFuel ? Holds(ahead) : app->m_taxi.fuel >= route.refuelBelow) return true;
    // A way to the fuel pad that burns more than the trip ahead, or than the money buys, leaves
    // the tank emptier than going on.
    if (route.reckonFuel && at != route.fuelPad &&
        TripBurn(route, at, route.fuelPad) >= std::min<int64_t>(ahead, int64_t(app->m_score) * 1000))
        return true;
    if (at != route.fuelPad) {
        if (!Travel(route, at, route.fuelPad, step)) return false;
        at = route.fuelPad;
    }
    step = "refuel on pad " + std::to_string(at);
    // Fuel is bought with the score: as much as the player can pay for.
    return FrameUntil([&] { return app->m_taxi.fuel >= Taxi::FullTank || app->m_score <= 0; }, 3000);
}

} // namespace playtest
