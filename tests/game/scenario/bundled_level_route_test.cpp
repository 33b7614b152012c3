// Every bundled level flown to its end through the real game, headless, with its hazards running:
// one route per level file holds the way a player would fly (waypoints to each pad, where to set
// down, when to refuel, what to wait for), flown in the standard game and in EXPERT, each with a
// few seeds of the random numbers (HOVERFARE_SEED, when given, is the one seed of every case); the
// pilot picks up and delivers every passenger the level sends, leaves through the door and must
// reach the tally with at least the lives it started with.
//
// What the pilot reads: where things are and how they move (what a player sees), and a few
// timers a player reads from the screen in another way: when a cannon last fired (a player saw
// the shot; the next comes no sooner than the shortest pause between shots), the lifts' legs (they
// keep a steady beat a player learns in a round), when the last gust began or ended (a player
// feels the push on the cab start and stop), and when the last wave of shooting stars came in
// (the waves keep a steady beat too, and come in at the top of the screen).
#include "level_objects/activatable_game_sprite.h"
#include "app/gravity.h"
#include "passengers/man.h"
#include "level_objects/mandef.h"
#include "level_objects/oscillating_pad.h"
#include "level_objects/pad.h"
#include "level_objects/sliding_door.h"
#include "cab/taxi.h"
#include "hazards/cannon.h"
#include "hazards/elevator.h"
#include "hazards/shield.h"
#include "hazards/shooting_stars.h"
#include "pilot.h"
#include "play_fixture.h"
#include "lumen/lumen.h"
#include "screens/state_intro.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_reg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace playtest {
namespace {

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
// over pad `a` to the last point, straight above where the cab sets down on pad `b`. (The fuel
// reckoning knows only the ways through the hub: a route with links refuels at a fixed mark.)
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
};

// A route flown in one mode with one seed of the random numbers.
struct RouteCase {
    LevelRoute route;
    bool expert = false;
    uint64_t seed = 1;
    // Listed but not flown: CI has no seed for the row yet.
    bool unflown = false;
};

// The way the cab flies next from where it waits, from a standstill there, to the next point where
// it waits again: set by the route's driver before each wait, read by the hazards watched there
// (how long a hazard must keep away follows from it).
struct Lookout {
    const Pilot* pilot = nullptr;
    std::vector<std::pair<int, int>> way;
    // The deck the cab is about to set down on (INT_MIN: none).
    int deck = INT_MIN;
};

Lookout& Ahead() {
    static Lookout lookout;
    return lookout;
}

// A calm lasts at least 3 s (2 s in EXPERT) from the end of the last gust; the set-down needs the
// gear lowered first (a third of a second) and a little slack.
int ShortestCalmMs(const TestApp& app) {
    return app.m_gameMode == 1 ? 2000 : 3000;
}
constexpr int kGearMs = 500;

// No gust blows, and the calm, at its shortest from the end of the last gust (a player feels the
// push on the cab stop), lasts `ms` more.
bool CalmFor(TestApp& app, int ms) {
    const GravityField& wind = GravityField::Get();
    if (!wind.windyLevel) return true;
    return !wind.windOn && wind.windTimer.ElapsedMs() + ms <= ShortestCalmMs(app);
}

// The calm lasts long enough for the cab to set down on the deck ahead (Ahead()) from where it
// hovers, or to lift off.
bool Calm(TestApp& app) {
    const Lookout& ahead = Ahead();
    if (ahead.pilot && !app.m_landed && ahead.deck != INT_MIN)
        return CalmFor(app, ahead.pilot->SetDownMs(ahead.deck) + kGearMs);
    return CalmFor(app, 1000);
}

// How far over the deck at world y `deck` the cab hovers before it sets down: `above`, but on a
// gusty level no higher than the set-down fits in the shortest calm with time to spare to begin
// it (the pilot waits for the calm there, and a calm may end soon after it is felt to begin).
int CalmHover(TestApp& app, const Pilot& pilot, int deck, int above) {
    if (!GravityField::Get().windyLevel) return above;
    constexpr int kSpare = 400, kLowest = 44;
    while (above > kLowest && pilot.SetDownMs(deck, deck - above) + kGearMs + kSpare > ShortestCalmMs(app))
        above -= 4;
    return std::max(above, kLowest);
}

bool InFan(TestApp& app, int x, int y);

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

std::string ModeName(bool expert) {
    return expert ? "Expert" : "Standard";
}

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.route.name << " " << ModeName(c.expert) << " seed " << c.seed;
}

class BundledLevelRoute : public PlayTest, public ::testing::WithParamInterface<RouteCase> {
protected:
    void SetUp() override {
        bundledLevels = true;
        seed = GetParam().seed;
        Ahead() = {};
        PlayTest::SetUp();
    }
    void TearDown() override {
        Ahead() = {};
        pilot.reset();
        PlayTest::TearDown();
        // The mode's keys are the process's; the next case chooses its own.
        KvInifile::SetOverrides(nullptr, 0);
    }

    // Frames until `done` holds, through the pilot once it flies (so crashes are recorded).
    template <class Predicate> bool FrameUntil(Predicate done, int limit = 2000) {
        return pilot ? pilot->Until(done, limit) : PlayTest::FrameUntil(done, limit);
    }

    // As a player chooses the mode: the intro's mode menu, "HOVERFARE 2" or "EXPERT" (open to a
    // player who has finished the game); the planet menu follows.
    bool ChooseMode(bool expert) {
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

    // What the route was doing, where the cab was and in which state, for a failing step; and a
    // line for the sweep (tools/route_sweep.py): the case, the step and what ended the cab (the
    // first crash or throw on the way, else the failing step's own account).
    std::string Where(const std::string& step) const {
        Taxi& cab = app->m_taxi;
        const RouteCase& c = GetParam();
        std::string end = pilot && !pilot->failure.empty() ? pilot->failure : "the step did not succeed";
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
        std::cout << "route-failure|" << c.route.name << "|" << ModeName(c.expert) << "|" << c.seed << "|"
                  << at << "|" << end << std::endl;
        std::ostringstream text;
        text << c.route.name << " (" << ModeName(c.expert) << ", seed " << c.seed << "): step \"" << step
             << "\" failed; the cab is at " << cab.WorldX() << "," << cab.WorldY() << " (v "
             << cab.GetXVelocity() << "," << cab.GetYVelocity() << ", gear "
             << (cab.IsGearDown() ? "down" : "up") << (app->m_landed ? ", landed" : "") << "), state "
             << StateName(app->CurrentState()) << ", lives " << app->m_lives << ", fuel " << cab.fuel
             << ", deliveries " << app->m_deliveries << ", pad touched " << app->m_touchedPad << ", score "
             << app->m_score << (app->m_refuelling ? ", refuelling" : "");
        if (!pilot->failure.empty()) text << "; pilot: " << pilot->failure;
        if (!pilot->crash.empty()) text << "; " << pilot->crash;
        if (pilot)
            for (const Pilot::Mishap& m : pilot->mishaps)
                text << "\n  during \"" << m.step << "\": " << m.what;
        return text.str();
    }

    static const PadLink* Link(const LevelRoute& route, int from, int to) {
        for (const PadLink& l : route.links)
            if ((l.a == from && l.b == to) || (l.a == to && l.b == from)) return &l;
        return nullptr;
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
        const int manLeft = LUMEN::NearestWrapX(customer->GetHookWorldPos().x, left), manRight = manLeft + 32;
        if (manLeft - left >= right - manRight) return (left + manLeft) / 2 - cabWidth / 2;
        return (manRight + right) / 2 - cabWidth / 2;
    }

    // The copy of world x nearest the cab: on a level that wraps sideways the route's points lie
    // on the first lap, and the cab may be on any (it flies across the seam where that is shorter).
    int Near(int x) const { return LUMEN::NearestWrapX(x, app->m_taxi.WorldX()); }

    // Flies the waypoints in order (backwards when `back`), waiting at each for its hazard; the
    // first `skip` of them (in the list's order) are left out. A way judged at a wait that runs
    // to the list's end runs on along `beyond` (the climb out through the door, flown after it).
    bool Fly(const std::vector<Waypoint>& points, bool back, std::string& step, size_t skip = 0,
             const std::vector<std::pair<int, int>>& beyond = {}) {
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
                    pilot->failure = "the route waits in a cannon's fan at " + std::to_string(w.x) + "," +
                                     std::to_string(w.y);
                    return false;
                }
                if (!pilot->Hold(
                        w.x, w.y, [&] { return w.ready(*app); }, 6000))
                    return false;
            }
        }
        return true;
    }

    // From standing on pad `from` (0: in the air at the hub) to landed on pad `to`.
    bool Travel(const LevelRoute& route, int from, int to, std::string& step) {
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
        const Waypoint& last = !link           ? target->via.back()
                               : link->a == to ? link->via.front()
                                               : link->via.back();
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

    // From over a pad back along its way `from`, then along the way `to`: through the hub, or
    // with `shortcut` turning at the last waypoint the two ways begin with alike.
    bool FlyBetween(const LevelRoute& route, const std::vector<Waypoint>& from,
                    const std::vector<Waypoint>& to, std::string& step,
                    const std::vector<std::pair<int, int>>& beyond = {}) {
        const size_t common = route.shortcut ? Common(from, to) : 0;
        return Fly(from, true, step, common > 0 ? common - 1 : 0) && Fly(to, false, step, common, beyond);
    }

    // How many waypoints two ways begin with alike.
    static size_t Common(const std::vector<Waypoint>& a, const std::vector<Waypoint>& b) {
        size_t n = 0;
        while (n < a.size() && n < b.size() && a[n].x == b[n].x && a[n].y == b[n].y && !a[n].ready &&
               !b[n].ready)
            ++n;
        return n;
    }

    bool TakeOff(const PadRoute& from) {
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

    // Where the cab's top-left is as it stands on pad `number`, set down where the route sets it
    // down (the gear's feet reach 35 px below the cab's top).
    std::pair<int, int> StandOn(const LevelRoute& route, int number) const {
        const PadRoute* r = RouteTo(route, number);
        const PAD* pad = app->FindPad(number);
        if (!r || !pad) return {app->m_taxi.WorldX(), app->m_taxi.WorldY()};
        const int x = r->landX != INT_MIN ? r->landX : pad->WorldXCenter() - app->m_taxi.Width() / 2;
        return {x, pad->WorldY() - 35};
    }

    // The points the pilot flies through from standing on pad `from` at `at` (0: hovering there)
    // to where it lowers the gear over pad `to`, as Travel flies them.
    std::vector<std::pair<int, int>> TripWay(const LevelRoute& route, int from, std::pair<int, int> at,
                                             int to) const {
        std::vector<std::pair<int, int>> way = {at};
        const PadRoute* target = RouteTo(route, to);
        const PAD* pad = app->FindPad(to);
        if (!target || !pad) return way;
        std::vector<const Waypoint*> points;
        const PadRoute* source = from > 0 ? RouteTo(route, from) : nullptr;
        size_t opened = 0;
        if (source) {
            way.emplace_back(at.first, at.second - source->climb);
            const size_t common = route.shortcut && !target->prepare ? Common(source->via, target->via) : 0;
            for (size_t i = source->via.size(); i-- > (common > 0 ? common - 1 : 0);)
                points.push_back(&source->via[i]);
            opened = points.size();
            for (size_t i = common; i < target->via.size(); ++i) points.push_back(&target->via[i]);
        } else {
            for (const Waypoint& w : target->via) points.push_back(&w);
        }
        for (size_t i = 0; i <= points.size(); ++i) {
            // The way in is opened from the hub, where the way back from the source ends.
            if (i == opened) way.insert(way.end(), target->opening.begin(), target->opening.end());
            if (i < points.size() && (!points[i]->when || points[i]->when(*app)))
                way.emplace_back(points[i]->x, points[i]->y);
        }
        // Up to the cruising height, across over the landing spot, down to where the gear comes down.
        const int x = StandOn(route, to).first, approach = pad->WorldY() - target->above;
        const int cruise = std::min(way.back().second, approach);
        way.emplace_back(way.back().first, cruise);
        way.emplace_back(x, cruise);
        way.emplace_back(x, approach);
        return way;
    }

    // What the trip from pad `from` (the cab standing on it; 0: from where the cab is) to landed on
    // pad `to` burns, as the pilot reckons it from the way.
    int TripBurn(const LevelRoute& route, int from, int to) const {
        if (from == to) return 0;
        const Taxi& cab = app->m_taxi;
        const bool here = from <= 0 || (from == app->m_touchedPad && app->m_landed);
        const std::pair<int, int> at =
            here ? std::make_pair(cab.WorldX(), cab.WorldY()) : StandOn(route, from);
        const PAD* pad = app->FindPad(to);
        const PadRoute* target = RouteTo(route, to);
        return pilot->Burn(TripWay(route, here && !app->m_landed ? 0 : from, at, to),
                           pad ? pad->WorldY() : INT_MIN, target ? target->openingMs : 0);
    }

    // What the way out from pad `from` (the cab standing on it) through the door burns.
    int DoorBurn(const LevelRoute& route, int from) const {
        const PadRoute* source = RouteTo(route, from);
        if (!source) return 0;
        const Taxi& cab = app->m_taxi;
        const std::pair<int, int> at = from == app->m_touchedPad && app->m_landed
                                           ? std::make_pair(cab.WorldX(), cab.WorldY())
                                           : StandOn(route, from);
        std::vector<std::pair<int, int>> way = {at, {at.first, at.second - source->climb}};
        const size_t common = route.shortcut ? Common(source->via, route.door) : 0;
        for (size_t i = source->via.size(); i-- > (common > 0 ? common - 1 : 0);)
            way.emplace_back(source->via[i].x, source->via[i].y);
        for (size_t i = common; i < route.door.size(); ++i)
            way.emplace_back(route.door[i].x, route.door[i].y);
        const int doorX = (app->m_doorBeam.endA.x + app->m_doorBeam.endB.x) / 2 - cab.Width() / 2;
        way.emplace_back(doorX, app->m_doorBeam.endA.y + 80);
        way.emplace_back(doorX, app->m_doorBeam.endA.y - cab.Height());
        return pilot->Burn(way);
    }

    // What fetching a passenger from pad `home` burns, from pad `at`, taking him to the farthest of
    // the other pads (or out through the door) and back to the fuel pad: where he goes is told
    // only once he is aboard.
    int FareBurn(const LevelRoute& route, int at, int home) const {
        int worst = DoorBurn(route, home);
        for (const PadRoute& d : route.pads)
            if (d.pad != home)
                worst = std::max(worst, TripBurn(route, home, d.pad) + TripBurn(route, d.pad, route.fuelPad));
        return TripBurn(route, at, home) + worst;
    }

    // Whether the tank holds `need` (what the pilot reckons the next trips burn) with a quarter
    // and a fiftieth of a tank to spare.
    bool Holds(int need) const {
        return int64_t(app->m_taxi.fuel) >= int64_t(need) * 5 / 4 + Taxi::FullTank / 50;
    }

    // To the fuel pad first when the tank has run low (below the route's mark, or, where the
    // route reckons its fuel, short of `need`), and wait there until it is full or the
    // money is spent.
    bool Refuel(const LevelRoute& route, int& at, std::string& step, const std::function<int()>& need) {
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

    std::unique_ptr<Pilot> pilot;
};

TEST_P(BundledLevelRoute, FlownToItsEnd) {
    const LevelRoute& route = GetParam().route;
    if (GetParam().unflown)
        GTEST_SKIP() << route.name << " " << ModeName(GetParam().expert) << ": no CI seed yet";
    std::string step;
    ASSERT_TRUE(ChooseMode(GetParam().expert)) << route.name << ": the mode menu did not take the choice";
    pilot = std::make_unique<Pilot>(*harness, *app);
    pilot->speed = route.speed;
    pilot->brisk = route.brisk || (route.briskInExpert && GetParam().expert);
    pilot->step = &step;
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
    // A bonus balloon may give a life on the way.
    EXPECT_GE(app->m_lives, lives) << Where("keep every life");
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

// The pad with this number, one that travels to and fro (Pilot::TravelX), keeps out of the way
// ahead (Ahead()) as the cab will fly it: out of the cab's box, grown upwards by what a take-off
// climbs past its first point, at every moment of it and a while around it.
std::function<bool(TestApp&)> PadKeepsOff(int number) {
    return [=](TestApp& app) {
        const PAD* pad = app.FindPad(number);
        const Lookout& ahead = Ahead();
        if (!pad || !ahead.pilot || ahead.way.empty()) return true;
        const std::vector<std::pair<int, int>> trace = ahead.pilot->Trace(ahead.way);
        const Taxi& cab = app.m_taxi;
        constexpr int kMargin = 10, kClimb = 40, kSlack = 300;
        const int top = pad->WorldY(), bottom = pad->WorldY() + pad->Height();
        for (size_t i = 0; i < trace.size() + kSlack / 10; i += 5) {
            const auto [cx, cy] = trace[std::min(i, trace.size() - 1)];
            if (cy - kClimb - kMargin >= bottom || cy + cab.Height() + kMargin <= top) continue;
            for (int dt = -kSlack; dt <= kSlack; dt += 50) {
                const int px = Pilot::TravelX(*pad, std::max(0, int(i) * 10 + dt));
                if (px < cx + cab.Width() + kMargin && px + pad->Width() > cx - kMargin) return false;
            }
        }
        return true;
    };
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
    return r;
}

const SlidingDoor* FindDoor(TestApp& app, const char* id) {
    for (POSITION pos = app.m_pieces.GetHeadPosition(); pos;) {
        PIECE* piece = app.m_pieces.GetNext(pos);
        if (KvString(piece->id).equi(id)) return dynamic_cast<const SlidingDoor*>(piece);
    }
    return nullptr;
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
    return r;
}

// 1-4's lifts: a driver rides between the three floors (MoveTime there, WaitTime at each) and
// drags its car above it. Whether the driver of the shaft at `shaftX` and its car keep out of the
// heights [top, bottom) for as long as the cab's way ahead (Ahead()) lies in the shaft there, and
// half a second more, reckoned from the driver's timer and its legs.
bool ShaftClear(TestApp& app, int shaftX, int top, int bottom) {
    ELEVATOR* driver = nullptr;
    for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<ELEVATOR*>(app.m_levelSprites.GetNext(pos));
        if (e && e->partner && e->WorldX() == shaftX) driver = e;
    }
    if (!driver) return false;
    const Lookout& ahead = Ahead();
    const int area[4] = {shaftX, top, shaftX + driver->Width(), bottom};
    const int ms = ahead.pilot ? ahead.pilot->MsInArea(ahead.way, area) + 500 : 3500;
    const int carTop = driver->partnerOffset, carBottom = carTop + driver->partner->Height();
    // Whether the driver or its car passes the heights while the driver goes from a to b.
    const auto sweeps = [&](int a, int b) {
        const int low = std::min(a, b), high = std::max(a, b);
        return (low < bottom && high + driver->Height() > top) ||
               (low + carTop < bottom && high + carBottom > top);
    };
    const int floorTop = ELEVATOR::floorTop, middle = ELEVATOR::floorMiddle,
              floorBottom = ELEVATOR::floorBottom;
    int y = driver->WorldY();
    // Where the present leg ends and whether the driver comes down from the top floor.
    int to = y;
    bool fromTop = driver->wasAtTop;
    if (driver->IsMoving()) {
        const bool down = driver->GetYVelocity() > 0;
        to = down ? (y < middle ? middle : floorBottom) : (y > middle ? middle : floorTop);
        fromTop = down && y < middle;
    }
    long long t = (long long)ELEVATOR::MoveTime + ELEVATOR::WaitTime - driver->Elapsed();
    if (sweeps(y, to)) return false;
    for (y = to; t < ms; t += (long long)ELEVATOR::MoveTime + ELEVATOR::WaitTime) {
        const int next = y != middle ? middle : fromTop ? floorBottom : floorTop;
        if (y != middle) fromTop = y == floorTop;
        if (sweeps(y, next)) return false;
        y = next;
    }
    return true;
}

// 1-4: the middle shaft's car flies up through the door when the last passenger asks to go up
// and its driver leaves the top floor; the cab goes for the door once the car has gone, or while
// that driver is 100 px or more below the top floor (it still has to get there and wait there
// before the car can leave, and the cab is through the door by then).
bool CarrierAway(TestApp& app) {
    const ELEVATOR* car = ELEVATOR::carrier;
    if (!car) return true;
    if (car->WorldY() + car->Height() < 0) return true;
    for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<ELEVATOR*>(app.m_levelSprites.GetNext(pos));
        if (e && e->partner == car) return e->WorldY() >= ELEVATOR::floorTop + 100;
    }
    return false;
}

bool BarrierDown(TestApp&) {
    const ActivatableGameSprite* barrier = ActivatableGameSprite::Find("Barrier1");
    return barrier && !barrier->IsVisible();
}

// 1-4 SKYLINE LIFTS: three lift shafts between the floors; the lane under the roof crosses them
// above the highest car. The cab starts in the pit between the middle and the right shaft: it
// touches the floor plate at its bottom (the barrier before pad 3 drops), crosses the right shaft
// while that lift keeps clear and climbs to the lane. Pad 2 is reached down the gap left of the
// laser's mount and set down on between the customer and the laser; pad 3 from the middle shaft
// while its lift is low, past where the barrier stood; the door once the middle car cannot fly up.
LevelRoute SkylineLifts() {
    LevelRoute r;
    r.name = "SKILL1_Level_004";
    r.skill = 1;
    r.level = 4;
    const Waypoint hub{1000, 100, {}};
    const auto rightClear = [](TestApp& app) { return ShaftClear(app, 850, 400, 476); };
    const auto middleClear = [](TestApp& app) { return ShaftClear(app, 550, 80, 286); };
    r.start = {{700, 1116, BarrierDown}, {700, 420, rightClear}, {1000, 420, {}}, hub};
    // Pad 3 has a roof 57 px over the cab standing on it: the cab climbs off it only a little.
    PadRoute three{3, {hub, {566, 100, middleClear}, {566, 230, {}}, {686, 230, middleClear}}, 686, 60};
    three.climb = 12;
    r.pads = {{1, {hub, {81, 100, {}}}, 81},
              {2, {hub, {375, 100, {}}, {375, 540, {}}, {426, 540, {}}}, 426, 74},
              three,
              {4, {hub}, 1000}};
    r.door = {hub, {700, 100, CarrierAway}};
    r.fuelPad = 4;
    r.refuelBelow = 500000;
    r.speed = 240;
    return r;
}

// Whether a shield still closes its passage.
bool ShieldUp(TestApp&) {
    for (POSITION pos = ActivatableGameSprite::Registry().GetHeadPosition(); pos;) {
        ActivatableGameSprite* sprite = ActivatableGameSprite::Registry().GetNext(pos);
        if (dynamic_cast<SHIELD*>(sprite) && sprite->IsVisible()) return true;
    }
    return false;
}

// Whether the segment from (x0, y0) to (x1, y1) touches the box [left, right) x [top, bottom).
bool SegmentHitsBox(double x0, double y0, double x1, double y1, double left, double top, double right,
                    double bottom) {
    double lo = 0, hi = 1;
    const double d[2] = {x1 - x0, y1 - y0}, o[2] = {x0, y0}, a[2] = {left, top}, b[2] = {right, bottom};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-9) {
            if (o[axis] < a[axis] || o[axis] >= b[axis]) return false;
            continue;
        }
        double t1 = (a[axis] - o[axis]) / d[axis], t2 = (b[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}

// Whether the cab at (x, y) (its top-left) lies in a cannon's fan: some aim of the cannon's turn
// (its Angle +-20 degrees) sends a fireball, grown by half of it and a few px for a hovering cab's
// drift, across the cab's box. A cab waits outside every fan: fireballs already in flight would
// find it there.
bool InFan(TestApp& app, int x, int y) {
    const Taxi& cab = app.m_taxi;
    double ballW = 16, ballH = 16;
    for (POSITION pos = CANNON::Fireballs().GetHeadPosition(); pos;) {
        KvSprite* ball = CANNON::Fireballs().GetNext(pos);
        ballW = ball->Width();
        ballH = ball->Height();
    }
    constexpr double kDrift = 4;
    const double left = x - ballW / 2 - kDrift, right = x + cab.Width() + ballW / 2 + kDrift;
    const double top = y - ballH / 2 - kDrift, bottom = y + cab.Height() + ballH / 2 + kDrift;
    for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;) {
        const auto* cannon = dynamic_cast<CANNON*>(app.m_levelSprites.GetNext(pos));
        if (!cannon || !cannon->IsVisible()) continue;
        const double mx = cannon->WorldXCenter(), my = cannon->WorldYCenter(), half = cannon->Height() / 2.0;
        for (int aim = cannon->Angle - 20; aim <= cannon->Angle + 20; ++aim) {
            const double rad = aim * 3.14159265358979 / 180;
            const double dx = -std::sin(rad), dy = -std::cos(rad);
            // Far beyond any world: the ray as a long segment.
            if (SegmentHitsBox(mx + dx * half, my + dy * half, mx + dx * 1e5, my + dy * 1e5, left, top, right,
                               bottom))
                return true;
        }
    }
    return false;
}

// No fireball meets the cab while its way ahead (Ahead()) lies in the area (world coordinates):
// the way is followed moment by moment as the cab will fly it (Pilot::Trace, from the legs'
// lengths, the top speed and the cab's thrust), and each moment is compared with where the
// fireballs may be then. Those in flight fly straight on. A cannon fires again no sooner than the
// shortest pause after its last shot (2 s, 1 s in EXPERT), at 100 to 150 px/s (115 to 170 in
// EXPERT): the next shot along its barrel as it points once it stands still, any later one (or the
// next while it turns) anywhere in its fan (Angle +-20 degrees). All of it a player sees: the
// shots, the barrel, the beat. The cab's box is grown by half a fireball and a margin, and each
// moment is compared over a stretch around it (the cab may set off or arrive a little late).
std::function<bool(TestApp&)> FireballsMiss(int areaLeft, int areaTop, int areaRight, int areaBottom) {
    return [=](TestApp& app) {
        const Lookout& ahead = Ahead();
        if (!ahead.pilot || ahead.way.empty()) return true;
        const std::vector<std::pair<int, int>> trace = ahead.pilot->Trace(ahead.way);
        const bool expert = app.m_gameMode == 1;
        const double fastest = expert ? 170 : 150, pause = expert ? 1000 : 2000;
        constexpr double kMargin = 10, kSlack = 300;
        const Taxi& cab = app.m_taxi;
        double ballW = 24, ballH = 24;
        std::vector<KvSprite*> flying;
        for (POSITION pos = CANNON::Fireballs().GetHeadPosition(); pos;) {
            KvSprite* ball = CANNON::Fireballs().GetNext(pos);
            ballW = ball->Width();
            ballH = ball->Height();
            // A ball out past the world's top flies on and still meets a cab leaving through the
            // door; only a parked one (still, out of the way) is left out.
            if (ball->GetXVelocity() == 0 && ball->GetYVelocity() == 0) continue;
            flying.push_back(ball);
        }
        std::vector<CANNON*> cannons;
        for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;)
            if (auto* cannon = dynamic_cast<CANNON*>(app.m_levelSprites.GetNext(pos));
                cannon && cannon->IsVisible())
                cannons.push_back(cannon);
        // Every 50 ms of the way, and a while at its end.
        const size_t end = trace.size() + size_t(kSlack / 10);
        for (size_t i = 0; i < end; i += 5) {
            const auto [cx, cy] = trace[std::min(i, trace.size() - 1)];
            if (cx + cab.Width() <= areaLeft || cx >= areaRight || cy + cab.Height() <= areaTop ||
                cy >= areaBottom)
                continue;
            const double t = double(i) * 10;
            // The cab's box grown by half a fireball: the ball's middle must stay out of it.
            const double left = cx - kMargin - ballW / 2, right = cx + cab.Width() + kMargin + ballW / 2;
            const double top = cy - kMargin - ballH / 2, bottom = cy + cab.Height() + kMargin + ballH / 2;
            const double from = std::max(0.0, t - kSlack) / 1000, to = (t + kSlack) / 1000;
            for (KvSprite* ball : flying) {
                const double bx = ball->WorldX() + ball->Width() / 2.0,
                             by = ball->WorldY() + ball->Height() / 2.0;
                const double vx = ball->GetXVelocity(), vy = ball->GetYVelocity();
                if (SegmentHitsBox(bx + vx * from, by + vy * from, bx + vx * to, by + vy * to, left, top,
                                   right, bottom))
                    return false;
            }
            for (const CANNON* cannon : cannons) {
                const double mx = cannon->WorldXCenter(), my = cannon->WorldYCenter(),
                             half = cannon->Height() / 2.0;
                const bool still = cannon->GetAngularVelocity() == 0 && !cannon->IsAnimating();
                const double first = std::max(0.0, pause - double(cannon->Elapsed()));
                for (int shot = 0; shot < 3; ++shot) {
                    // Fired at `first` or later, the ball is anywhere from the muzzle to this far.
                    const double since = t + kSlack - first - shot * pause;
                    if (since <= 0) continue;
                    const double reach = half + fastest * since / 1000;
                    const bool aimed = shot == 0 && still;
                    const int lo = aimed ? cannon->CurrentAngle() : cannon->Angle - 20;
                    const int hi = aimed ? cannon->CurrentAngle() : cannon->Angle + 20;
                    for (int aim = lo - 1; aim <= hi + 1; ++aim) {
                        // An aim of 0 points up, positive aims to the left.
                        const double rad = aim * 3.14159265358979 / 180;
                        const double dx = -std::sin(rad), dy = -std::cos(rad);
                        if (SegmentHitsBox(mx + dx * half, my + dy * half, mx + dx * reach, my + dy * reach,
                                           left, top, right, bottom))
                            return false;
                    }
                }
            }
        }
        return true;
    };
}

// No shooting star meets the cab on its way ahead (Ahead()) until it has left the world at its
// top. Near the top a star does not burst on what it touches: it falls on into the cab. The stars
// on the screen (or just coming in at its top) fall straight on; the next wave comes in at the
// top WaveTime after the last, anywhere across it, so the cab is out before then. A player sees
// the stars and the waves' steady beat. The cab's box is grown by half a star and a margin, and
// each moment is compared over a stretch around it (the cab may set off a little late).
bool StarsMiss(TestApp& app) {
    const Lookout& ahead = Ahead();
    if (!ahead.pilot || ahead.way.empty() || SHOOTING_STARS::Stars().IsEmpty()) return true;
    const std::vector<std::pair<int, int>> trace = ahead.pilot->Trace(ahead.way);
    constexpr double kMargin = 8, kSlack = 200;
    const Taxi& cab = app.m_taxi;
    const RECT world = LUMEN::GetWorldRect();
    size_t out = trace.size();
    for (size_t i = 0; i < trace.size() && out == trace.size(); ++i)
        if (trace[i].second + cab.Height() <= world.top) out = i;
    const KvTickCount& wave = SHOOTING_STARS::WaveTimer();
    const int waveTime = SHOOTING_STARS::Values().WaveTime;
    if (!wave.IsPaused() && double(wave.ElapsedMs()) + double(out) * 10 + kSlack > waveTime) return false;
    std::vector<Star*> falling;
    for (POSITION pos = SHOOTING_STARS::Stars().GetHeadPosition(); pos;) {
        Star* star = SHOOTING_STARS::Stars().GetNext(pos);
        if (star->IsVisible() && star->WorldY() < world.bottom && !star->OffScreen(star->Height()))
            falling.push_back(star);
    }
    for (size_t i = 0; i <= out; i += 2) {
        const auto [cx, cy] = trace[std::min(i, trace.size() - 1)];
        const double t = double(i) * 10;
        const double from = std::max(0.0, t - kSlack) / 1000, to = (t + kSlack) / 1000;
        for (Star* star : falling) {
            const double halfW = star->Width() / 2.0, halfH = star->Height() / 2.0;
            const double sx = star->WorldX() + halfW, sy = star->WorldY() + halfH;
            const double vx = star->GetXVelocity(), vy = star->GetYVelocity();
            if (SegmentHitsBox(sx + vx * from, sy + vy * from, sx + vx * to, sy + vy * to,
                               cx - kMargin - halfW, cy - kMargin - halfH, cx + cab.Width() + kMargin + halfW,
                               cy + cab.Height() + kMargin + halfH))
                return false;
        }
    }
    return true;
}

// 2-3 BIO LAB: pad 4 stands in a closed chamber over a shaft; the shield under the shaft is rammed
// from below, climbing at full thrust from the bottom of the well, and the break-through sets the cab
// over pad 4; the open shaft leads back out. Pad 3 is reached from above, left of its laser. The
// cannon on the floor right of the well fires up and to the left across the hall, the shaft and the
// chamber: the cab waits outside its fan (at the well's mouth, right of the cannon, on pad 4) and
// crosses it in one brisk run once no fireball will meet it on the way. In EXPERT the cannon stands
// on the chamber's left shelf and fires over the chamber's upper air: the same legs keep under it.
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
                   // fan, nearer the shaft than the pad.
                   {772, 160, clear, nullptr, nullptr, 0, -1},
                   {790, 180, {}, nullptr, overFour}},
                  790,
                  50};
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
    r.door.push_back({1040, 300, {}});
    r.fuelPad = 2;
    r.refuelBelow = 800000;
    r.speed = 400;
    r.brisk = true;
    return r;
}

// The sliding door (gate or hatch) with this Id is shut, or moving.
std::function<bool(TestApp&)> DoorShut(const char* id) {
    return [=](TestApp& app) {
        const SlidingDoor* door = FindDoor(app, id);
        return door && (!door->open || door->IsAnimating());
    };
}

// 2-4 FOUNDRY RUN: strong, thirsty jets over lava; the left cannon fires up and a little right of
// its barrel's line, beside pad 1, the cellar's cannon up and to the right along the cellar's
// right wall and, in EXPERT, a third one up and to the right beside pad 3. The cab waits only
// outside every fan: over pad 1 (straight down from its lane), beside pad 2 between the left fan
// and the EXPERT one, and below pad 4's deck right of the EXPERT fan (the hub); it crosses a fan
// in one run once no fireball will meet it on the way. In EXPERT the cannons fire twice as often
// and their shots fly faster: a crossing is over in time only when the pilot brakes hard.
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
    // Westwards the EXPERT fan is crossed from the hub, eastwards from the lane's west end.
    const Waypoint east{hub.x, hub.y, clear, nullptr, underway, 1};
    const Waypoint west{580, 340, clear, nullptr, underway};
    const Waypoint left{112, 340, clear, nullptr, nullptr, -1};
    const auto shut = DoorShut("Door2");
    const auto expert = [](TestApp& app) { return app.m_gameMode == 1; };
    const auto standard = [](TestApp& app) { return app.m_gameMode != 1; };
    r.start = {{112, 300, {}}};
    // Off pad 1 the cab climbs its column, out of every fan, and waits at its top; off pad 2 it
    // climbs out of every fan and judges the crossing of the EXPERT fan there.
    r.pads = {
        {1, {{hub.x, hub.y, {}, nullptr, underway}, east, west, left, {left.x, left.y + 8, {}}}, INT_MIN},
        {2,
         {hub,
          {east.x, east.y, clear, nullptr, nullptr, 1},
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
        // Straight down through the hatch into the cellar, left of its cannon's fan.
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
    // The door is up and left from the hub; the cab climbs out through it at full thrust. In
    // EXPERT the third cannon's fan reaches up to the door: the cab crosses that fan to the lane's
    // west end, waits there, and flies up and right to below the door and on out, faster than a
    // fireball rises after it.
    r.door = {hub,
              {hub.x, hub.y, clear},
              {west.x, west.y, clear, nullptr, expert},
              {748, 160, {}, nullptr, expert},
              {748, 120, {}, nullptr, standard}};
    r.climbOut = true;
    r.fuelPad = 4;
    r.reckonFuel = true;
    r.speed = 320;
    r.briskInExpert = true;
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
// lane, never up to the roof and down again.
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
              {5, {hub, low, {1580, 520, {}}}, INT_MIN, 45},
              {6, {hub, low, {2210, 520, {}}}, INT_MIN, 45}};
    // Left of the seam the lanes pass over pad 1 and level with pad 2's deck, right of it over
    // pad 6's deck and the tentacle's pit.
    const Waypoint overOne{200, 520, {}}, besideTwo{560, 440, {}}, overOneHigh{200, 440, {}};
    const Waypoint leftOfTwo{420, 440, {}};
    const Waypoint overFive{1580, 520, {}}, overSix{2210, 520, {}}, overThree{1112, 520, {}};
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

// 3-3 LAST ORBIT: the lane under the roof reaches the pads right of pad 3's module; the cannons on
// the modules of pads 3 and 6 fire up and to the left across it, so the cab keeps out of both fans:
// pads 1 and 2 (and the taxi start) lie left of the first and are reached along a lower lane under
// pad 3's module, below its cannon, and up or down beside the modules' ends; pads 6 and 7 lie right
// of the second, reached along a lower lane under pad 6's module, pad 6 from its right, above it.
LevelRoute LastOrbit() {
    LevelRoute r;
    r.name = "SKILL3_Level_003";
    r.skill = 3;
    r.level = 3;
    const Waypoint hub{940, 100, {}}, eastLow{940, 440, {}}, westLow{560, 440, {}}, westUp{560, 380, {}};
    r.start = {{150, 380, {}}, westUp, westLow, eastLow, hub};
    const Waypoint overFive{1318, 100, {}}, underSix{1318, 420, {}}, beyondSix{1800, 420, {}};
    r.pads = {{1, {hub, eastLow, westLow, westUp, {112, 380, {}}}, INT_MIN, 45},
              {2, {hub, eastLow, westLow, westUp, {368, 380, {}}}, INT_MIN, 45},
              {3, {hub}, INT_MIN, 45},
              {4, {hub, {1012, 100, {}}}, INT_MIN, 45},
              {5, {hub, overFive}, INT_MIN, 45},
              {6, {hub, overFive, underSix, beyondSix, {1800, 200, {}}}, INT_MIN, 45},
              {7, {hub, overFive, underSix, beyondSix, {1800, 860, {}}}, INT_MIN, 45}};
    r.door = {hub};
    r.fuelPad = 3;
    r.refuelBelow = 500000;
    r.speed = 240;
    r.shortcut = true;
    // Shooting stars fall in through the roof all over the station: below the roof they burst on
    // the cab harmlessly, but at the door they fall on into it.
    r.doorWait = StarsMiss;
    return r;
}

// The seeds CI flies each level with, in the standard game and in EXPERT (HOVERFARE_SEED, when
// given, replaces them all: tools/route_sweep.py flies many). A row without seeds is listed and
// skipped: its route does not yet finish the level (see docs/testing.md).
struct CiSeeds {
    const char* level;
    std::vector<uint64_t> standard;
    std::vector<uint64_t> expert;
};
const CiSeeds kCiSeeds[] = {
    {"SKILL1_Level_001", {1}, {1}},       {"SKILL1_Level_002", {1}, {1}},
    {"SKILL1_Level_003", {1, 4}, {1, 4}}, {"SKILL1_Level_004", {1}, {1}},
    {"SKILL1_Level_006", {1}, {1}},       {"SKILL2_Level_001", {1}, {1}},
    {"SKILL2_Level_002", {1}, {1}},       {"SKILL2_Level_003", {1, 2}, {1, 2}},
    {"SKILL2_Level_004", {1, 2}, {1, 2}}, {"SKILL3_Level_001", {1}, {1}},
    {"SKILL3_Level_002", {1}, {1}},       {"SKILL3_Level_003", {1, 5}, {1, 2}},
};

std::vector<LevelRoute> Routes();

// Every route in both modes, with CI's seeds or the caller's one.
std::vector<RouteCase> Cases() {
    std::vector<RouteCase> cases;
    const std::optional<uint64_t> given = testsupport::CallerSeed();
    for (const LevelRoute& route : Routes()) {
        for (const bool expert : {false, true}) {
            std::vector<uint64_t> seeds = {1};
            for (const CiSeeds& ci : kCiSeeds)
                if (std::string(ci.level) == route.name) seeds = expert ? ci.expert : ci.standard;
            if (given) seeds = {*given};
            if (seeds.empty()) cases.push_back({route, expert, 1, true});
            for (const uint64_t seed : seeds) cases.push_back({route, expert, seed});
        }
    }
    return cases;
}

std::vector<LevelRoute> Routes() {
    return {FirstFare(),   Downtown(), HarbourGates(), SkylineLifts(), WarpZone(),  DeepShaft(),
            PistonWorks(), BioLab(),   FoundryRun(),   MoonHarbour(),  RingWorld(), LastOrbit()};
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BundledLevelRoute, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                             return std::string(info.param.route.name) + "_" + ModeName(info.param.expert) +
                                    "_Seed" + std::to_string(info.param.seed);
                         });

} // namespace
} // namespace playtest
