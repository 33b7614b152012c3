#pragma once
// ActivatableGameSprite: a level object that other objects switch on (shown) and off (hidden)
// by its Id, with a sound for each. Every live one is in a class-wide list.

#include "chime/kv_wave.h"
#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"

class ActivatableGameSprite : public GameSprite {
public:
    explicit ActivatableGameSprite(const KvInifile::SECTION& section);
    ~ActivatableGameSprite() override;

    // Handed over just before an activation.
    virtual void SetActivationParam(CString parameter) {}
    // Shows a hidden object (with its sound); a shown one stays as it is.
    virtual void Activate();
    // Hides a shown object (with its sound); a hidden one stays as it is.
    virtual void Deactivate();

    // The first live object with exactly this Id; null when none.
    static ActivatableGameSprite* Find(CString id);
    // Switches every object named in a comma-separated list of Ids; unknown and empty names
    // are passed over.
    static void ActivateIds(CString list, bool on, const char* parameter);
    static const LIST<ActivatableGameSprite*>& Registry() { return All(); }

    KvWave activateSound;
    KvWave deactivateSound;
    bool hasActivateSound = false;
    bool hasDeactivateSound = false;

private:
    static LIST<ActivatableGameSprite*>& All();
};
