#include "level_objects/trigger.h"

#include "common/game_host.h"
#include "lumen/kv_sprite.h"

TRIGGER* TRIGGER::currentTrigger = nullptr;

TRIGGER::TRIGGER(const KvInifile::SECTION& section) : PIECE(section) {
    activate = section.Get("Activate");
}

TRIGGER::~TRIGGER() {
    // A switch of the next level may be built at this address: it must not count as touched.
    if (currentTrigger == this) currentTrigger = nullptr;
}

void TRIGGER::OnCollision(CString otherType, const ISECT_INFO* info) {
    TRIGGER* previous = currentTrigger;
    currentTrigger = this;
    if (previous == this || !g_app) return;
    if (g_app->TriggerPieces(activate)) IncrementImage();
}

void TRIGGER::DrawToBack() {
    PIECE::DrawToBack();
    if (currentTrigger != this) return;
    // A cab landed on the switch touches it with the gear only.
    if (g_app && (g_app->Cab().Intersects(*this) || g_app->CabGear().Intersects(*this))) return;
    currentTrigger = nullptr;
}
