#pragma once
// PAD: a numbered landing pad. The cab lands on it and passengers wait beside it; the kernel tells
// it who touches it, so the cab learns the pad's number and the destination sign goes out while
// something else hovers over it.

#include "level_objects/game_sprite.h"
#include "level_objects/mandef.h"
#include "mfc/c_rect.h"
#include "mfc/c_string.h"
#include "tessel/kv_inifile.h"

class PAD : public GameSprite {
public:
    // No section: number 0, no trigger, no picture.
    PAD();
    // typed: the collision type becomes "Pad" (a pad the factory builds from Type "Pad").
    PAD(const KvInifile::SECTION& section, bool typed);
    ~PAD() override;

    CString GetTrigger() const { return trigger; }

    void DrawToBack() override;
    void OnSpriteCollision(KvSprite* other) override;

    // The last sprite other than the cab that touched a pad; null once it is destroyed, once the
    // level's pads are gone, or once it has left the destination pad.
    static KvOverlay* NearSprite();
    static void ForgetNearSprite();

    // The Activate key: fired when the cab lands here.
    CString trigger;
    // The Pad key: 1 to 9 for the passengers' calls.
    int number = 0;

protected:
    // The spawn point of the first customer definition of this pad's number; with fuel, when no
    // customer has it, that of the last fuel definition of the number. False when none has it.
    bool FindSpawnPoint(bool withFuel, SMART_POINTER<MANDEF::_HookWrap>& hook, CPoint& hookStart) const;
    // Rides the first other pad of the application's pads that bears this pad's number.
    void RideNumberedPad();
    // A moving passenger pad carries its spawn point and the passenger waiting on it along by the
    // pad's displacement (dx, dy) from where the level started it.
    void CarrySpawnPoint(const SMART_POINTER<MANDEF::_HookWrap>& hook, const CPoint& hookStart, int dx,
                         int dy);
    static bool IsPassengerPadType(const CString& type);
};
