/*
 * Pairs a button with the sprite that flies its picture in. Load builds both, Prepare sets the
 * sprite on the button, and Withdraw removes both.
 */
#include "screens/fly_in_button.h"

#include "screens/screen_frame.h"

FlyInButton::FlyInButton(const char* name) : sprite(&button, name) {}

bool FlyInButton::Load(const char* picture, const char* mask, int x, int y) {
    sprite.m_inWorld = 0;
    button.m_inWorld = 0;
    const bool loaded =
        mask ? sprite.InitMasked(picture, mask, 1, 3, 3) : sprite.InitKeyed(picture, true, 1, 3, 3);
    button.InitFromSprite(sprite, KvButton::STYLE_PUSH);
    button.SetScreenPos(x, y);
    // Reports only the picture's load; the button is built from the sprite either way.
    return loaded;
}

void FlyInButton::Prepare() {
    sprite.SetScreenPos(button.ScreenX(), button.ScreenY());
    screens::ShowAndRegister(sprite);
}

void FlyInButton::Withdraw() {
    screens::RemoveButton(button);
    screens::HideAndUnregisterSprite(sprite);
}
