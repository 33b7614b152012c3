#pragma once
// MOVING_PAD: a pad that travels to and fro. An anchor makes the trips itself and turns the gears
// of the pads riding it; every other moving pad rides the anchor of its Anchor number. Typed
// "MovingPad" it is a passenger pad that carries its spawn point and the waiting passenger along.

#include "level_objects/pad.h"
#include "engine_headers/list.h"
#include "tessel/kv_string.h"
#include "tessel/kv_tick_count.h"

class MOVING_PAD : public PAD, public KvTickCount {
public:
    explicit MOVING_PAD(const KvInifile::SECTION& section);
    ~MOVING_PAD() override;

    void DrawToBack() override;
    void OnPause() override;
    void OnResume() override;
    void OnLevelStart() override;

    // Turns the gear of every passenger pad riding this one at spin degrees per second.
    void SpinGears(int spin);

    // The anchors alive, in construction order.
    static const LIST<MOVING_PAD*>& Anchors();

    CPoint target;
    int moveTime = 0;
    // "file [section]" and the MoveTime as written, for the one warning of an anchor that cannot move.
    KvString place;
    KvString moveTimeText;
    bool warnedStill = false;
    CPoint start;
    CPoint hookStart;
    int anchorNumber = 0;
    bool isAnchor = false;
    GameSprite* gear = nullptr;
    SMART_POINTER<MANDEF::_HookWrap> hook;

private:
    bool m_carriesPassengers = false;
};
