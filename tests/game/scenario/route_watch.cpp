#include "route_watch.h"

#include "route_hazards.h"

#include "app/gravity.h"
#include "cab/taxi.h"
#include "common/cannon_shot.h"
#include "common/game_rules.h"
#include "common/segment_box.h"
#include "hazards/cannon.h"
#include "hazards/elevator.h"
#include "hazards/machine_pipe.h"
#include "hazards/machine_static.h"
#include "hazards/pingpong_ball.h"
#include "hazards/shield.h"
#include "hazards/shooting_stars.h"
#include "level_objects/activatable_game_sprite.h"
#include "level_objects/pad.h"
#include "level_objects/piece.h"
#include "level_objects/sliding_door.h"
#include "lumen/lumen.h"
#include "tessel/kv_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace playtest {

const std::vector<std::pair<int, int>>& Lookout::Trace() const {
    if (!hasTrace && pilot) traced = pilot->Trace(way);
    hasTrace = true;
    return traced;
}

Lookout& Ahead() {
    static Lookout lookout;
    return lookout;
}

namespace {

// A calm lasts at least the mode's shortest spell from the end of the last gust.
int ShortestCalmMs(const TestApp& app) {
    return game_rules::ShortestSpellMs(app.m_gameMode == 1);
}
// The set-down needs the gear lowered first, and a little slack.
constexpr int kGearMs = game_rules::kGearOutMs + 200;

} // namespace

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

// The pad with this number, one that travels to and fro (Pilot::TravelX), keeps out of the way
// ahead (Ahead()) as the cab will fly it: out of the cab's box, grown upwards by what a take-off
// climbs past its first point, at every moment of it and a while around it.
std::function<bool(TestApp&)> PadKeepsOff(int number) {
    return [=](TestApp& app) {
        const PAD* pad = app.FindPad(number);
        const Lookout& ahead = Ahead();
        if (!pad || !ahead.pilot || ahead.way.empty()) return true;
        const std::vector<std::pair<int, int>>& trace = ahead.Trace();
        const Taxi& cab = app.m_taxi;
        constexpr int kMargin = 10, kClimb = 40, kSlack = 300;
        const int top = pad->WorldY(), bottom = pad->WorldY() + pad->Height();
        for (size_t i = 0; i < trace.size() + kSlack / game_rules::kStepMs; i += 5) {
            const auto [cx, cy] = trace[std::min(i, trace.size() - 1)];
            if (cy - kClimb - kMargin >= bottom || cy + cab.Height() + kMargin <= top) continue;
            for (int dt = -kSlack; dt <= kSlack; dt += 50) {
                const int px = Pilot::TravelX(*pad, std::max(0, int(i) * game_rules::kStepMs + dt));
                if (px < cx + cab.Width() + kMargin && px + pad->Width() > cx - kMargin) return false;
            }
        }
        return true;
    };
}

const SlidingDoor* FindDoor(TestApp& app, const char* id) {
    for (POSITION pos = app.m_pieces.GetHeadPosition(); pos;) {
        PIECE* piece = app.m_pieces.GetNext(pos);
        if (KvString(piece->id).equi(id)) return dynamic_cast<const SlidingDoor*>(piece);
    }
    return nullptr;
}

// The sliding door (gate or hatch) with this Id is shut, or moving.
std::function<bool(TestApp&)> DoorShut(const char* id) {
    return [=](TestApp& app) {
        const SlidingDoor* door = FindDoor(app, id);
        return door && (!door->open || door->IsAnimating());
    };
}

// 1-4's lifts: a driver rides between the three floors (MoveTime there, WaitTime at each) and
// drags its car above it. Whether the driver of the shaft at `shaftX` and its car keep out of the
// heights [top, bottom) while the cab's way ahead (Ahead()) lies in the shaft there, and half a
// second either side, followed leg by leg from the driver's timer along the lift's own eased path.
bool ShaftClear(TestApp& app, int shaftX, int top, int bottom) {
    ELEVATOR* driver = nullptr;
    for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<ELEVATOR*>(app.m_levelSprites.GetNext(pos));
        if (e && e->partner && e->WorldX() == shaftX) driver = e;
    }
    if (!driver) return false;
    const Lookout& ahead = Ahead();
    const int area[4] = {shaftX, top, shaftX + driver->Width(), bottom};
    // Without a way: the next 3 s. The cab may set off (or come in) a little late.
    constexpr int kSlack = 500;
    const auto [enter, leave] =
        ahead.pilot ? ahead.pilot->MsInArea(ahead.Trace(), area) : std::make_pair(0, 3000);
    const int carTop = driver->partnerOffset, carBottom = carTop + driver->partner->Height();
    // Whether the driver, its top at y, or its car is in the heights.
    const auto blocks = [&](int y) {
        return (y < bottom && y + driver->Height() > top) || (y + carTop < bottom && y + carBottom > top);
    };
    const int floorTop = ELEVATOR::floorTop, middle = ELEVATOR::floorMiddle;
    // The present leg is the driver's own path (until its first leg it stands still), begun when
    // its timer was last restarted; each leg after it begins a MoveTime and a WaitTime later.
    const long long period = (long long)ELEVATOR::MoveTime + ELEVATOR::WaitTime;
    long long legStart = -(long long)driver->Elapsed();
    KvStraightLineSmooth leg = driver->path;
    if (!leg.started) leg.SetParams(KvPoint(shaftX, driver->WorldY()), KvPoint(shaftX, driver->WorldY()), 0);
    leg.StartMoving(0);
    int from = leg.CurrentPosition().y;
    leg.StartMoving(int(ELEVATOR::MoveTime));
    int to = leg.CurrentPosition().y;
    // From the middle floor a driver rides on away from the floor it came from.
    bool fromTop = to == middle ? from == floorTop : driver->wasAtTop;
    for (long long t = std::max(0, enter - kSlack); t <= leave + kSlack; t += game_rules::kStepMs) {
        while (t >= legStart + period) {
            legStart += period;
            from = to;
            const ELEVATOR::Leg next = ELEVATOR::NextLeg(from, fromTop);
            to = next.to;
            fromTop = next.wasAtTop;
            leg.SetParams(KvPoint(shaftX, from), KvPoint(shaftX, to), int(ELEVATOR::MoveTime));
        }
        leg.StartMoving(int(t - legStart));
        if (blocks(leg.CurrentPosition().y)) return false;
    }
    // Cleared: the lift was judged where the way lies in its shaft.
    if (ahead.pilot && leave > 0) {
        Hazards().Judged(driver);
        Hazards().Judged(driver->partner);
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

// Whether a shield still closes its passage.
bool ShieldUp(TestApp&) {
    for (POSITION pos = ActivatableGameSprite::Registry().GetHeadPosition(); pos;) {
        ActivatableGameSprite* sprite = ActivatableGameSprite::Registry().GetNext(pos);
        if (dynamic_cast<SHIELD*>(sprite) && sprite->IsVisible()) return true;
    }
    return false;
}

bool InFan(TestApp& app, int x, int y) {
    const Taxi& cab = app.m_taxi;
    // A few px for a hovering cab's drift.
    constexpr int kDrift = 4;
    const int box[4] = {x, y, x + cab.Width(), y + cab.Height()};
    for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;) {
        const auto* cannon = dynamic_cast<CANNON*>(app.m_levelSprites.GetNext(pos));
        if (cannon && cannon->IsVisible() && RouteHazards::InFan(*cannon, box, kDrift)) return true;
    }
    return false;
}

// No fireball meets the cab while its way ahead (Ahead()) lies in the area (world coordinates):
// the way is followed moment by moment as the cab will fly it (Pilot::Trace, from the legs'
// lengths, the top speed and the cab's thrust), and each moment is compared with where the
// fireballs may be then. Those in flight fly straight on. A cannon fires again no sooner than the
// mode's shortest pause after its last shot, at up to the mode's fastest fireball: the next shot
// along its barrel as it points once it stands still, any later one (or the next while it turns)
// anywhere in its fan. All of it a player sees: the shots, the barrel, the beat. The cab's box is grown by
// a margin, and each moment is compared over a stretch around it (the cab may set off or
// arrive a little late).
std::function<bool(TestApp&)> FireballsMiss(int areaLeft, int areaTop, int areaRight, int areaBottom) {
    return [=](TestApp& app) {
        const Lookout& ahead = Ahead();
        if (!ahead.pilot || ahead.way.empty()) return true;
        const std::vector<std::pair<int, int>>& trace = ahead.Trace();
        const bool expert = app.m_gameMode == 1;
        const int fastest = game_rules::FastestFireball(expert);
        const double pause = game_rules::ShortestPauseMs(expert);
        // The clearance a ball's edge keeps from the cab; a way this near a fan meets the cannon.
        constexpr double kClearance = 2, kSlack = 300;
        constexpr int kNearFan = 10;
        const double halfW = CANNON::FireballWidth() / 2.0, halfH = CANNON::FireballHeight() / 2.0;
        const Taxi& cab = app.m_taxi;
        std::vector<KvSprite*> flying;
        for (POSITION pos = CANNON::Fireballs().GetHeadPosition(); pos;) {
            KvSprite* ball = CANNON::Fireballs().GetNext(pos);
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
        const size_t end = trace.size() + size_t(kSlack / game_rules::kStepMs);
        const auto inArea = [&](int cx, int cy) {
            return cx + cab.Width() > areaLeft && cx < areaRight && cy + cab.Height() > areaTop &&
                   cy < areaBottom;
        };
        for (size_t i = 0; i < end; i += 5) {
            const auto [cx, cy] = trace[std::min(i, trace.size() - 1)];
            if (!inArea(cx, cy)) continue;
            const double t = double(i) * game_rules::kStepMs;
            // The ball's middle must stay out of the cab's box grown by half a fireball and a
            // clearance: the ball's edge passes at least that far from the cab.
            const double left = cx - halfW - kClearance, right = cx + cab.Width() + halfW + kClearance;
            const double top = cy - halfH - kClearance, bottom = cy + cab.Height() + halfH + kClearance;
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
                const bool still = cannon->GetAngularVelocity() == 0 && !cannon->IsAnimating();
                const double first = std::max(0.0, pause - double(cannon->Elapsed()));
                for (int shot = 0; shot < 3; ++shot) {
                    // Fired at `first` or later, the ball is anywhere from the muzzle to where the
                    // fastest one would be by now.
                    const double since = (t + kSlack - first - shot * pause) / 1000;
                    if (since <= 0) continue;
                    const bool aimed = shot == 0 && still;
                    const int lo = aimed ? cannon->CurrentAngle() : cannon_shot::FanFirst(cannon->Angle);
                    const int hi = aimed ? cannon->CurrentAngle() : cannon_shot::FanLast(cannon->Angle);
                    for (int aim = lo - 1; aim <= hi + 1; ++aim)
                        if (cannon_shot::ShotMeetsBox(cannon->WorldXCenter(), cannon->WorldYCenter(),
                                                      cannon->Height(), aim, fastest, since, left, top, right,
                                                      bottom))
                            return false;
                }
            }
        }
        // Cleared: the cannons whose fans the way crosses were judged.
        for (const CANNON* cannon : cannons)
            for (size_t i = 0; i < trace.size(); i += 5) {
                const auto [cx, cy] = trace[i];
                const int box[4] = {cx, cy, cx + cab.Width(), cy + cab.Height()};
                if (inArea(cx, cy) && RouteHazards::InFan(*cannon, box, kNearFan)) {
                    Hazards().Judged(cannon);
                    break;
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
    const std::vector<std::pair<int, int>>& trace = ahead.Trace();
    constexpr double kMargin = 8, kSlack = 200;
    const Taxi& cab = app.m_taxi;
    const RECT world = LUMEN::GetWorldRect();
    size_t out = trace.size();
    for (size_t i = 0; i < trace.size() && out == trace.size(); ++i)
        if (trace[i].second + cab.Height() <= world.top) out = i;
    const KvTickCount& wave = SHOOTING_STARS::WaveTimer();
    const int waveTime = SHOOTING_STARS::Values().WaveTime;
    if (!wave.IsPaused() && double(wave.ElapsedMs()) + double(out) * game_rules::kStepMs + kSlack > waveTime)
        return false;
    std::vector<Star*> falling;
    for (POSITION pos = SHOOTING_STARS::Stars().GetHeadPosition(); pos;) {
        Star* star = SHOOTING_STARS::Stars().GetNext(pos);
        if (star->IsVisible() && star->WorldY() < world.bottom && !star->OffScreen(star->Height()))
            falling.push_back(star);
    }
    for (size_t i = 0; i <= out; i += 2) {
        const auto [cx, cy] = trace[std::min(i, trace.size() - 1)];
        const double t = double(i) * game_rules::kStepMs;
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
    // Cleared: the stars were judged where the way leaves through the top.
    if (out < trace.size())
        for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;)
            if (auto* stars = dynamic_cast<SHOOTING_STARS*>(app.m_levelSprites.GetNext(pos)))
                Hazards().Judged(stars);
    return true;
}

namespace {

// A box in the world, px: left, top, right, bottom.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

Box BoxAt(double x, double y, double w, double h) {
    return {x, y, x + w, y + h};
}

// One of 2-2's machines, and where its deadly body will be some ms from now, from what a player
// sees of it: where it is, which way it goes, and its steady beat.
struct Machine {
    enum Kind { Piston, Blinking, Travelling, Ball } kind = Piston;
    GameSprite* object = nullptr;
    // A piston: the left-hand piece whose swing carries it (itself, or none when it never moves),
    // and how far right of that piece it stays.
    const MACHINE_PIPE* carrier = nullptr;
    int offset = 0;
    // Travelling statics: how many there are (each moves their shared count on as it moves, every
    // step), and which of them this one is, in the level's order.
    int travelling = 0;
    int order = 0;
    // Everywhere the body ever goes.
    Box sweep;

    // Where the body is `ms` from now; false while there is none (a static that is off).
    bool At(int ms, Box& body) const;
};

// Whether a blinking static is on `ms` from now: on for TimeOn, off for TimeOff, from its last switch.
bool BlinkOn(MACHINE_STATIC& s, int ms) {
    const bool on = s.IsVisible();
    const int64_t onMs = s.TimeOn, offMs = s.TimeOff, period = onMs + offMs;
    int64_t t = ms - ((on ? onMs : offMs) - s.switchTimer.ElapsedMs());
    if (t < 0) return on;
    // Switching every step it is as good as on.
    if (period <= 0) return true;
    t %= period;
    return on ? t >= offMs : t < onMs;
}

// Where the ping-pong ball's top-left is `ms` from now: the rest of the arc it flies, then the
// next arcs in turn, each started as the last one ends.
std::pair<int, int> BallAt(PINGPONG_BALL& ball, int ms) {
    int index = ball.next;
    // Between two arcs the next one starts with the next frame.
    int64_t t = int64_t(ms) - game_rules::kStepMs;
    if (ball.IsMoving()) {
        index = (ball.next + 5) % 6;
        t = ball.arcs[index]->ElapsedMs() + ms;
    }
    for (int arcs = 0; arcs < 60; ++arcs) {
        const KvParabola& arc = *ball.arcs[index];
        if (t < arc.time) {
            const long double x =
                arc.time > 0 ? (long double)std::max<int64_t>(t, 0) / arc.time * (arc.x1 - arc.x0) + arc.x0
                             : arc.x1;
            return {KvRound(double(x)), KvRound(double(arc.Curve(x)))};
        }
        t -= arc.time;
        index = (index + 1) % 6;
    }
    return {ball.WorldX(), ball.WorldY()};
}

bool Machine::At(int ms, Box& body) const {
    auto& sprite = *object;
    const int64_t steps = ms / game_rules::kStepMs;
    switch (kind) {
    case Piston:
        body = BoxAt(
            carrier ? MACHINE_PIPE::SwingX(MACHINE_PIPE::PhaseAfter(carrier->phase, carrier->Rate, steps)) +
                          offset
                    : sprite.WorldX(),
            sprite.WorldY(), sprite.Width(), sprite.Height());
        return true;
    case Blinking:
        body = BoxAt(sprite.WorldX(), sprite.WorldY(), sprite.Width(), sprite.Height());
        return BlinkOn(static_cast<MACHINE_STATIC&>(sprite), ms);
    case Travelling: {
        // Each travelling static moves the shared count on by one as it moves, every step, in the
        // level's order (this one is `order` of `travelling`).
        const auto& s = static_cast<MACHINE_STATIC&>(sprite);
        const int x =
            steps <= 0 ? s.WorldX()
                       : MACHINE_STATIC::TravelX(s.baseX, MACHINE_STATIC::TravelAfter(
                                                              MACHINE_STATIC::travel,
                                                              steps * travelling - (travelling - 1 - order)));
        body = BoxAt(x, sprite.WorldY(), sprite.Width(), sprite.Height());
        return true;
    }
    case Ball: {
        const auto [x, y] = BallAt(static_cast<PINGPONG_BALL&>(sprite), ms);
        body = BoxAt(x, y, sprite.Width(), sprite.Height());
        return true;
    }
    }
    return false;
}

// The level's machines, each with everywhere it goes.
std::vector<Machine> Machines(TestApp& app) {
    std::vector<Machine> machines;
    int travelling = 0, order = 0;
    for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;)
        if (auto* s = dynamic_cast<MACHINE_STATIC*>(app.m_levelSprites.GetNext(pos)); s && s->StaticType == 2)
            ++travelling;
    for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;) {
        GameSprite* o = app.m_levelSprites.GetNext(pos);
        Machine m;
        m.object = o;
        const double w = o->Width(), h = o->Height();
        if (auto* pipe = dynamic_cast<MACHINE_PIPE*>(o)) {
            // A right-hand piece goes where the left-hand piece that carries it goes.
            m.carrier = pipe->partner ? pipe : nullptr;
            for (POSITION p = app.m_levelSprites.GetHeadPosition(); p && pipe->rightHand;) {
                auto* left = dynamic_cast<MACHINE_PIPE*>(app.m_levelSprites.GetNext(p));
                if (left && left->partner == pipe) m.carrier = left;
            }
            m.offset = m.carrier ? pipe->WorldX() - m.carrier->WorldX() : 0;
            m.sweep = m.carrier ? Box{double(MACHINE_PIPE::minX + m.offset), double(o->WorldY()),
                                      MACHINE_PIPE::maxX + m.offset + w, o->WorldY() + h}
                                : BoxAt(o->WorldX(), o->WorldY(), w, h);
        } else if (auto* s = dynamic_cast<MACHINE_STATIC*>(o)) {
            m.kind = s->StaticType == 2 ? Machine::Travelling : Machine::Blinking;
            m.travelling = travelling;
            if (m.kind == Machine::Travelling) m.order = order++;
            m.sweep = m.kind == Machine::Travelling
                          ? Box{double(MACHINE_STATIC::staticMinX), double(o->WorldY()),
                                MACHINE_STATIC::staticMaxX + w, o->WorldY() + h}
                          : BoxAt(o->WorldX(), o->WorldY(), w, h);
        } else if (auto* ball = dynamic_cast<PINGPONG_BALL*>(o)) {
            m.kind = Machine::Ball;
            m.sweep = {1e9, 1e9, -1e9, -1e9};
            for (const KvParabola* arc : ball->arcs) {
                if (!arc) continue;
                // The vertex is an arc's top; its ends are its lowest points.
                m.sweep.left = std::min({m.sweep.left, double(arc->x0), double(arc->x1)});
                m.sweep.right = std::max({m.sweep.right, double(arc->x0) + w, double(arc->x1) + w});
                m.sweep.top = std::min({m.sweep.top, double(arc->yA), double(arc->end.y)});
                m.sweep.bottom =
                    std::max({m.sweep.bottom, double(arc->Curve(arc->x0)) + h, double(arc->end.y) + h});
            }
        } else {
            continue;
        }
        machines.push_back(m);
    }
    return machines;
}

} // namespace

bool MachineAt(TestApp& app, const GameSprite& machine, int ms, int box[4]) {
    for (const Machine& m : Machines(app)) {
        if (m.object != &machine) continue;
        Box body;
        if (!m.At(ms, body)) return false;
        box[0] = int(body.left);
        box[1] = int(body.top);
        box[2] = int(body.right);
        box[3] = int(body.bottom);
        return true;
    }
    return false;
}

// 2-2's machines: the pistons swing to and fro (a pair as one), the statics blink on and off or
// travel across their span, the ping-pong ball runs its six arcs. The way ahead (Ahead()) is
// followed moment by moment as the cab will fly it (Pilot::Trace); at each moment each machine
// whose reach the cab is in must keep out of its box, grown by a margin, over a stretch around that
// moment (the cab may set off or arrive a little late). All of it a player sees: where each
// machine is, which way it moves, and its steady beat.
bool MachinesMiss(TestApp& app) {
    const Lookout& ahead = Ahead();
    if (!ahead.pilot || ahead.way.empty()) return true;
    const std::vector<Machine> machines = Machines(app);
    if (machines.empty()) return true;
    const std::vector<std::pair<int, int>>& trace = ahead.Trace();
    constexpr int kMargin = 10, kSlack = 200, kEvery = 20;
    const Taxi& cab = app.m_taxi;
    const auto cabAt = [&](size_t i) {
        const auto [cx, cy] = trace[std::min(i, trace.size() - 1)];
        return Box{double(cx - kMargin), double(cy - kMargin), double(cx + cab.Width() + kMargin),
                   double(cy + cab.Height() + kMargin)};
    };
    // Every 50 ms of the way, and a while at its end.
    const size_t end = trace.size() + size_t(kSlack / game_rules::kStepMs);
    for (size_t i = 0; i < end; i += 5) {
        const Box box = cabAt(i);
        const int t = int(i) * game_rules::kStepMs;
        for (const Machine& m : machines) {
            if (!box.Meets(m.sweep)) continue;
            for (int dt = -kSlack; dt <= kSlack; dt += kEvery) {
                Box body;
                if (m.At(std::max(0, t + dt), body) && box.Meets(body)) return false;
            }
        }
    }
    // Cleared: the machines whose reach the way crosses were judged.
    for (const Machine& m : machines)
        for (size_t i = 0; i < trace.size(); i += 5)
            if (cabAt(i).Meets(m.sweep)) {
                Hazards().Judged(m.object);
                break;
            }
    return true;
}

} // namespace playtest
