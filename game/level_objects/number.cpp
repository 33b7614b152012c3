/*
 * Builds a number sign from its section, then looks for the first projector with its number among
 * those already in the level list. It draws a translucent green triangle overlay between the sign
 * and that projector. SetActive lights the sign and restarts its animation. While lit, DrawToBack
 * draws the sign, draws the beam on even frames, and tells the application to show the pad arrow
 * when either is partly off screen. The beam is rebuilt after a device loss and shifted along with
 * the sign on wraps.
 */
#include "level_objects/number.h"

#include "common/game_host.h"
#include "common/game_states.h"
#include "animation/kv_animation_sequence.h"
#include "level_objects/piece_template.h"
#include "level_objects/projector.h"
#include "tessel/kv_log.h"
#include "tessel/kv_string.h"
#include "win32/tick_clock.h"
#include "zonechart/kv_zonechart.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

NUMBER::NUMBER(const KvInifile::SECTION& section) {
    // Image counts from 0 while pad numbers count from 1, so Image 2 is the sign of pad 3.
    number = section.Get("Image").atol() + 1;
    char group[32];
    std::snprintf(group, sizeof group, "Number%d", number);
    if (g_app) {
        // An unknown group leaves the sign without a picture.
        SMART_POINTER<KvTiledOverlay> frames = g_app->Chart().TileGroup(KvString(group));
        InitCopy(frames.Get(), false, false);
    }
    // With no known Piece template the sign has no animator; lighting it then only shows it.
    if (PIECE_TEMPLATE* t = PIECE_TEMPLATE::Find(section.Get("Piece"))) {
        auto* sequence = new KvAnimationSequence(this, t->file);
        const char* names[] = {"ANIM_START", "ANIM_LOOP"};
        sequence->Play(names, 2, false, false);
        animator = sequence;
    }
    const int x = section.Get("XPos").atol();
    const int y = section.Get("YPos").atol();
    SetWorldPos(x, y);
    // Only projectors already in the level list can be found, which is why the warning speaks of
    // one coming before this sign.
    FindProjector();
    if (!beam.HasPicture())
        KvLog(KV_WARN, "%s [%s]: no projector numbered %d comes before this sign; the sign has no beam",
              section.Inifile().FileName().c_str(), section.Name().c_str(), number);
    beam.ClipToPlayfield(true);
    ClipToPlayfield(true);
}

NUMBER::~NUMBER() = default;

bool NUMBER::SetActive(bool on) {
    // An unchanged state returns false and leaves any running animation alone.
    if (active == on) return false;
    active = on;
    if (on && animator) {
        // Reset and Start use the same tick, so every lighting begins again at ANIM_START.
        const DWORD now = GetTickCount();
        animator->Reset(now);
        animator->Start(now);
    }
    return true;
}

void NUMBER::FindProjector() {
    if (!g_app) return;
    const LIST<PROJECTOR*>& projectors = g_app->Projectors();
    for (POSITION pos = projectors.GetHeadPosition(); pos;) {
        const PROJECTOR* projector = projectors.GetNext(pos);
        if (projector->number != number) continue;
        BuildBeam(*projector);
        return;
    }
}

void NUMBER::BuildBeam(const PROJECTOR& projector) {
    const int sy = WorldY(), h = Height(), cx = WorldXCenter();
    const int py = projector.WorldY(), px = projector.WorldXCenter();
    const int w = std::abs(cx - px);
    // The beam's height is the largest of three values: projector to sign top, projector to sign
    // bottom, and the sign's height. For example, a sign at y 100 with height 40 and a projector
    // at y 300 gives max(200, 160, 40) = 200.
    const int height = std::max({std::abs(py - sy), std::abs(py - (sy + h)), h});
    // A projector straight below or above the sign still shows a beam one pixel wide.
    if (!beam.InitBlank(std::max(w, 1), std::max(height, 1))) return;

    // The triangle's base is the sign-side vertical edge, h tall, and its tip is at the
    // projector's centre. With the projector below and to the right, the base runs at x 0 from y 0
    // to h and the tip sits at (w, py - sy).
    const bool below = py > sy;
    const int top = below ? sy : py;
    const int lineTop = below ? 0 : sy - py;
    const int pointY = below ? py - sy : 0;
    const bool right = cx < px;
    const int lineX = right ? 0 : w;
    const int pointX = right ? w : 0;
    // The overlay's left edge is whichever of the two centres lies further left.
    beam.SetWorldPos(right ? cx : cx - w, top);

    const POINT triangle[4] = {{lineX, lineTop}, {lineX, lineTop + h}, {pointX, pointY}, {lineX, lineTop}};
    // The overlay is filled with 0 and then 0 is keyed out, so only the green triangle shows, at
    // alpha 80.
    beam.Fill(0);
    beam.Polygon(triangle, 4, RGB(0, 255, 0), RGB(0, 255, 0));
    beam.SetColorKey(0);
    beam.SetAlpha(80);
}

void NUMBER::DrawToBack() {
    if (!active) return;
    PIECE::DrawToBack();
    // Odd frames are drawn without the beam, so the beam flashes in step with the animation.
    if (GetCurrentImage() % 2 == 0) beam.DrawToBack();
    if (!g_app || g_app->CurrentState() != PLAYING) return;
    // A sign without a projector has no beam to keep on screen.
    const bool beamOnScreen = !beam.HasPicture() || beam.FullyOnScreen(0);
    g_app->ShowPadArrow(!(FullyOnScreen(0) && beamOnScreen));
}

void NUMBER::OnRestore(bool lost) {
    PIECE::OnRestore(lost);
    FindProjector();
}

void NUMBER::MoveByX(int step) {
    PIECE::MoveByX(step);
    beam.MoveByX(step);
}
