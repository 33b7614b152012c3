// A scripted pilot: holds and releases the thrust keys frame by frame, as a player would, to fly
// the cab to a point, to land it on a pad or to take off.
#pragma once

#include "play_fixture.h"

#include "common/game_rules.h"

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace playtest {

class Pilot {
public:
    Pilot(kvtesting::Harness& harness, TestApp& app) : m_harness(harness), m_app(app) {}
    ~Pilot() { ReleaseAll(); }

    // Flies until the cab's top-left is within a few pixels of (x, y) and nearly still, with the
    // gear up; false when that did not happen within the frame limit.
    bool FlyTo(int x, int y, int limit = 3000);
    // Within this many px of a turn and no faster than this (px/s), the cab flies on.
    static constexpr int kTurnNear = 12;
    static constexpr int kTurnSlow = 60;
    // Flies to within `near` px of (x, y), slowed to `slow` px/s, and goes on from there: a turn
    // of a route rather than a stop.
    bool FlyPast(int x, int y, int near = kTurnNear, int slow = kTurnSlow, int limit = 3000);
    // Climbs (never descends) to a cruising height, flies across above the pad at the given world
    // x (INT_MIN: the pad's middle), comes down to `above` px over it, lowers the gear and sets the
    // cab down gently; true once it is landed.
    bool LandOn(const PAD* pad, int x = INT_MIN, int limit = 4000, int above = 120);
    // Sets the cab down on a pad that moves to and fro sideways (hung from a crane): waits beside
    // its travel `above` px over its deck, on the side of the spot `dx` px right of its left edge
    // away from the rest of the pad, and while the pad comes towards that side with time enough
    // left in its trip to close in, match its pace, lower the gear and come down, flies level with
    // the spot at the pad's pace, lowers the gear there and falls onto it; true once it is landed.
    bool LandOnMoving(const PAD* pad, int dx, int above, int limit = 3000);
    // Where a pad that moves to and fro sideways turns back: the left edge's least and greatest x
    // (its anchor's trips: a player sees the crane's beam); false when it does not travel.
    static bool TravelEnds(const PAD& pad, int& left, int& right);
    // Where such a pad's left edge will be `ms` from now, turning back at the ends.
    static int TravelX(const PAD& pad, int ms);
    // Sets the cab down at world x on a pad that bobs up and down, whose highest deck is at world
    // y about `peak`: waits over that height, watching the bob, until the pad's next top is far
    // enough off for the gear to come out and `ready` (given the ms until that top) holds; then
    // lowers the gear and hovers just under the top, so the rising pad takes the gear gently as
    // it comes up to its top; true once landed.
    bool LandOnBobbing(const PAD* pad, int x, int peak, const std::function<bool(int)>& ready,
                       int limit = 3000);
    // Lifts off a pad that moves to and fro sideways only a little (something may hang over it)
    // and flies level to `dx` px right of the pad's left edge, at its pace; first waits on the
    // pad while it moves away from that side with too little of its trip left to get out before
    // it turns; true once there.
    bool LeaveMoving(const PAD* pad, int dx, int limit = 1500);
    // Sets the cab down on a pad that moves in any direction (one that circles a moon): hovers where
    // it is until `when` holds and the point `above` px over the pad's deck, `dx` px right of its
    // left edge, comes within `reach` px, keeps pace with the pad there, lowers the gear and comes
    // down onto the deck at the pad's own speed; true once it is landed.
    bool LandOnOrbit(const PAD* pad, int dx, int above, const std::function<bool()>& when, int reach = 80,
                     int limit = 4000);
    // With the gear down, falls until the cab has landed: at the slowest over the last few px to
    // the deck (everywhere when the deck's height is not given); where the gear jammed half out,
    // holds the height and lowers it again.
    bool SetDown(int limit = 2000, int deck = INT_MIN);
    // Climbs at full thrust, keeping to x, until the cab's top is at or above y (a shield that is
    // rammed hard enough from below puts the cab above it); true once it is there.
    bool Ram(int x, int y, int limit = 1000);
    // Holds "Thrust Up" until the cab has lifted off and climbed `climb` px; true once it flies.
    bool TakeOff(int limit = 300, int climb = 40);
    // Keeps the cab hovering at (x, y) until `until` holds; false when it did not within the
    // frame limit or play stopped.
    bool Hold(int x, int y, const std::function<bool()>& until, int limit = 3000);
    // Runs frames with the keys as they are until `done` holds; false when it did not within the
    // frame limit. Crashes and throws on the way are recorded as in any manoeuvre.
    template <class Predicate> bool Until(Predicate done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // When the cab, along a way as Trace follows it, first comes into `area` (world left, top,
    // right, bottom) and when its box has left it for the last time, ms from setting off: when a
    // hazard there must stay away; {0, 0} when the way never comes into it.
    std::pair<int, int> MsInArea(const std::vector<std::pair<int, int>>& trace, const int area[4]) const;
    // Where the cab's top-left is at every step of play, setting off from a standstill at the
    // first point and flying along the others in turn, until it stands at the last one: the keys
    // held as this pilot holds them, the cab moved by Predict.
    std::vector<std::pair<int, int>> Trace(const std::vector<std::pair<int, int>>& path) const;
    // The fuel the cab burns flying the way as Trace follows it, then setting down from its end on
    // the deck at world y `deck` (INT_MIN: none), besides hovering `holdMs` at its first point:
    // what the jets fired in those steps burn.
    int Burn(const std::vector<std::pair<int, int>>& path, int deck = INT_MIN, int holdMs = 0) const;
    // The ms SetDown takes from where the cab hovers (or from `from`, the cab's top), its gear
    // lowered, to the deck at world y.
    int SetDownMs(int deck, int from = INT_MIN) const;
    // Lets go of every key.
    void ReleaseAll();
    // Lowers or raises the gear and waits until its animation has ended.
    void SetGear(bool down);

    // The fastest the cab flies, in px/s.
    int speed = 120;
    // Brakes as hard as three quarters of the jets (with or against the pull) allow, instead of
    // gently: a leg through a hazard's reach is over sooner.
    bool brisk = false;
    int frames = 0;
    // What the last manoeuvre that failed was doing, and where the cab was.
    std::string failure;
    // Where and how fast the cab was in the frame before it last crashed, and what it touched.
    std::string crash;
    // What the route is doing (set by its driver): named in the record of what befell the cab.
    const std::string* step = nullptr;
    // Every crash and every throw of the cab (by a transporter) in order, with the step it came in.
    struct Mishap {
        std::string step;
        std::string what;
    };
    std::vector<Mishap> mishaps;
    // Called after every frame the pilot flies (set by whoever watches the flight).
    std::function<void()> afterFrame;

    // The keys held in one step.
    struct Jets {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
    };
    // The cab as a prediction steps it: where and how fast, and whether its gear is down.
    struct Flight {
        game_rules::CabMotion motion;
        bool gearDown = false;
        int X() const;
        int Y() const;
        int Vx() const;
        int Vy() const;
    };

    // The force of the level's gravity and the wind at a world point, in the game's force units
    // (y grows downwards).
    struct Force {
        int x = 0;
        int y = 0;
    };
    Force Pull(int x, int y) const;
    // One step of play for a predicted cab holding these keys: the pull at its middle, both ways,
    // and the jets' thrust, then the kernel's move over one step (no misfire; the pull as the field
    // has it now, so a gust that starts or ends later is not foreseen); what the jets burn in it.
    // A test flies the game beside it and holds the two together.
    int64_t Predict(Flight& flight, const Jets& jets) const;

private:
    // Where Steer flies the cab: towards (x, y) at most `top` px/s, the vertical fall limited to
    // `descent` px/s, both on top of (`carry`, `carryY`), the speed of what the cab keeps pace with.
    // `closeIn`: sideways it plans to stop with half its side jets' push and closes the last few px
    // quickly (to keep pace with a moving pad), rather than gently.
    struct Aim {
        int x = 0;
        int y = 0;
        int top = 0;
        int descent = 0;
        int carry = 0;
        int carryY = 0;
        bool closeIn = false;
    };
    void Key(const char* name, bool down, bool& held);
    // One frame steering towards the aim.
    void Steer(int x, int y, int top, int descent, int carry = 0, int carryY = 0, bool closeIn = false);
    // The keys Steer holds for a cab at (x, y) (its top-left) flying (vx, vy) px/s, its gear up or
    // down, under the vertical pull at its middle.
    Jets Decide(int x, int y, int vx, int vy, bool gearDown, int pull, const Aim& aim) const;
    // Steps a predicted cab, holding the keys Steer holds for `aim`, until `done` holds or `limit`
    // steps have passed; `each(flight, jets, burn)` after every step.
    template <class Done, class Each>
    void Fly(Flight& flight, const Aim& aim, Done done, Each each, int limit) const;
    // The ms LandOnMoving takes to come level with the spot at the pad's pace, from `offset` px
    // beside it (positive: right of it) while the pad closes in on the cab at `closing` px/s.
    int MatchMs(int offset, int closing) const;
    void Frame();
    // What the cab (or its gear) touches in the frame it crashed in: what ended it.
    std::string CrashCause(int vx, int vy) const;
    // What Steer counts on to stop a sideways run, a climb and a descent, px/s^2.
    void Brakes(double& side, double& climb, double& descent) const;
    // The cab's way from a standstill at the first point along the others in turn, as FlyPast and
    // FlyTo fly it: `each(flight, jets, burn)` at every step.
    template <class Each> void Follow(const std::vector<std::pair<int, int>>& path, Each each) const;
    // From hovering with the gear down at `from` (the cab's top), the set-down on the deck at world
    // y as SetDown flies it: `each(flight, jets, burn)` at every step until the feet reach the deck.
    template <class Each> void FollowSetDown(int x, int from, int deck, Each each) const;
    // SetDown's fall at the cab's top `y` over the deck at world y: fast while the deck is far
    // below the feet, slowest over the last few px.
    static int FallSpeed(int y, int deck);
    // What the side jets stop a sideways run with, px/s^2 (less on a gusty level).
    double SideBrake() const;
    void Note(const char* what, int x, int y);

    kvtesting::Harness& m_harness;
    TestApp& m_app;
    bool m_up = false;
    bool m_left = false;
    bool m_right = false;
    bool m_down = false;
};

} // namespace playtest
