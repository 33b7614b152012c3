#pragma once
// TriggerGameSprite: a level object that switches other objects (by Id) on first contact with
// the cab, once per contact.

#include "level_objects/game_sprite.h"

class TriggerGameSprite : public GameSprite {
public:
    explicit TriggerGameSprite(const KvInifile::SECTION& section);
    ~TriggerGameSprite() override;

    // Fires the lists when the cab touches a trigger that is not the current one.
    void OnCollision(CString otherType, const ISECT_INFO* info) override;
    // Draws; lets go of the current trigger once neither the cab nor its gear touches it.
    void DrawToBack() override;

    CString activateIds;
    CString deactivateIds;

    // The trigger the cab is touching; null when none.
    static TriggerGameSprite* currentTrigger;
};
