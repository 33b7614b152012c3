// A bundled level flown through the real game, headless, as a player flies it: the fixture that
// holds the pilot and flies a route (level_route.h) step by step, with the fuel reckoning and the
// account of what went wrong. bundled_level_route_test.cpp judges the flight.
#pragma once

#include "level_route.h"
#include "pilot.h"
#include "play_fixture.h"
#include "route_watch.h"

#include "lumen/lumen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class MANDEF;
class PAD;

namespace playtest {

std::string ModeName(bool expert);
void PrintTo(const RouteCase& c, std::ostream* out);

class BundledLevelRoute : public PlayTest, public ::testing::WithParamInterface<RouteCase> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The whole flight, as a player flies it: the mode, the level (through the warp where the route
    // says so), every fare the level sends and out through the door. Fails at the first step that
    // does not succeed.
    void FlyRoute();

    // The lives the level started with, once it has; the crashes and impounds before the flight;
    // the passengers the level sends (each pair of customer pads is one fare, and the last
    // passenger rides out through the door).
    int startLives = 0;
    int startCrashes = 0;
    int sentPassengers = 0;

    // Frames until `done` holds, through the pilot once it flies (so crashes are recorded).
    template <class Predicate> bool FrameUntil(Predicate done, int limit = 2000) {
        return pilot ? pilot->Until(done, limit) : PlayTest::FrameUntil(done, limit);
    }

    // As a player chooses the mode: the intro's mode menu, "HOVERFARE 2" or "EXPERT" (open to a
    // player who has finished the game); the planet menu follows.
    bool ChooseMode(bool expert);

    // What the route was doing, where the cab was and in which state, for a failing step; and a
    // line for the sweep (tools/route_sweep.py): the case, the step and what ended the cab (the
    // first crash or throw on the way, else `account`, else the failing step's own account).
    std::string Where(const std::string& step, const std::string& account = "") const;

    static const PadLink* Link(const LevelRoute& route, int from, int to);

    const PadRoute* RouteTo(const LevelRoute& route, int pad) const;

    // The middle of the wider stretch of the pad beside its customer, so the cab never comes down
    // on him.
    int LandingX(const PAD& pad, const MANDEF* customer);

    // The copy of world x nearest the cab: on a level that wraps sideways the route's points lie
    // on the first lap, and the cab may be on any (it flies across the seam where that is shorter).
    int Near(int x) const { return LUMEN::NearestWrapX(x, app->m_taxi.WorldX()); }

    // Flies the waypoints in order (backwards when `back`), waiting at each for its hazard; the
    // first `skip` of them (in the list's order) are left out. A way judged at a wait that runs
    // to the list's end runs on along `beyond` (the climb out through the door, flown after it).
    bool Fly(const std::vector<Waypoint>& points, bool back, std::string& step, size_t skip = 0,
             const std::vector<std::pair<int, int>>& beyond = {});

    // From standing on pad `from` (0: in the air at the hub) to landed on pad `to`.
    bool Travel(const LevelRoute& route, int from, int to, std::string& step);

    // From over a pad back along its way `from`, then along the way `to`: through the hub, or
    // with `shortcut` turning at the last waypoint the two ways begin with alike.
    bool FlyBetween(const LevelRoute& route, const std::vector<Waypoint>& from,
                    const std::vector<Waypoint>& to, std::string& step,
                    const std::vector<std::pair<int, int>>& beyond = {});

    // How many waypoints two ways begin with alike.
    static size_t Common(const std::vector<Waypoint>& a, const std::vector<Waypoint>& b);

    bool TakeOff(const PadRoute& from);

    // Where the cab's top-left is as it stands on pad `number`, set down where the route sets it
    // down.
    std::pair<int, int> StandOn(const LevelRoute& route, int number) const;

    // A flight as the pilot reckons it: legs, each flown from a standstill at its first point to a
    // stop at its last (where the pilot waits, turns back or sets down), the points where it waits
    // for a hazard, and how long it hovers besides (a way opened, the gear lowered).
    struct Reckoning {
        std::vector<std::vector<std::pair<int, int>>> legs;
        std::vector<std::pair<int, int>> waits;
        int hoverMs = 0;
        explicit Reckoning(std::pair<int, int> from) : legs{{from}} {}
        void To(int x, int y) { legs.back().emplace_back(x, y); }
        // The cab stands at the last point: the next leg sets off from there.
        void Stop() {
            if (legs.back().size() > 1) legs.push_back({legs.back().back()});
        }
        std::pair<int, int> At() const { return legs.back().back(); }
    };

    // The waypoints Fly flies (backwards when `back`, leaving out the first `skip` of the list),
    // each a stop where the pilot waits and the last one where `stopAtEnd`.
    void Leg(const std::vector<Waypoint>& points, bool back, size_t skip, Reckoning& flight,
             bool stopAtEnd = true) const;

    // The trip from standing on pad `from` at `at` (0: hovering there) to where the pilot lowers
    // the gear over pad `to`, as Travel flies it.
    Reckoning TripWay(const LevelRoute& route, int from, std::pair<int, int> at, int to) const;

    // What the flight burns, setting down at its end on the deck at world y `deck` (INT_MIN: none):
    // each leg as the pilot flies it, and each wait reckoned at two of a cannon's longest pauses in
    // the mode (a crossing that a shot spoils is clear after the next one, or the one after).
    int Burn(const Reckoning& flight, int deck = INT_MIN) const;

    // What the trip from pad `from` (the cab standing on it; 0: from where the cab is) to landed on
    // pad `to` burns, as the pilot reckons it.
    int TripBurn(const LevelRoute& route, int from, int to) const;

    // What the way out from pad `from` (the cab standing on it) through the door burns.
    int DoorBurn(const LevelRoute& route, int from) const;

    // What fetching a passenger from pad `home` burns, from pad `at`, taking him to the farthest of
    // the other pads (or out through the door) and back to the fuel pad: where he goes is told
    // only once he is aboard. Where even a full tank would not hold that, what fetching him and
    // flying him to the fuel pad first burns: aboard, the pilot refuels before a way the tank does
    // not hold.
    int FareBurn(const LevelRoute& route, int at, int home) const;

    // Whether `fuel` holds `need` (what the pilot reckons the next trips burn) with a quarter and a
    // fiftieth of a tank to spare.
    static bool Holds(int64_t fuel, int need);
    bool Holds(int need) const { return Holds(app->m_taxi.fuel, need); }

    // To the fuel pad first when the tank has run low (below the route's mark, or, where the
    // route reckons its fuel, short of `need`), and wait there until it is full or the
    // money is spent.
    bool Refuel(const LevelRoute& route, int& at, std::string& step, const std::function<int()>& need);

    std::unique_ptr<Pilot> pilot;
};

} // namespace playtest
