/*
 * Gives level objects that can be switched on and off by Id. Each instance joins a shared list
 * when built and leaves it when destroyed; Find searches that list, and ActivateIds runs a
 * comma-separated list of Ids through it. Activating shows the object and deactivating hides it,
 * each playing its sound only when the visibility actually changes, so repeated calls are quiet.
 * Sounds are loaded only for names that are given and allowed.
 */
#include "level_objects/activatable_game_sprite.h"

#include "common/level_file_name.h"
#include "tessel/kv_string.h"

LIST<ActivatableGameSprite*>& ActivatableGameSprite::All() {
    // A function-level static, so the list exists before the first object is built, whatever the
    // order of construction.
    static LIST<ActivatableGameSprite*> all;
    return all;
}

ActivatableGameSprite::ActivatableGameSprite(const KvInifile::SECTION& section) : GameSprite(section) {
    // Visible=false starts the object hidden, so its first Activate shows it and plays the sound.
    if (!section.GetBool("Visible", true)) Hide();
    All().AddTail(this);
    const KvString on = section.Get("ActivateSound");
    if (!on.IsEmpty() && LevelFileNameAllowed(on, section, "ActivateSound"))
        hasActivateSound = activateSound.Create(on);
    const KvString off = section.Get("DeactivateSound");
    if (!off.IsEmpty() && LevelFileNameAllowed(off, section, "DeactivateSound"))
        hasDeactivateSound = deactivateSound.Create(off);
    const KvString group = section.Get("Group");
    if (!group.IsEmpty()) SetGroup(group.atol());
}

ActivatableGameSprite::~ActivatableGameSprite() {
    LIST<ActivatableGameSprite*>& all = All();
    if (POSITION pos = all.Find(this)) all.RemoveAt(pos);
    if (all.IsEmpty()) all.RemoveAll();
}

void ActivatableGameSprite::Activate() {
    // Already visible: no second show and no repeated sound.
    if (IsVisible()) return;
    Show();
    if (hasActivateSound) activateSound.Play();
}

void ActivatableGameSprite::Deactivate() {
    if (!IsVisible()) return;
    Hide();
    if (hasDeactivateSound) deactivateSound.Play();
}

ActivatableGameSprite* ActivatableGameSprite::Find(CString wanted) {
    const LIST<ActivatableGameSprite*>& all = All();
    for (POSITION pos = all.GetHeadPosition(); pos;) {
        ActivatableGameSprite* s = all.GetNext(pos);
        // When Ids repeat, the first object built wins.
        if (s->id == wanted) return s;
    }
    return nullptr;
}

void ActivatableGameSprite::ActivateIds(CString list, bool on, const char* parameter) {
    KvString rest = list;
    while (!rest.IsEmpty()) {
        KvString name = rest.strtok(",");
        // Spaces and line breaks around each Id are dropped, so "door1, door2" finds both.
        name.trim(" \t\n\r");
        // An empty entry names nothing (objects without an Id are not meant).
        if (name.IsEmpty()) continue;
        ActivatableGameSprite* target = Find(name);
        if (!target) continue;
        if (on) {
            // The parameter is passed even when the target is already visible, though no sound
            // then plays.
            if (parameter) target->SetActivationParam(parameter);
            target->Activate();
        } else {
            target->Deactivate();
        }
    }
}
