#pragma once
// FlyInButton: a screen's button with the sprite that carries its picture in. Both are fixed to
// the screen. The button is pressable only once the sprite has arrived.

#include "lumen/kv_button.h"
#include "screens/move_smooth_then_change_to_button_sprite.h"

struct FlyInButton {
    // name: the name the button is registered under (compared byte by byte by the screens).
    FlyInButton(const char* name);
    FlyInButton(const FlyInButton&) = delete;
    FlyInButton& operator=(const FlyInButton&) = delete;

    // Init: the picture (one column of three frames; colour-keyed without a mask) into the
    // sprite, the button from the sprite's frames, the button placed at (x, y).
    bool Load(const char* picture, const char* mask, int x, int y);
    // Enter: the sprite stands on the button, shown and registered; the caller slides it in.
    void Prepare();
    // Leave: the button unregistered and out of the navigation order, the sprite hidden and
    // unregistered with its path dropped.
    void Withdraw();

    const char* Name() const { return sprite.buttonName; }

    KvButton button;
    MoveSmoothThenChangeToButtonSprite sprite;
};
