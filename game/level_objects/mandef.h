#pragma once
// MANDEF: a customer definition of the level (copied by value). Copies share one spawn point.

#include "engine_headers/refs.h"
#include "lumen/kv_overlay.h"
#include "mfc/c_rect.h"
#include "mfc/c_string.h"

class PIECE_TEMPLATE;

class MANDEF {
public:
    // The spawn point: an invisible registered overlay in world coordinates. A wrap shift is
    // counted instead of moving it; the moving pads place it at their x plus that count.
    class _HookWrap : public KvOverlay, public REFS {
    public:
        _HookWrap();
        void MoveByX(int step) override { shiftTotal += step; }

        int shiftTotal = 0;
    };

    // A new spawn point, nothing else set.
    MANDEF();

    // The spawn point's world position.
    CPoint GetHookWorldPos() const;

    SMART_POINTER<_HookWrap> hook;
    // Name of the customer's piece template.
    CString name;
    // The pad the customer waits at (1 to 9).
    int pad = 0;
    // Start and minimum fare in cents.
    int bonus = 0;
    int minBonus = 0;
    // A definition that is not available neither sends nor receives passengers.
    bool available = false;
    // The fixed passenger kind, or null for one chosen at random.
    PIECE_TEMPLATE* kind = nullptr;
};
