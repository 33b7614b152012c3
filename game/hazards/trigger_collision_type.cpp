/*
 * Gives a shield or mine trigger the collision type of the "Trigger" piece template, or warns once
 * when that template is missing.
 */
#include "hazards/trigger_collision_type.h"

#include "level_objects/piece_template.h"
#include "tessel/kv_log.h"

void UseTriggerCollisionType(KvOverlay& overlay, const KvInifile::SECTION& section) {
    // With the template found, its type is copied and no warning is given.
    if (PIECE_TEMPLATE* t = PIECE_TEMPLATE::Find("Trigger")) {
        overlay.SetType(t->GetType());
        return;
    }
    KvWarnOnce("hazard-trigger-template",
               "%s [%s]: no piece template \"Trigger\" (Pieces\\Trigger.PCE); shields and mine triggers keep "
               "their own type and the cab may not touch them",
               section.Inifile().FileName().c_str(), section.Name().c_str());
}
