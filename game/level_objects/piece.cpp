/*
 * Builds level pieces from sections and their templates. The section constructor applies the
 * template's look first and then the section's position, image and Id. Init copies the template's
 * tile group, type, animation and alpha onto the sprite and registers it. DrawToBack advances any
 * animation before the sprite draws.
 */
#include "level_objects/piece.h"

#include "common/game_host.h"
#include "animation/kv_animation.h"
#include "level_objects/piece_template.h"
#include "lumen/kv_tiled_overlay.h"
#include "tessel/kv_string.h"
#include "win32/tick_clock.h"
#include "zonechart/kv_zonechart.h"

PIECE::PIECE() : KvSprite(1, true, true) {
    ClipToPlayfield(true);
}

// When no template has the Piece name, Find returns null and Init returns at once, so the piece
// still gets its position, image and Id but no picture or type.
PIECE::PIECE(const KvInifile::SECTION& section) : PIECE() {
    Init(PIECE_TEMPLATE::Find(section.Get("Piece")));
    const int y = section.Get("YPos").atol();
    const int x = section.Get("XPos").atol();
    SetWorldPos(x, y);
    SetCurrentImage(section.Get("Image").atol());
    id = section.Get("Id");
}

PIECE::~PIECE() {
    delete animator;
}

void PIECE::Init(PIECE_TEMPLATE* t) {
    pieceTemplate = t;
    if (!t) return;
    {
        // A group that tiles.dat does not hold leaves the piece without a picture.
        SMART_POINTER<KvTiledOverlay> group;
        // Without an application the group stays empty and the copy gets no tiles.
        if (g_app) group = g_app->Chart().TileGroup(KvString(t->tileGroup));
        InitCopy(group.Get(), false, false);
    }
    SetType(t->type);
    InitAnimation(t);
    if (t->alpha != 0) SetAlpha(t->alpha);
    // Registration comes after the type is set.
    RegisterThis();
    ClipToPlayfield(true);
}

void PIECE::InitAnimation(PIECE_TEMPLATE* t) {
    if (!t || !t->animate) return;
    auto* animation = new KvAnimation(t->file.GetSection("Parameters"), this);
    animation->SetLoop(t->loop); // the template's Loop wins over the section's
    animation->Start(GetTickCount());
    // Deleting the old animator lets InitAnimation run again without leaking the previous one.
    delete animator;
    animator = animation;
}

CString PIECE::GetTemplateName() const {
    return pieceTemplate ? pieceTemplate->name : CString();
}

KvInifile PIECE::GetTemplateIni() const {
    return pieceTemplate ? pieceTemplate->file : KvInifile();
}

void PIECE::DrawToBack() {
    // The animation moves to the current tick before drawing, so each frame shows the present
    // image.
    if (animator) animator->Update(GetTickCount());
    KvSprite::DrawToBack();
}
