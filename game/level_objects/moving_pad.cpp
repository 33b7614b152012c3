/*
 * Moving pads share a static list of anchors and one chain sound. The first anchor in the list
 * owns the sound: it starts the sound at level start and on resume, and stops it on pause and in
 * its destructor. At level start a non-anchor rides the first anchor with its Anchor number. On
 * each draw an anchor that is not moving sets off for whichever end it is not at and spins the
 * gears of the passenger pads riding it. A passenger pad moves its spawn point by its own offset
 * from its start.
 */
#include "level_objects/moving_pad.h"

#include "chime/kv_wave.h"
#include "common/game_host.h"
#include "common/once_per_run.h"
#include "tessel/kv_log.h"
#include "tessel/kv_string.h"

#include <cstdio>

namespace {

LIST<MOVING_PAD*>& AnchorList() {
    // A function-local static ensures the list exists before any pad constructor adds to it.
    static LIST<MOVING_PAD*> anchors;
    return anchors;
}

// Made by the first moving pad of the run and kept to its end.
KvWave& ChainSound() {
    static KvWave chain;
    return chain;
}

bool IsFirstAnchor(const MOVING_PAD* pad) {
    const LIST<MOVING_PAD*>& anchors = AnchorList();
    // The head of the list is the pad that starts and stops the chain sound.
    return !anchors.IsEmpty() && anchors.GetHead() == pad;
}

} // namespace

MOVING_PAD::MOVING_PAD(const KvInifile::SECTION& section) : PAD(section, false), KvTickCount(true) {
    // Whichever moving pad is built first creates the chain sound once per run; later levels do
    // not create it again.
    static OncePerRun chainCreated;
    if (chainCreated.First()) {
        ChainSound().Create("Anchor Chain.ogg");
    }
    // XMove and YMove are the trip's absolute end point, compared against the world position, not
    // an offset.
    target.x = section.Get("XMove").atol();
    target.y = section.Get("YMove").atol();
    moveTimeText = section.Get("MoveTime");
    moveTime = moveTimeText.atol();
    place = section.Inifile().FileName();
    place += " [";
    place += section.Name();
    place += "]";
    isAnchor = section.GetBool("IsAnchor", false);
    anchorNumber = section.Get("Anchor").atol();
    if (isAnchor) AnchorList().AddTail(this);
}

MOVING_PAD::~MOVING_PAD() {
    LIST<MOVING_PAD*>& anchors = AnchorList();
    // The sound is stopped while this pad is still the head, before removing it hands the head to
    // the next anchor.
    if (IsFirstAnchor(this)) ChainSound().Stop();
    if (POSITION pos = anchors.Find(this)) anchors.RemoveAt(pos);
    if (anchors.IsEmpty()) anchors.RemoveAll();
}

const LIST<MOVING_PAD*>& MOVING_PAD::Anchors() {
    return AnchorList();
}

void MOVING_PAD::OnLevelStart() {
    if (IsFirstAnchor(this)) ChainSound().Play(0, 0, 1);
    GameSprite::OnLevelStart();
    // The start point is taken here, so trips return to where the pad stood when the level began.
    start = CPoint(WorldX(), WorldY());
    if (!isAnchor) {
        for (POSITION pos = AnchorList().GetHeadPosition(); pos;) {
            MOVING_PAD* anchor = AnchorList().GetNext(pos);
            // A pad rides the first other anchor whose Anchor number matches its own.
            if (anchor == this || anchor->anchorNumber != anchorNumber) continue;
            MoveWith(anchor);
            break;
        }
    }
    m_carriesPassengers = IsPassengerPadType(GetType());
    if (m_carriesPassengers) FindSpawnPoint(true, hook, hookStart);

    gear = nullptr;
    if (!g_app) return;
    char name[24];
    // The gear is a "Gear" sprite whose Id equals "Gear<number>" in any letter case. If several
    // match, the last one in the list wins.
    std::snprintf(name, sizeof name, "Gear%d", number);
    const LIST<GameSprite*>& sprites = g_app->LevelSprites();
    for (POSITION pos = sprites.GetHeadPosition(); pos;) {
        GameSprite* s = sprites.GetNext(pos);
        if (s->GetType() == "Gear" && KvString(s->id).equi(name)) gear = s;
    }
}

void MOVING_PAD::SpinGears(int spin) {
    if (!g_app) return;
    const LIST<PAD*>& pads = g_app->Pads();
    for (POSITION pos = pads.GetHeadPosition(); pos;) {
        PAD* pad = pads.GetNext(pos);
        if (pad->GetCarrier() != this || !IsPassengerPadType(pad->GetType())) continue;
        auto* rider = dynamic_cast<MOVING_PAD*>(pad);
        if (rider && rider->gear) rider->gear->SetAngularVelocity(spin);
    }
}

void MOVING_PAD::DrawToBack() {
    PAD::DrawToBack();
    if (!started) return;

    if (isAnchor && !IsMoving()) {
        if (moveTime <= 0) {
            // No trip length: the anchor stands, rather than dividing by nothing.
            if (!warnedStill)
                KvLog(KV_WARN, "%s: MoveTime=%s of the anchor moving pad %d is not above 0; it does not move",
                      place.c_str(), moveTimeText.c_str(), number);
            warnedStill = true;
        } else {
            // From the start point the trip goes to target; from anywhere else it goes back to
            // start.
            const CPoint destination = (WorldX() == start.x && WorldY() == start.y) ? target : start;
            const int d = destination.x <= WorldX() ? -1 : 1;
            MoveTo(destination.x, destination.y, moveTime);
            // The spin is d * 900000 / moveTime. With moveTime 3000 it is 300 one way and -300 the
            // other. The 64-bit product keeps the multiplication from overflowing.
            SpinGears(int(d * 900000LL / moveTime));
        }
    }

    if (!m_carriesPassengers) return;
    // The pad's offset from its start moves the spawn point, and the waiting passenger, along with
    // the pad.
    CarrySpawnPoint(hook, hookStart, WorldX() - start.x, WorldY() - start.y);
}

void MOVING_PAD::OnPause() {
    if (IsFirstAnchor(this)) ChainSound().Stop();
}

void MOVING_PAD::OnResume() {
    if (IsFirstAnchor(this)) ChainSound().Play(0, 0, 1);
}
