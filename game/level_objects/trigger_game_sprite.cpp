#include "level_objects/trigger_game_sprite.h"

#include "level_objects/activatable_game_sprite.h"
#include "common/game_host.h"
#include "lumen/kv_sprite.h"
#include "level_objects/piece_template.h"
#include "tessel/kv_log.h"
#include "tessel/kv_string.h"

TriggerGameSprite* TriggerGameSprite::currentTrigger = nullptr;

TriggerGameSprite::TriggerGameSprite(const KvInifile::SECTION& section) : GameSprite(section) {
    // The start-up registers the cab against the "Trigger" template's type.
    if (PIECE_TEMPLATE* t = PIECE_TEMPLATE::Find("Trigger"))
        SetType(t->GetType());
    else
        KvWarnOnce("trigger-template", "no piece template \"Trigger\" (Pieces\\Trigger.PCE): triggers of the "
                                       "level keep their own type and the cab may not touch them");
    m_draw = section.GetBool("Draw", true) ? 1 : 0;
    activateIds = section.Get("Activate");
    deactivateIds = section.Get("Deactivate");
    const KvString group = section.Get("Group");
    if (!group.IsEmpty()) SetGroup(group.atol());
}

TriggerGameSprite::~TriggerGameSprite() {
    // A trigger of the next level may be built at this address.
    if (currentTrigger == this) currentTrigger = nullptr;
}

void TriggerGameSprite::OnCollision(CString otherType, const ISECT_INFO* info) {
    TriggerGameSprite* previous = currentTrigger;
    currentTrigger = this;
    if (previous == this) return;
    ActivatableGameSprite::ActivateIds(activateIds, true, nullptr);
    ActivatableGameSprite::ActivateIds(deactivateIds, false, nullptr);
}

void TriggerGameSprite::DrawToBack() {
    GameSprite::DrawToBack();
    if (currentTrigger != this) return;
    // A cab landed on the trigger touches it with the gear only.
    if (g_app && (g_app->Cab().Intersects(*this) || g_app->CabGear().Intersects(*this))) return;
    currentTrigger = nullptr;
}
