/*
 * Builds a level object from its level-file section. ReadSection sets the picture first, then
 * position, type, group, draw flag, clipping, stored velocity, mirroring, spin and visibility. The
 * start velocity is only stored at that point. OnLevelStart later applies it and sets started,
 * which the moving pads check before they move.
 */
#include "level_objects/game_sprite.h"

#include "common/game_host.h"
#include "zonechart/kv_zonechart.h"
#include "lumen/kv_overlay.h"
#include "tessel/kv_log.h"
#include "tessel/kv_rect.h"
#include "tessel/kv_string.h"

GameSprite::GameSprite() : KvSprite(1, true, true) {
    ClipToPlayfield(true);
}

GameSprite::GameSprite(const KvInifile::SECTION& section) : KvSprite(1, true, true) {
    ReadSection(section);
}

GameSprite::~GameSprite() = default;

void GameSprite::ReadSection(const KvInifile::SECTION& section) {
    id = section.Get("Id");

    // The level map reads the picture keys; a handle without an overlay leaves the object
    // without a picture (it then neither draws nor collides).
    if (section.Get("Rows").IsEmpty()) {
        SMART_POINTER<KvOverlay> tile;
        if (g_app) tile = g_app->Chart().Tile(section);
        // The single tile becomes the image's only frame.
        if (tile.Get()) image.InitFromPlain(tile.Get(), 1, 1, 1);
    } else {
        SMART_POINTER<KvTiledOverlay> group;
        if (g_app) group = g_app->Chart().TileGroup(section);
        if (group.Get()) {
            // A frame grid is copied whole, with all its frames.
            image.InitCopy(group.Get(), true);
        } else if (g_app && !section.Get("Filename").IsEmpty()) {
            // Rows given with an empty grid (a 0 anywhere): the level map keeps the picture
            // whole, and so it becomes the one frame, said once for the section.
            SMART_POINTER<KvOverlay> tile = g_app->Chart().Tile(section);
            if (tile.Get()) {
                KvLog(KV_WARN,
                      "%s [%s]: Cols=%s, Rows=%s, NumImages=%s is no frame grid; the picture is one frame",
                      section.Inifile().FileName().c_str(), section.Name().c_str(),
                      section.Get("Cols").c_str(), section.Get("Rows").c_str(),
                      section.Get("NumImages").c_str());
                image.InitFromPlain(tile.Get(), 1, 1, 1);
            }
        }
    }
    // The sprite copies its frames from image after every branch, including the branches that left
    // image without a picture.
    InitCopy(image, false, true);

    // A missing XPos or YPos puts the object at 0 on that axis.
    const int y = int(section.GetDword("YPos", 0));
    const int x = int(section.GetDword("XPos", 0));
    SetWorldPos(x, y);

    const KvString type = section.Get("InGameType");
    if (!type.IsEmpty()) SetType(type);
    const KvString group = section.Get("Group");
    if (!group.IsEmpty()) SetGroup(group.atol());
    // Drawing is off only when Draw equals "false" in any letter case. Any other value, or no
    // value, draws.
    m_draw = section.Get("Draw").equi("false") ? 0 : 1;
    ClipToPlayfield(true);

    const KvString clip = section.Get("ClipRect");
    if (!clip.IsEmpty()) {
        const KvRect r = KvRect::FromString(clip);
        // A rectangle whose width or height is not above 0 adds no clipping.
        if (r.Width() > 0 && r.Height() > 0) AddClipRect(r);
    }

    // The velocity is stored here but not applied. OnLevelStart applies it, so objects stand still
    // until the level starts.
    yVel = int(section.GetDword("YVel", 0));
    xVel = int(section.GetDword("XVel", 0));

    const bool mirrorY = section.GetBool("MirrorY", false);
    const bool mirrorX = section.GetBool("MirrorX", false);
    MirrorImage(mirrorX, mirrorY);

    // A missing, zero or non-numeric AngularVelocity leaves the sprite's spin unchanged.
    const int spin = section.Get("AngularVelocity").atol();
    if (spin != 0) SetAngularVelocity(spin);

    // The object is hidden only when Visible is "false" in any letter case.
    if (section.Get("Visible").equi("false")) Hide();
}

void GameSprite::OnLevelStart() {
    // Runs once per level. Setting started then lets subclasses such as the moving pads begin
    // their own motion in DrawToBack.
    SetVelocity(xVel, yVel);
    started = true;
}
