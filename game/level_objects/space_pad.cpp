/*
 * Drives a pad along an orbit or lets it ride the numbered pad. The orbit is centred on the level
 * sprite named by Orbit when the level starts. For passenger pads, each draw moves the spawn point
 * by how far the pad has moved since then.
 */
#include "level_objects/space_pad.h"

#include "common/game_host.h"
#include "tessel/kv_string.h"

SPACE_PAD::SPACE_PAD(const KvInifile::SECTION& section)
    : PAD(section, false), orbitId(section.Get("Orbit")),
      orbit(section.Get("MajorAxis").atol(), section.Get("MinorAxis").atol(), section.Get("Tilt").atol(),
            int(section.GetDword("Period", 20000)), section.Get("InitialPhase").atol()) {
    // The orbit places the pad's centre.
    orbit.centred = true;
    // A pad with an orbit collides as a moving pad.
    if (!orbitId.IsEmpty()) SetType("MovingPad");
    StartAnimation(false, false);
}

SPACE_PAD::~SPACE_PAD() {
    // The orbit is a member: the kernel must not follow it once it is gone.
    SetTrajectory(nullptr);
}

void SPACE_PAD::OnLevelStart() {
    GameSprite::OnLevelStart();
    // Records the start position after the base start-up, as the origin for the displacement in
    // DrawToBack.
    start = CPoint(WorldX(), WorldY());
    m_carriesPassengers = IsPassengerPadType(GetType());
    if (orbitId.IsEmpty()) {
        RideNumberedPad();
        return;
    }
    if (g_app) {
        const LIST<GameSprite*>& sprites = g_app->LevelSprites();
        for (POSITION pos = sprites.GetHeadPosition(); pos;) {
            GameSprite* s = sprites.GetNext(pos);
            // The first sprite whose id matches, ignoring case, becomes the focus; with no match
            // the orbit keeps the focus it was built with.
            if (!KvString(s->id).equi(orbitId.c_str())) continue;
            orbit.FocusAt(s->WorldXCenter(), s->WorldYCenter());
            break;
        }
    }
    SetTrajectory(&orbit);
    orbit.StartMoving(0);
    // When no definition has this pad's number, hook stays empty.
    FindSpawnPoint(false, hook, hookStart);
}

void SPACE_PAD::DrawToBack() {
    PAD::DrawToBack();
    if (!started || !m_carriesPassengers) return;
    // For example, a pad that started at (100, 100) and now stands at (130, 80) carries its spawn
    // point by (30, -20).
    CarrySpawnPoint(hook, hookStart, WorldX() - start.x, WorldY() - start.y);
}
