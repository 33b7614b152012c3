#pragma once
// StateRecord: one row of the game-state table: eleven handlers (members of Hoverfare), whether
// the state was ever entered, and a pausable timer of how long the state has run.

#include "tessel/kv_tick_count.h"

class Hoverfare;
class KvButton;

struct StateRecord {
    typedef void (Hoverfare::*Handler)();
    typedef bool (Hoverfare::*KeyHandler)(unsigned key);
    typedef void (Hoverfare::*ValueHandler)(unsigned value);
    typedef void (Hoverfare::*ButtonHandler)(const KvButton* button);
    typedef void (Hoverfare::*MouseMoveHandler)(int x, int y, bool leftDown, bool rightDown);

    // First entry into the state in the run.
    Handler Init = nullptr;
    // Shut-down, for every state, entered or not.
    Handler Uninit = nullptr;
    Handler Enter = nullptr;
    // Once per frame while the state is current.
    Handler Animate = nullptr;
    // A full redraw was requested.
    Handler Redraw = nullptr;
    // The result says whether the key was used.
    KeyHandler OnKey = nullptr;
    ValueHandler OnLButtonDown = nullptr;
    ValueHandler OnLButtonUp = nullptr;
    ButtonHandler OnButton = nullptr;
    // With the number of the state that comes next.
    ValueHandler Leave = nullptr;
    MouseMoveHandler OnMouseMove = nullptr;

    bool enteredOnce = false;
    KvTickCount timer{true};
};
