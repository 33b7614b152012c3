#pragma once
// MoveSmoothThenChangeToButtonSprite: carries a button's picture onto the screen. The button
// becomes pressable, and joins the key navigation order, only when the sprite has arrived.

#include "animation/move_smooth_sprite.h"
#include "mfc/c_string.h"

class KvButton;

class MoveSmoothThenChangeToButtonSprite : public MoveSmoothSprite {
public:
    MoveSmoothThenChangeToButtonSprite(KvButton* button, const char* name);
    ~MoveSmoothThenChangeToButtonSprite() override;

    // Registers the button (once) and hands over to it: the sprite hides and unregisters.
    void OnMoveEnd() override;

    CString buttonName;
    KvButton* button; // not owned
};
