/*
 * Lights one shared energy beam between two mine pieces while the cab touches a tripwire, and puts
 * it out once the contact ends. The first trigger built creates the beam and the last one
 * destroyed deletes it, tracked by a live count. OnCollision makes the touched trigger the owner
 * in the static current, finds the two MINE pieces named by Activate, pulls the ends inward and
 * turns the beam on. A later contact with a different trigger takes the beam over. DrawToBack of
 * the owner runs the beam each frame and releases it when the cab no longer touches.
 */
#include "hazards/mine_trigger.h"

#include "animation/energy_beam.h"
#include "common/game_host.h"
#include "common/game_states.h"
#include "level_objects/piece.h"
#include "hazards/trigger_collision_type.h"
#include "tessel/kv_log.h"
#include "tessel/kv_point.h"
#include "tessel/kv_string.h"

EnergyBeam* MINE_TRIGGER::beam = nullptr;
MINE_TRIGGER* MINE_TRIGGER::current = nullptr;

namespace {

// Live triggers, so that only the destructor of the last one deletes the shared beam.
int instances = 0;

} // namespace

int MINE_TRIGGER::InstanceCount() {
    return instances;
}

MINE_TRIGGER::MINE_TRIGGER(const KvInifile::SECTION& section) : GameSprite(section) {
    Activate = section.Get("Activate");
    where = FormatString("%s [%s]", section.Inifile().FileName().c_str(), section.Name().c_str());
    UseTriggerCollisionType(*this, section);
    // Only the first trigger creates the beam; every later trigger reuses it.
    if (!beam) {
        beam = new EnergyBeam;
        beam->Init("Fx\\beamsolid2.bmp", "Fx\\beam2.bmp", 20, 1, 20);
        beam->speed = 1.0f;
        beam->intensity = 2.0f;
    }
    ++instances;
}

MINE_TRIGGER::~MINE_TRIGGER() {
    if (current == this) {
        // Nobody else would run or put out the beam this trigger lit.
        current = nullptr;
        if (beam) beam->TurnOff();
    }
    // The beam is nulled as well as deleted, so the first trigger of the next level creates a
    // fresh one.
    if (--instances == 0) {
        delete beam;
        beam = nullptr;
    }
}

bool MINE_TRIGGER::CabTouches() {
    // A landed cab touches the tripwire with its gear only.
    return g_app && (g_app->Cab().Intersects(*this) || g_app->CabGear().Intersects(*this));
}

void MINE_TRIGGER::OnCollision(CString otherType, const ISECT_INFO* info) {
    if (!g_app || g_app->CurrentState() == IMPOUNDED) return;
    // Contact repeats every frame, so an owner returns here without searching again. Ownership is
    // taken before the search, so a failed search still leaves the owner, and DrawToBack releases
    // it when the cab leaves.
    if (current == this) return;
    current = this;

    // The text before the first comma goes to first and the rest stays in second, so "MineA,
    // MineB" gives first "MineA" and second "MineB" after trimming.
    KvString second = Activate;
    KvString first = second.strtok(",");
    first.trim(" \t\n\r");
    second.trim(" \t\n\r");

    KvPoint a, b;
    bool foundA = false, foundB = false;
    int matches = 0;
    const LIST<PIECE*>& pieces = g_app->Pieces();
    // The loop stops at two matches. A piece whose id equals both names counts twice, so both ends
    // land on one point and the check below catches it.
    for (POSITION pos = pieces.GetHeadPosition(); pos && matches < 2;) {
        PIECE* piece = pieces.GetNext(pos);
        if (piece->GetTemplateName() != "MINE") continue;
        if (piece->id == second) {
            a = KvPoint(piece->WorldXCenter(), piece->WorldYCenter());
            foundA = true;
            ++matches;
        }
        if (piece->id == first) {
            b = KvPoint(piece->WorldXCenter(), piece->WorldYCenter());
            foundB = true;
            ++matches;
        }
    }
    // An end without a mine has no place: no beam rather than one into the world's corner.
    if (!foundA || !foundB) {
        // The warning key joins the trigger's place with its Activate, so each distinct trigger
        // warns once rather than once per contact.
        KvString once = where;
        once += Activate;
        KvWarnOnce(once.c_str(),
                   "%s: Activate \"%s\" does not name two MINE pieces; the tripwire lights no beam",
                   where.c_str(), KvString(Activate).c_str());
        return;
    }
    if (a == b) {
        // Both ends at one point: a beam of no length; none is lit, and the author hears why.
        KvString once = where;
        once += ":one point:";
        once += Activate;
        KvWarnOnce(once.c_str(),
                   "%s: Activate \"%s\" names mines that both lie at (%d, %d); the tripwire lights no beam",
                   where.c_str(), KvString(Activate).c_str(), a.x, a.y);
        return;
    }
    // Each end is moved 30 toward the other; b moves toward a's already-moved position.
    a.MoveTowards(b, 30);
    b.MoveTowards(a, 30);
    if (!beam) return;
    beam->SetEndpoints(a.x, a.y, b.x, b.y);
    beam->TurnOn();
}

void MINE_TRIGGER::DrawToBack() {
    if (current != this) return;
    if (beam) beam->Update();
    // While the cab still touches, ownership and the beam continue.
    if (CabTouches()) return;
    current = nullptr;
    if (beam) beam->TurnOff();
}
