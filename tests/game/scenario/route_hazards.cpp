#include "route_hazards.h"

#include "route_watch.h"

#include "app/gravity.h"
#include "cab/taxi.h"
#include "common/cannon_shot.h"
#include "common/game_rules.h"
#include "hazards/beanstalk.h"
#include "hazards/black_hole.h"
#include "hazards/cannon.h"
#include "hazards/dust_clouds.h"
#include "hazards/elevator.h"
#include "hazards/laser.h"
#include "hazards/machine_pipe.h"
#include "hazards/machine_static.h"
#include "hazards/mine_trigger.h"
#include "hazards/mining_bot.h"
#include "hazards/multi_anim_game_sprite.h"
#include "hazards/pingpong_ball.h"
#include "hazards/radar_scrambler.h"
#include "hazards/shield.h"
#include "hazards/shooting_stars.h"
#include "hazards/space_guard.h"
#include "hazards/tentacle.h"
#include "hazards/warp_a_tron.h"
#include "level_objects/activatable_game_sprite.h"
#include "level_objects/piece.h"
#include "lumen/lumen.h"
#include "tessel/kv_inifile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace playtest {
namespace {

// How the cab meets a kind of hazard.
enum class Reach {
    None,    // it cannot destroy the cab
    Fan,     // a cannon: the fan its fireballs fly in
    Shaft,   // a lift: its shaft between the floors
    Stars,   // shooting stars: near the world's top, where a star falls on into the cab
    Bodies,  // what it is made of, wherever that is in each frame
    Machine, // the same, and a judge of the pilot's watches it (2-2's pistons, statics and ball)
};

struct Kind {
    const char* type;
    bool (*is)(const GameSprite*);
    Reach reach;
};

template <class T> bool Is(const GameSprite* o) {
    return dynamic_cast<const T*>(o) != nullptr;
}

// The hazards by the level section's Type, as the factory builds them.
const Kind kKinds[] = {
    {"Cannon", Is<CANNON>, Reach::Fan},
    {"Elevator", Is<ELEVATOR>, Reach::Shaft},
    {"ShootingStar", Is<SHOOTING_STARS>, Reach::Stars},
    {"Laser", Is<LASER>, Reach::Bodies},
    {"MiningBot", Is<MINING_BOT>, Reach::Bodies},
    {"MineTrigger", Is<MINE_TRIGGER>, Reach::Bodies},
    {"Tentacle", Is<TENTACLE>, Reach::Bodies},
    {"PingpongBall", Is<PINGPONG_BALL>, Reach::Machine},
    {"MachinePipe", Is<MACHINE_PIPE>, Reach::Machine},
    {"MachineStatic", Is<MACHINE_STATIC>, Reach::Machine},
    {"SpaceGuard", Is<SPACE_GUARD>, Reach::Bodies},
    {"BlackHole", Is<BLACK_HOLE>, Reach::Bodies},
    {"Shield", Is<SHIELD>, Reach::None},
    {"RadarScrambler", Is<RADAR_SCRAMBLER>, Reach::None},
    {"DustCloud", Is<DUST_CLOUDS>, Reach::None},
    {"WarpATron", Is<WARP_A_TRON>, Reach::None},
    {"BeanstalkPad", Is<BEANSTALK>, Reach::None},
};

const Kind* KindOf(const std::string& type) {
    for (const Kind& k : kKinds)
        if (KvString(type.c_str()).equi(k.type)) return &k;
    return nullptr;
}

// The margin the pilot's watches keep round the cab: what comes this near has reached it.
constexpr int kMargin = 10;
// A hazard the pilot does not time is kept clear of: a way that comes within a cab's height of
// where it can strike had to be flown with it in mind.
constexpr int kClearance = game_rules::kCabHeight;
// The sweep of what a hazard is made of is kept in cells of this many px.
constexpr int kCell = 8;

// Left of a wrapping world's seam cells lie at negative x: the shift is done unsigned.
int64_t CellKey(int64_t cx, int64_t cy) {
    return int64_t((uint64_t(cx) << 32) ^ (uint64_t(cy) & 0xffffffff));
}

// The gap between two boxes (left, top, right, bottom), px; 0 where they overlap.
int Gap(const int a[4], const CRect& b) {
    const int dx = std::max({0, int(b.left) - a[2], a[0] - int(b.right)});
    const int dy = std::max({0, int(b.top) - a[3], a[1] - int(b.bottom)});
    return int(std::lround(std::hypot(dx, dy)));
}

// Where a hazard that is made of sprites can hit the cab in this frame.
std::vector<CRect> Bodies(GameSprite& o) {
    std::vector<CRect> bodies;
    if (o.IsVisible()) bodies.push_back(o.WorldRect());
    if (auto* laser = dynamic_cast<LASER*>(&o)) {
        // The deadly beam is the sprite its Activate names.
        if (ActivatableGameSprite* beam = ActivatableGameSprite::Find(laser->Activate);
            beam && beam->IsVisible())
            bodies.push_back(beam->WorldRect());
    }
    if (auto* multi = dynamic_cast<MultiAnimGameSprite*>(&o)) {
        for (POSITION pos = multi->subs.GetHeadPosition(); pos;) {
            KvSprite* sub = multi->subs.GetNext(pos);
            if (sub->IsVisible()) bodies.push_back(sub->WorldRect());
        }
    }
    if (auto* trigger = dynamic_cast<MINE_TRIGGER*>(&o)) {
        // The wire is not drawn; its beam runs between the mines it names.
        bodies.push_back(trigger->WorldRect());
        if (MINE_TRIGGER::beam && MINE_TRIGGER::current == trigger && MINE_TRIGGER::beam->IsVisible())
            bodies.push_back(MINE_TRIGGER::beam->WorldRect());
    }
    return bodies;
}

} // namespace

RouteHazards& Hazards() {
    static RouteHazards hazards;
    return hazards;
}

bool RouteHazards::InFan(const GameSprite& sprite, const int box[4], int margin) {
    const auto* cannon = dynamic_cast<const CANNON*>(&sprite);
    if (!cannon) return false;
    const double ballW = CANNON::FireballWidth(), ballH = CANNON::FireballHeight();
    const double left = box[0] - ballW / 2 - margin, right = box[2] + ballW / 2 + margin;
    const double top = box[1] - ballH / 2 - margin, bottom = box[3] + ballH / 2 + margin;
    for (int aim = cannon_shot::FanFirst(cannon->Angle); aim <= cannon_shot::FanLast(cannon->Angle); ++aim)
        if (cannon_shot::ShotMeetsBox(cannon->WorldXCenter(), cannon->WorldYCenter(), cannon->Height(), aim,
                                      cannon_shot::kPastAnyLevel, 1, left, top, right, bottom))
            return true;
    return false;
}

void RouteHazards::Collect(TestApp& app) {
    Clear();
    // The file as the level map found it, read again; the mode's key prefixes are the game's.
    const KvInifile file(app.Inifile().FileName().c_str());
    for (POSITION pos = file.GetFirstSection(); pos;) {
        const KvInifile::SECTION section = file.GetNextSection(pos);
        const std::string type = section.Get("Type").c_str();
        const Kind* kind = KindOf(type);
        if (!kind || !section.GetBool("ShouldCreate", true)) continue;
        Hazard h;
        h.section = section.Name().c_str();
        h.type = kind->type;
        h.deadly = kind->reach != Reach::None;
        h.watched = kind->reach == Reach::Fan || kind->reach == Reach::Shaft || kind->reach == Reach::Stars ||
                    kind->reach == Reach::Machine;
        for (const auto& [name, object] : app.madeBySection)
            if (name == h.section && object && kind->is(object) && Alive(app, object)) h.object = object;
        m_hazards.push_back(h);
    }
}

bool RouteHazards::Alive(TestApp& app, const GameSprite* object) const {
    for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos;)
        if (app.m_levelSprites.GetNext(pos) == object) return true;
    return false;
}

void RouteHazards::Judged(const GameSprite* object) {
    for (Hazard& h : m_hazards)
        if (h.object == object) h.judged = true;
}

void RouteHazards::Observe(TestApp& app) {
    if (app.CurrentState() != PLAYING) return;
    Taxi& cab = app.m_taxi;
    const int box[4] = {cab.WorldX(), cab.WorldY(), cab.WorldX() + cab.Width(), cab.WorldY() + cab.Height()};
    m_cabSpots.insert(CellKey(lumen::FloorDiv(box[0], kCell), lumen::FloorDiv(box[1], kCell)));
    m_cabWidth = cab.Width();
    m_cabHeight = cab.Height();
    for (Hazard& h : m_hazards) {
        if (!h.deadly || !h.object || !Alive(app, h.object)) continue;
        const Kind* kind = KindOf(h.type);
        int gap = INT_MAX;
        if (kind->reach == Reach::Fan) {
            gap = InFan(*h.object, box, kMargin) ? 0 : gap;
        } else if (kind->reach == Reach::Shaft) {
            // A driver and the car it drags above it, up and down between the floors.
            auto* driver = dynamic_cast<ELEVATOR*>(h.object);
            for (POSITION pos = app.m_levelSprites.GetHeadPosition(); pos && !driver->partner;) {
                auto* other = dynamic_cast<ELEVATOR*>(app.m_levelSprites.GetNext(pos));
                if (other && other->partner == h.object) driver = other;
            }
            if (driver->partner) {
                const int carTop = driver->partnerOffset;
                const CRect shaft(driver->WorldX(), ELEVATOR::floorTop + std::min(0, carTop),
                                  driver->WorldX() + driver->Width(),
                                  ELEVATOR::floorBottom + driver->Height());
                gap = Gap(box, shaft);
            }
        } else if (kind->reach == Reach::Stars) {
            // Near the world's top a star does not burst on what it touches: it falls on into
            // the cab. Anywhere across the band the stars come in over.
            const SHOOTING_STARS::Settings& s = SHOOTING_STARS::Values();
            const int starW = h.object->Width(), starH = h.object->Height();
            const RECT world = LUMEN::GetWorldRect();
            const CRect band(s.MinX, world.top - starH, s.MaxX + starW,
                             starH + game_rules::kStarNoBurstBand + starH);
            gap = Gap(box, band);
        } else {
            // Where it has been: its sweep, kept in cells, judged against the cab's way at the end.
            for (const CRect& body : Bodies(*h.object))
                for (int64_t cy = lumen::FloorDiv(body.top, kCell);
                     cy <= lumen::FloorDiv(body.bottom - 1, kCell); ++cy)
                    for (int64_t cx = lumen::FloorDiv(body.left, kCell);
                         cx <= lumen::FloorDiv(body.right - 1, kCell); ++cx)
                        h.sweep.insert(CellKey(cx, cy));
            if (auto* hole = dynamic_cast<BLACK_HOLE*>(h.object)) {
                // Its pull at the cab: where it drags harder than the planet, it is met.
                const double dx = hole->WorldXCenter() - (box[0] + box[2]) / 2.0,
                             dy = hole->WorldYCenter() - (box[1] + box[3]) / 2.0;
                const double d = std::max(1.0, std::hypot(dx, dy));
                const double pull = hole->Gravity * double(GravityField::Get().scaling) / d;
                double planet = 0;
                for (POSITION pos = GravityField::Get().sources.GetHeadPosition(); pos;)
                    if (auto* c = dynamic_cast<GT_CONSTANT*>(GravityField::Get().sources.GetNext(pos)))
                        planet = std::max(planet, std::hypot(double(c->fx), double(c->fy)));
                if (pull >= planet) h.flown = true;
            }
            continue;
        }
        if (gap == INT_MAX) continue;
        if (h.closest < 0 || gap < h.closest) h.closest = gap;
        if (gap <= kMargin) h.flown = true;
    }
}

void RouteHazards::Finish() {
    for (Hazard& h : m_hazards) {
        if (h.sweep.empty()) continue;
        // The nearest the cab's box came to a cell of the sweep.
        for (const int64_t spot : m_cabSpots) {
            const int64_t sx = spot >> 32, sy = int32_t(spot & 0xffffffff);
            const int box[4] = {int(sx * kCell), int(sy * kCell), int(sx * kCell) + m_cabWidth,
                                int(sy * kCell) + m_cabHeight};
            for (int64_t cy = lumen::FloorDiv(box[1] - kClearance, kCell);
                 cy <= lumen::FloorDiv(box[3] + kClearance, kCell) && h.closest != 0; ++cy)
                for (int64_t cx = lumen::FloorDiv(box[0] - kClearance, kCell);
                     cx <= lumen::FloorDiv(box[2] + kClearance, kCell); ++cx) {
                    if (!h.sweep.count(CellKey(cx, cy))) continue;
                    const int gap = Gap(box, CRect(int(cx * kCell), int(cy * kCell), int(cx * kCell) + kCell,
                                                   int(cy * kCell) + kCell));
                    if (h.closest < 0 || gap < h.closest) h.closest = gap;
                }
        }
        if (h.closest >= 0 && h.closest <= kClearance) {
            h.flown = true;
            continue;
        }
        // Not met: how near the cab came, for the account.
        for (const int64_t spot : m_cabSpots) {
            const int64_t sx = spot >> 32, sy = int32_t(spot & 0xffffffff);
            const int box[4] = {int(sx * kCell), int(sy * kCell), int(sx * kCell) + m_cabWidth,
                                int(sy * kCell) + m_cabHeight};
            for (const int64_t cell : h.sweep) {
                const int64_t cx = cell >> 32, cy = int32_t(cell & 0xffffffff);
                const int gap = Gap(box, CRect(int(cx * kCell), int(cy * kCell), int(cx * kCell) + kCell,
                                               int(cy * kCell) + kCell));
                if (h.closest < 0 || gap < h.closest) h.closest = gap;
            }
        }
    }
}

} // namespace playtest
