#include "pilot.h"

#include "app/gravity.h"
#include "hazards/cannon.h"
#include "level_objects/game_sprite.h"
#include "level_objects/moving_pad.h"
#include "level_objects/pad.h"
#include "level_objects/piece.h"
#include "lumen/kernel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace playtest {

namespace {

// What stops the cab, in px/s^2: gravity and the top jets end a climb, the side jets a sideways
// run. Speeds are held to what these stop in time.
constexpr double kClimbBrake = 70;
constexpr double kSideBrake = 70;
// The main jet against gravity ends a descent.
constexpr double kDescentBrake = 60;
// Closing in briskly (on a moving pad): the share of the side jets' push the cab plans to stop
// with, and the speed a px of the last few is closed at, per second.
constexpr double kBriskShare = 0.5;
constexpr double kBriskGain = 8;
// Keeping pace with a moving pad: how near the spot and how close to the pad's pace the cab
// lowers the gear, how far out it trails the pad, and the ms spared besides the gear's own.
constexpr int kMatchNear = 3;
constexpr int kMatchPace = 6;
constexpr int kTrail = 100;
constexpr int kGearMs = game_rules::kGearOutMs;
constexpr int kSpareMs = 300;
// Setting down, the feet come down at the slowest (kTouchSpeed px/s) over the last kTouchGap px to
// the deck, and no faster than kFallSpeed px/s before.
constexpr int kTouchGap = 25;
constexpr int kTouchSpeed = 20;
constexpr int kFallSpeed = 100;
// FlyTo: within this many px and no faster than this, the cab is there.
constexpr int kStopNear = 4;
constexpr int kStopSlow = 10;
// No manoeuvre of a prediction lasts longer.
constexpr int kPredictionSteps = 3000;

// The speed wanted at `distance` px from the goal (negative: towards lower coordinates), no
// faster than what `brake` stops within that distance, nor than the limits; within the last few
// px `gain` times the distance a second.
int Approach(int distance, double brake, int towardsLower, int towardsHigher, double gain = 2) {
    const double stop = std::sqrt(2 * brake * std::abs(distance));
    const int want = int(std::min(stop, gain * std::abs(distance)));
    return distance < 0 ? -std::min(want, towardsLower) : std::min(want, towardsHigher);
}

} // namespace

void Pilot::Key(const char* name, bool down, bool& held) {
    if (down == held) return;
    held = down;
    if (down)
        m_harness.PressKey(name);
    else
        m_harness.ReleaseKey(name);
}

void Pilot::ReleaseAll() {
    Key("Up", false, m_up);
    Key("Left", false, m_left);
    Key("Right", false, m_right);
    Key("Down", false, m_down);
}

void Pilot::Note(const char* what, int x, int y) {
    const Taxi& cab = m_app.m_taxi;
    failure = std::string("failed ") + what + " " + std::to_string(x) + "," + std::to_string(y) +
              ": the cab is at " + std::to_string(cab.WorldX()) + "," + std::to_string(cab.WorldY()) +
              " in state " + std::to_string(m_app.CurrentState());
}

void Pilot::Frame() {
    Taxi& cab = m_app.m_taxi;
    const int x = cab.WorldX(), y = cab.WorldY(), vx = cab.GetXVelocity(), vy = cab.GetYVelocity();
    const int damage = cab.damage;
    const unsigned before = m_app.CurrentState();
    m_harness.StepFrames(m_app, 1);
    ++frames;
    const std::string during = step ? *step : std::string();
    // Bumps and hard landings add up: at 4 the next touch ends the cab.
    if (cab.damage > damage && m_app.CurrentState() == PLAYING)
        mishaps.push_back({during, "damaged to " + std::to_string(cab.damage) + " at " + std::to_string(x) +
                                       "," + std::to_string(y) + " flying " + std::to_string(vx) + "," +
                                       std::to_string(vy) + " px/s"});
    if (before != CRASHED && m_app.CurrentState() == CRASHED) {
        crash = "crashed at " + std::to_string(x) + "," + std::to_string(y) + " flying " +
                std::to_string(vx) + "," + std::to_string(vy) + " px/s, damage " +
                std::to_string(cab.damage) + ", fuel " + std::to_string(cab.fuel) + ": " + CrashCause(vx, vy);
        mishaps.push_back({during, crash});
    }
    // A transporter moves the cab to another start in one frame, and so does a shield broken
    // through; no flight covers 100 px in it.
    if (before == PLAYING && m_app.CurrentState() == PLAYING &&
        std::abs(cab.WorldX() - x) + std::abs(cab.WorldY() - y) > 100) {
        mishaps.push_back({during, "moved in one frame (a transporter, a shield broken through) from " +
                                       std::to_string(x) + "," + std::to_string(y) + " to " +
                                       std::to_string(cab.WorldX()) + "," + std::to_string(cab.WorldY())});
    }
    if (afterFrame) afterFrame();
}

std::string Pilot::CrashCause(int vx, int vy) const {
    Taxi& cab = m_app.m_taxi;
    const CString own[] = {cab.GetType(), cab.gear.GetType()};
    std::ostringstream out;
    int found = 0;
    for (KvOverlay* o : lumen::Kernel::Get().DrawOrder()) {
        if (!o || o == &cab || o == &cab.gear) continue;
        const CString type = o->GetType();
        // The cab's own parts (its gear, the feelers under it) and what does not harm it.
        if (type.IsEmpty() || type == own[0] || type == own[1] ||
            std::string(type.c_str()).rfind("Taxi", 0) == 0 || type == "Bonus" || type == "Customer")
            continue;
        const bool body = lumen::Kernel::Get().PixelContact(cab, *o, nullptr, nullptr);
        const bool gear =
            cab.gear.IsVisible() && lumen::Kernel::Get().PixelContact(cab.gear, *o, nullptr, nullptr);
        if (!body && !gear) continue;
        if (found++ > 0) out << " and ";
        out << (gear && !body ? "gear on " : "") << type.c_str();
        bool fireball = false;
        for (POSITION pos = CANNON::Fireballs().GetHeadPosition(); pos;)
            if (CANNON::Fireballs().GetNext(pos) == o) fireball = true;
        if (fireball) {
            out << " (a fireball)";
        } else if (const auto* pad = dynamic_cast<const PAD*>(o); pad && pad->number > 0) {
            out << " (pad " << pad->number << ")";
        } else if (const auto* piece = dynamic_cast<const PIECE*>(o)) {
            out << " (" << piece->GetTemplateName().c_str()
                << (piece->id.IsEmpty() ? "" : " " + std::string(piece->id.c_str())) << ")";
        } else if (const auto* sprite = dynamic_cast<const GameSprite*>(o); sprite && !sprite->id.IsEmpty()) {
            out << " (" << sprite->id.c_str() << ")";
        }
        if (auto* sprite = dynamic_cast<KvSprite*>(o)) {
            out << " at " << sprite->WorldX() << "," << sprite->WorldY();
            if (sprite->GetXVelocity() != 0 || sprite->GetYVelocity() != 0)
                out << " moving " << sprite->GetXVelocity() << "," << sprite->GetYVelocity();
        }
        if (gear && !body)
            out << (vx * vx + vy * vy >= game_rules::kCrashTouchDown2 ? ", a hard set-down" : "");
    }
    if (found == 0) out << "nothing touches it (out of fuel, or what hit it has gone)";
    return out.str();
}

void Pilot::Brakes(double& side, double& climb, double& descent) const {
    side = SideBrake();
    climb = kClimbBrake;
    descent = kDescentBrake;
    if (!brisk) return;
    // The jets' pushes: sideways the side jets stop the run, a descent ends with the main jet
    // against the pull.
    const Taxi& cab = m_app.m_taxi;
    const double pull = game_rules::Acceleration(Pull(cab.WorldXCenter(), cab.WorldYCenter()).y);
    side = std::max(side, 0.75 * game_rules::Acceleration(cab.thrustX));
    // A climb ends with the pull alone: the top jets would only burn more, and what a trip burns
    // follows from how long the main jet holds the cab against the pull.
    climb = std::max(climb, 0.9 * pull);
    descent = std::max(descent, 0.75 * (game_rules::Acceleration(cab.thrustY) - pull));
}

Pilot::Jets Pilot::Decide(int x, int y, int vx, int vy, bool gearDown, int pull, const Aim& aim) const {
    double sideBrake = 0, climbBrake = 0, descentBrake = 0;
    Brakes(sideBrake, climbBrake, descentBrake);
    const double push = std::max(10.0, game_rules::Acceleration(m_app.m_taxi.thrustX));
    const int wantVx =
        aim.carry + (aim.closeIn ? Approach(aim.x - x, push * kBriskShare, aim.top, aim.top, kBriskGain)
                                 : Approach(aim.x - x, sideBrake, aim.top, aim.top));
    const int dy = aim.y - y;
    const int wantVy = aim.carryY + Approach(dy, dy < 0 ? climbBrake : descentBrake, aim.top, aim.descent);
    Jets jets;
    jets.right = !gearDown && vx < wantVx - 5;
    jets.left = !gearDown && vx > wantVx + 5;
    // The jet against the pull holds the height, the other one only ends a run sooner than the pull
    // alone; with the gear down that one is needed only where the pull is upwards (under a moon).
    const bool upwards = pull < 0;
    jets.up = vy > wantVy + (upwards ? 10 : 0);
    jets.down = (!gearDown || upwards) && vy < wantVy - (upwards ? 0 : 10);
    return jets;
}

void Pilot::Steer(int x, int y, int top, int descent, int carry, int carryY, bool closeIn) {
    Taxi& cab = m_app.m_taxi;
    const Jets jets = Decide(cab.WorldX(), cab.WorldY(), cab.GetXVelocity(), cab.GetYVelocity(),
                             cab.IsGearDown(), Pull(cab.WorldXCenter(), cab.WorldYCenter()).y,
                             Aim{x, y, top, descent, carry, carryY, closeIn});
    Key("Right", jets.right, m_right);
    Key("Left", jets.left, m_left);
    Key("Up", jets.up, m_up);
    Key("Down", jets.down, m_down);
}

Pilot::Force Pilot::Pull(int x, int y) const {
    // As the game sums it for the flying cab: every source at the point, then the gust, each axis
    // clamped to an int.
    GravityField& field = GravityField::Get();
    int64_t fx = field.globalFx, fy = field.globalFy;
    for (POSITION pos = field.sources.GetHeadPosition(); pos;) {
        int sx = 0, sy = 0;
        field.sources.GetNext(pos)->GetForce(x, y, &sx, &sy);
        fx += sx;
        fy += sy;
    }
    return Force{int(std::clamp<int64_t>(fx, INT_MIN, INT_MAX)),
                 int(std::clamp<int64_t>(fy, INT_MIN, INT_MAX))};
}

double Pilot::SideBrake() const {
    if (!GravityField::Get().windyLevel) return kSideBrake;
    // A gust pushes with up to its strongest share of the side jets' thrust, and may rise while the
    // cab stops: the runs are held to what the rest stops, with some to spare. A damaged cab's jets
    // misfire (sparks a player sees), in EXPERT without pushing.
    const Taxi& cab = m_app.m_taxi;
    const double misfire = m_app.m_gameMode == 1 ? game_rules::MisfireChance(cab.damage) : 0;
    const double gust = cab.thrustX > 0 ? double(game_rules::StrongestGust(cab.thrustX)) / cab.thrustX : 0;
    const double spare = game_rules::Acceleration(cab.thrustX) * (1 - misfire - gust);
    return std::clamp(spare * 0.8, 10.0, kSideBrake);
}

int Pilot::Flight::X() const {
    return lumen::Whole(motion.x);
}
int Pilot::Flight::Y() const {
    return lumen::Whole(motion.y);
}
// As the sprite answers its speed: whole px/s, toward zero.
int Pilot::Flight::Vx() const {
    return int(motion.vx / lumen::kSpeedUnit);
}
int Pilot::Flight::Vy() const {
    return int(motion.vy / lumen::kSpeedUnit);
}

int64_t Pilot::Predict(Flight& flight, const Jets& jets) const {
    const Taxi& cab = m_app.m_taxi;
    // The play step: the pull at the cab's middle (both ways: a well or a black hole pulls sideways
    // too, and so does a gust), then each jet held (the side ones only with the gear up), each
    // burning its share of the tank.
    const Force pull = Pull(flight.X() + cab.Width() / 2, flight.Y() + cab.Height() / 2);
    int64_t forceX = pull.x;
    int64_t forceY = pull.y;
    int64_t burn = 0;
    const int rate = cab.FuelPerTick();
    if (jets.up) {
        forceY -= cab.thrustY;
        burn += game_rules::JetBurn(rate, cab.thrustY);
    }
    if (jets.down) {
        forceY += cab.thrustY;
        burn += game_rules::JetBurn(rate, cab.thrustY);
    }
    if (!flight.gearDown && jets.left) {
        forceX -= cab.thrustX;
        burn += game_rules::JetBurn(rate, cab.thrustX);
    }
    if (!flight.gearDown && jets.right) {
        forceX += cab.thrustX;
        burn += game_rules::JetBurn(rate, cab.thrustX);
    }
    game_rules::Step(flight.motion, forceX, forceY);
    return burn;
}

template <class Done, class Each>
void Pilot::Fly(Flight& flight, const Aim& aim, Done done, Each each, int limit) const {
    const Taxi& cab = m_app.m_taxi;
    for (int i = 0; i < limit && !done(flight); ++i) {
        const int pull = Pull(flight.X() + cab.Width() / 2, flight.Y() + cab.Height() / 2).y;
        const Jets jets =
            Decide(flight.X(), flight.Y(), flight.Vx(), flight.Vy(), flight.gearDown, pull, aim);
        const int64_t burn = Predict(flight, jets);
        each(flight, jets, burn);
    }
}

template <class Each> void Pilot::Follow(const std::vector<std::pair<int, int>>& path, Each each) const {
    if (path.empty()) return;
    Flight flight;
    flight.motion.x = path[0].first * lumen::kUnit;
    flight.motion.y = path[0].second * lumen::kUnit;
    for (size_t leg = 1; leg < path.size(); ++leg) {
        // Named, not bound, so that the lambda below may use them (clang refuses a structured
        // binding captured before C++20).
        const int tx = path[leg].first, ty = path[leg].second;
        // Flown as FlyPast flies a turn and FlyTo the last point.
        const bool last = leg + 1 == path.size();
        const int near = last ? kStopNear : kTurnNear, slow = last ? kStopSlow : kTurnSlow;
        const auto there = [&](const Flight& f) {
            return std::abs(f.X() - tx) <= near && std::abs(f.Y() - ty) <= near && std::abs(f.Vx()) <= slow &&
                   std::abs(f.Vy()) <= slow;
        };
        Fly(flight, Aim{tx, ty, speed, speed}, there, each, kPredictionSteps);
    }
}

int Pilot::FallSpeed(int y, int deck) {
    const int gap = deck - (y + game_rules::kGearFeet) - kTouchGap;
    return gap > 0 ? std::clamp(int(std::sqrt(2 * kDescentBrake * gap)), kTouchSpeed, kFallSpeed)
                   : kTouchSpeed;
}

template <class Each> void Pilot::FollowSetDown(int x, int from, int deck, Each each) const {
    Flight flight;
    flight.gearDown = true;
    flight.motion.x = int64_t(x) * lumen::kUnit;
    flight.motion.y = int64_t(from) * lumen::kUnit;
    const auto touched = [&](const Flight& f) { return f.Y() + game_rules::kGearFeet >= deck; };
    // As SetDown steers: straight down at the fall speed of the moment.
    for (int i = 0; i < kPredictionSteps && !touched(flight); ++i)
        Fly(
            flight, Aim{x, flight.Y() + 1000, 120, FallSpeed(flight.Y(), deck)},
            [](const Flight&) { return false; }, each, 1);
}

std::vector<std::pair<int, int>> Pilot::Trace(const std::vector<std::pair<int, int>>& path) const {
    std::vector<std::pair<int, int>> trace;
    if (path.empty()) return trace;
    trace.emplace_back(path[0].first, path[0].second);
    Follow(path, [&](const Flight& f, const Jets&, int64_t) { trace.emplace_back(f.X(), f.Y()); });
    return trace;
}

int Pilot::Burn(const std::vector<std::pair<int, int>>& path, int deck, int holdMs) const {
    if (path.empty()) return 0;
    int64_t burn = 0;
    const auto add = [&](const Flight&, const Jets&, int64_t b) { burn += b; };
    Follow(path, add);
    const auto [x, y] = path.back();
    if (deck != INT_MIN) FollowSetDown(x, y, deck, add);
    if (holdMs > 0) {
        // Hovering at the first point, as Hold keeps the cab there.
        Flight flight;
        flight.motion.x = int64_t(path[0].first) * lumen::kUnit;
        flight.motion.y = int64_t(path[0].second) * lumen::kUnit;
        Fly(
            flight, Aim{path[0].first, path[0].second, speed, speed}, [](const Flight&) { return false; },
            add, holdMs / game_rules::kStepMs);
    }
    return int(std::min<int64_t>(burn, INT_MAX));
}

std::pair<int, int> Pilot::MsInArea(const std::vector<std::pair<int, int>>& trace, const int area[4]) const {
    const int w = m_app.m_taxi.Width(), h = m_app.m_taxi.Height();
    int first = -1, last = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        const auto [x, y] = trace[i];
        if (x + w > area[0] && x < area[2] && y + h > area[1] && y < area[3]) {
            if (first < 0) first = int(i) * game_rules::kStepMs;
            last = int(i + 1) * game_rules::kStepMs;
        }
    }
    return {std::max(first, 0), last};
}

void Pilot::SetGear(bool down) {
    ReleaseAll();
    if (m_app.m_taxi.IsGearDown() != down) m_harness.TapKey("Space");
    for (int i = 0; i < 100 && m_app.m_taxi.gear.IsAnimating(); ++i) Frame();
    Frame();
}

bool Pilot::FlyTo(int x, int y, int limit) {
    if (FlyPast(x, y, kStopNear, kStopSlow, limit)) return true;
    Note("flying to", x, y);
    return false;
}

bool Pilot::FlyPast(int x, int y, int near, int slow, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (m_app.CurrentState() != PLAYING) break;
        Taxi& cab = m_app.m_taxi;
        if (std::abs(cab.WorldX() - x) <= near && std::abs(cab.WorldY() - y) <= near &&
            std::abs(cab.GetXVelocity()) <= slow && std::abs(cab.GetYVelocity()) <= slow) {
            ReleaseAll();
            return true;
        }
        Steer(x, y, speed, speed);
        Frame();
    }
    ReleaseAll();
    Note("flying past", x, y);
    return false;
}

bool Pilot::Hold(int x, int y, const std::function<bool()>& until, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (m_app.CurrentState() != PLAYING) break;
        if (until()) {
            ReleaseAll();
            return true;
        }
        Steer(x, y, speed, speed);
        Frame();
    }
    ReleaseAll();
    Note("holding at", x, y);
    return false;
}

bool Pilot::Ram(int x, int y, int limit) {
    Taxi& cab = m_app.m_taxi;
    if (cab.IsGearDown()) SetGear(false);
    for (int i = 0; i < limit; ++i) {
        if (m_app.CurrentState() != PLAYING) break;
        if (cab.WorldY() <= y) {
            ReleaseAll();
            return true;
        }
        const int vx = cab.GetXVelocity();
        const int wantVx = Approach(x - cab.WorldX(), SideBrake(), speed, speed);
        Key("Right", vx < wantVx - 5, m_right);
        Key("Left", vx > wantVx + 5, m_left);
        Key("Down", false, m_down);
        Key("Up", true, m_up);
        Frame();
    }
    ReleaseAll();
    Note("ramming up to", x, y);
    return false;
}

bool Pilot::LandOn(const PAD* pad, int x, int limit, int above) {
    if (!pad) return false;
    Taxi& cab = m_app.m_taxi;
    if (x == INT_MIN) x = pad->WorldXCenter() - cab.Width() / 2;
    const int approach = pad->WorldY() - above;
    if (cab.IsGearDown()) SetGear(false);
    // Up first, across, then down: towers stand between the pads.
    const int cruise = std::min(cab.WorldY(), approach);
    if (!FlyPast(cab.WorldX(), cruise, kTurnNear, kTurnSlow, limit)) return false;
    if (!FlyPast(x, cruise, kTurnNear, kTurnSlow, limit)) return false;
    if (!FlyTo(x, approach, limit)) return false;
    SetGear(true);
    return SetDown(limit, pad->WorldY());
}

bool Pilot::TravelEnds(const PAD& pad, int& left, int& right) {
    // A pad hung from an anchor makes the anchor's trips, from where each of them started.
    const auto* own = dynamic_cast<const MOVING_PAD*>(&pad);
    const auto* anchor = dynamic_cast<const MOVING_PAD*>(const_cast<PAD&>(pad).GetCarrier());
    if (!anchor) anchor = own;
    if (!own || !anchor || anchor->target.x == anchor->start.x) return false;
    const int offset = own->start.x - anchor->start.x;
    left = std::min(anchor->start.x, anchor->target.x) + offset;
    right = std::max(anchor->start.x, anchor->target.x) + offset;
    return true;
}

int Pilot::TravelX(const PAD& pad, int ms) {
    PAD& moving = const_cast<PAD&>(pad);
    int left = 0, right = 0;
    const int vx = moving.GetXVelocity();
    if (!TravelEnds(pad, left, right) || vx == 0) return pad.WorldX() + int(int64_t(vx) * ms / 1000);
    // Unfolded, the trips to and fro are one run round a loop twice the travel long.
    const int64_t span = right - left, loop = 2 * span;
    int64_t along = vx > 0 ? pad.WorldX() - left : loop - (pad.WorldX() - left);
    along = ((along + int64_t(std::abs(vx)) * ms / 1000) % loop + loop) % loop;
    return left + int(along <= span ? along : loop - along);
}

int Pilot::MatchMs(int offset, int closing) const {
    // As LandOnMoving closes in (Steer, closeIn), one 10 ms step at a time, in the pad's frame where
    // the spot stands still: until the cab is near it at the pad's pace.
    const double push = std::max(10.0, game_rules::Acceleration(m_app.m_taxi.thrustX));
    constexpr double kSteps = game_rules::kStepsPerSecond;
    double r = offset, u = -closing;
    for (int ms = 0; ms < 20000; ms += game_rules::kStepMs) {
        if (std::abs(r) <= kMatchNear && std::abs(u) <= kMatchPace) return ms;
        const double want = Approach(int(-r), push * kBriskShare, speed, speed, kBriskGain);
        if (u < want - 5) u = std::min(want, u + push / kSteps);
        if (u > want + 5) u = std::max(want, u - push / kSteps);
        r += u / kSteps;
    }
    return 20000;
}

bool Pilot::LandOnMoving(const PAD* pad, int dx, int above, int limit) {
    if (!pad) return false;
    PAD& moving = const_cast<PAD&>(*pad);
    Taxi& cab = m_app.m_taxi;
    int left = 0, right = 0;
    if (!TravelEnds(*pad, left, right)) {
        Note("finding where the moving pad turns, at", pad->WorldX() + dx, pad->WorldY() - above);
        return false;
    }
    if (cab.IsGearDown()) SetGear(false);
    // The cab comes in from the side of the spot away from what hangs over the rest of the pad
    // (the crane's cable), and only while the pad comes towards that side: a turn under it then
    // throws it back to that side, never into the cable.
    const int side = dx + cab.Width() / 2 < pad->Width() / 2 ? -1 : 1;
    const int deck = pad->WorldY(), y = deck - above;
    // While the pad moves away the cab trails it `kTrail` px out, as far as the middle of its
    // travel, and waits there for it to come back; while it comes too late in its trip to take
    // the cab, the cab waits at the spot's end of the travel, `kTrail` px out.
    const int meet = (left + right) / 2 + dx;
    const int wait = (side < 0 ? left : right) + dx + side * kTrail;
    bool engaged = false, lowered = false;
    for (int i = 0; i < limit; ++i) {
        if (m_app.m_landed) {
            ReleaseAll();
            return true;
        }
        if (m_app.CurrentState() != PLAYING) break;
        const int vx = moving.GetXVelocity();
        const int spot = pad->WorldX() + dx;
        const bool towards = vx * side > 0;
        // The ms before the pad turns back, and what the landing takes from level with its deck.
        const int msLeft =
            towards ? int(1000LL * (side < 0 ? pad->WorldX() - left : right - pad->WorldX()) / std::abs(vx))
                    : 0;
        const int landing = kGearMs + SetDownMs(deck) + kSpareMs;
        if (!towards)
            engaged = false;
        else if (!engaged)
            engaged = msLeft >= MatchMs(cab.WorldX() - spot, vx - cab.GetXVelocity()) + landing;
        if (lowered) {
            // The side jets are off with the gear down: the cab keeps the pace it had.
            Steer(cab.WorldX(), cab.WorldY() + 1000, 120, FallSpeed(cab.WorldY(), deck), vx);
        } else if (engaged) {
            if (std::abs(cab.WorldX() - spot) <= kMatchNear &&
                std::abs(cab.GetXVelocity() - vx) <= kMatchPace && std::abs(cab.WorldY() - y) <= 3 &&
                std::abs(cab.GetYVelocity()) <= 10 && msLeft >= landing) {
                ReleaseAll();
                m_harness.TapKey("Space");
                lowered = true;
            }
            Steer(spot, y, speed, speed, vx, 0, true);
        } else if (towards) {
            Steer(wait, y, speed, speed);
        } else {
            const int trail = spot + side * kTrail;
            const bool short_ = side < 0 ? trail < meet : trail > meet;
            Steer(short_ ? trail : meet, y, speed, speed, short_ ? vx : 0);
        }
        Frame();
    }
    ReleaseAll();
    Note("landing on the moving pad at", pad->WorldX() + dx, pad->WorldY() - above);
    return false;
}

bool Pilot::LandOnBobbing(const PAD* pad, int x, int peak, const std::function<bool(int)>& ready, int limit) {
    if (!pad) return false;
    Taxi& cab = m_app.m_taxi;
    // The gear comes out in a third of a second, and the cab then drops a dozen px to where it
    // hovers.
    constexpr int kFeet = game_rules::kGearFeet, kLeadMs = 800;
    if (cab.IsGearDown()) SetGear(false);
    if (!FlyTo(x, peak - kFeet - 12, limit)) return false;
    // The bob as seen from there: the highest deck, and when the pad last began to sink from it
    // (twice give its beat).
    int top = pad->WorldY(), lastY = top, lastTop = -1, beat = 0;
    bool rising = false, lowered = false;
    for (int i = 0; i < limit; ++i) {
        if (m_app.m_landed) {
            ReleaseAll();
            return true;
        }
        if (m_app.CurrentState() != PLAYING) break;
        const int y = pad->WorldY();
        top = std::min(top, y);
        if (rising && y > lastY) {
            if (lastTop >= 0) beat = frames - lastTop;
            lastTop = frames;
        }
        if (y != lastY) rising = y < lastY;
        lastY = y;
        // The gear goes down once the pad is far enough from its next top for the cab to be
        // ready over it, and the cab hovers with its feet 1 px under the top: the rising deck
        // takes them just short of its top, where it is slow.
        const int untilTop = beat > 0 ? (lastTop + beat - frames) * 10 : 0;
        if (!lowered && untilTop >= kLeadMs && ready(untilTop)) {
            ReleaseAll();
            m_harness.TapKey("Space");
            lowered = true;
        }
        Steer(x, lowered ? top - kFeet + 1 : peak - kFeet - 12, speed, speed);
        Frame();
    }
    ReleaseAll();
    Note("landing on the bobbing pad at", x, top - kFeet + 1);
    return false;
}

bool Pilot::LeaveMoving(const PAD* pad, int dx, int limit) {
    if (!pad) return false;
    PAD& moving = const_cast<PAD&>(*pad);
    Taxi& cab = m_app.m_taxi;
    int left = 0, right = 0;
    const bool travels = TravelEnds(*pad, left, right);
    // The cab leaves the pad to the side `dx` lies on. While the pad moves the other way a turn
    // would throw the cab back over the pad, into what hangs over it: the cab stays on until the
    // pad comes towards that side, or while enough of its trip is left to get out.
    const int side = dx + cab.Width() / 2 < pad->Width() / 2 ? -1 : 1;
    for (int i = 0; i < limit && travels && m_app.m_landed; ++i) {
        const int vx = moving.GetXVelocity();
        if (vx * side > 0) break;
        if (vx != 0) {
            const int msLeft =
                int(1000LL * (side < 0 ? right - pad->WorldX() : pad->WorldX() - left) / std::abs(vx));
            if (msLeft >= 2 * kGearMs + MatchMs(cab.WorldX() - (pad->WorldX() + dx), 0) + kSpareMs) break;
        }
        Frame();
    }
    Key("Up", true, m_up);
    for (int i = 0; i < limit && m_app.m_landed; ++i) Frame();
    ReleaseAll();
    if (m_app.m_landed) return false;
    // A little over the deck (something may hang over the pad), at the pad's pace while the gear
    // comes up, then out to the side.
    const int y = cab.WorldY() - 6;
    if (cab.IsGearDown()) m_harness.TapKey("Space");
    for (int i = 0; i < limit; ++i) {
        if (m_app.CurrentState() != PLAYING) break;
        const int vx = moving.GetXVelocity();
        const bool up = !cab.IsGearDown() && !cab.gear.IsAnimating();
        const int x = up ? pad->WorldX() + dx : cab.WorldX();
        if (up && std::abs(cab.WorldX() - x) <= 6 && std::abs(cab.WorldY() - y) <= 8) {
            ReleaseAll();
            return true;
        }
        Steer(x, y, speed, speed, vx, 0, true);
        Frame();
    }
    ReleaseAll();
    Note("leaving the moving pad for", pad->WorldX() + dx, y);
    return false;
}

bool Pilot::LandOnOrbit(const PAD* pad, int dx, int above, const std::function<bool()>& when, int reach,
                        int limit) {
    if (!pad) return false;
    PAD& moving = const_cast<PAD&>(*pad);
    Taxi& cab = m_app.m_taxi;
    if (cab.IsGearDown()) SetGear(false);
    // The cab waits where it is until the pad comes up under it in its stretch, then follows it.
    const int waitX = cab.WorldX(), waitY = cab.WorldY();
    bool following = false, lowered = false;
    for (int i = 0; i < limit; ++i) {
        if (m_app.m_landed) {
            ReleaseAll();
            return true;
        }
        if (m_app.CurrentState() != PLAYING) break;
        const int vx = moving.GetXVelocity(), vy = moving.GetYVelocity();
        const int x = pad->WorldX() + dx, y = pad->WorldY() - above;
        if (!following) {
            following = when() && std::hypot(x - cab.WorldX(), y - cab.WorldY()) <= reach;
            if (!following) {
                Steer(waitX, waitY, speed, speed);
                Frame();
                continue;
            }
        }
        // Out of the stretch where it may be met, the pad is no longer followed.
        if (!lowered && !when()) break;
        if (!lowered && std::abs(cab.WorldX() - x) <= 3 && std::abs(cab.WorldY() - y) <= 3 &&
            std::abs(cab.GetXVelocity() - vx) <= 6 && std::abs(cab.GetYVelocity() - vy) <= 10) {
            ReleaseAll();
            m_harness.TapKey("Space");
            lowered = true;
        }
        if (lowered) {
            // Down at the pad's pace, at the slowest faster than it at the touch.
            Steer(x, cab.WorldY() + 1000, speed, FallSpeed(cab.WorldY(), pad->WorldY()), vx, vy);
        } else {
            Steer(x, y, speed, speed, vx, vy);
        }
        Frame();
    }
    ReleaseAll();
    Note("landing on the circling pad at", pad->WorldX() + dx, pad->WorldY() - above);
    return false;
}

int Pilot::SetDownMs(int deck, int from) const {
    const Taxi& cab = m_app.m_taxi;
    int steps = 0;
    FollowSetDown(cab.WorldX(), from != INT_MIN ? from : cab.WorldY(), deck,
                  [&](const Flight&, const Jets&, int64_t) { ++steps; });
    return steps * game_rules::kStepMs;
}

bool Pilot::SetDown(int limit, int deck) {
    Taxi& cab = m_app.m_taxi;
    // A damaged cab's gear may jam half out (EXPERT): the player sees it, holds the height and
    // raises the gear and lowers it again.
    int hold = INT_MIN;
    for (int i = 0; i < limit; ++i) {
        if (m_app.m_landed) {
            ReleaseAll();
            return true;
        }
        if (m_app.CurrentState() != PLAYING) break;
        if (cab.IsGearDown()) {
            hold = INT_MIN;
        } else if (!cab.gear.IsAnimating()) {
            if (hold == INT_MIN) hold = cab.WorldY();
            m_harness.TapKey("Space");
        }
        // Faster while the deck is far below the gear, at the slowest at the touch.
        const int fall = deck != INT_MIN ? FallSpeed(cab.WorldY(), deck) : kTouchSpeed;
        Steer(cab.WorldX(), hold != INT_MIN ? hold : cab.WorldY() + 1000, 120, fall);
        Frame();
        // The tap is taken in the next frame.
        if (hold != INT_MIN && !cab.gear.IsAnimating()) Frame();
    }
    ReleaseAll();
    Note("setting down at", cab.WorldX(), cab.WorldY());
    return false;
}

bool Pilot::TakeOff(int limit, int climb) {
    Key("Up", true, m_up);
    for (int i = 0; i < limit && m_app.m_landed; ++i) Frame();
    if (m_app.m_landed) {
        ReleaseAll();
        return false;
    }
    // Well clear of the pad, so the gear does not set the cab down on it again.
    Taxi& cab = m_app.m_taxi;
    const int from = cab.WorldY();
    for (int i = 0; i < limit && cab.WorldY() > from - climb && m_app.CurrentState() == PLAYING; ++i) Frame();
    ReleaseAll();
    return !m_app.m_landed && cab.WorldY() <= from - climb;
}

} // namespace playtest
