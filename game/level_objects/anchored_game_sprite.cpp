#include "level_objects/anchored_game_sprite.h"

#include "common/game_host.h"

AnchoredGameSprite::AnchoredGameSprite(const KvInifile::SECTION& section)
    : GameSprite(section), anchor(section.Get("Anchor")) {}

namespace {

// Whether `rider` already rides `carrier`, directly or through others.
bool Rides(const KvSprite* rider, const KvSprite* carrier) {
    int guard = 0;
    for (const KvSprite* s = rider ? rider->GetCarrier() : nullptr; s && guard < 1000;
         s = s->GetCarrier(), ++guard)
        if (s == carrier) return true;
    return false;
}

} // namespace

void AnchoredGameSprite::OnLevelStart() {
    // Without an anchor it rides nothing (objects without an Id are not meant).
    if (anchor.IsEmpty() || !g_app) return;
    const LIST<GameSprite*>& sprites = g_app->LevelSprites();
    for (POSITION pos = sprites.GetHeadPosition(); pos;) {
        GameSprite* s = sprites.GetNext(pos);
        // Never itself, never one that rides this object already: a ride in a circle.
        if (s == this || s->id != anchor || Rides(s, this)) continue;
        SetType(s->GetType());
        MoveWith(s);
        return;
    }
}
