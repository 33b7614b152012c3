/*
 * Ends the slide by handing over to the button, which is registered and appended to the screen's
 * buttons only if not yet registered. The sprite hides and unregisters either way, even with no
 * button.
 */
#include "screens/move_smooth_then_change_to_button_sprite.h"

#include "app/hoverfare.h"
#include "lumen/kv_button.h"
#include "screens/screen_frame.h"

MoveSmoothThenChangeToButtonSprite::MoveSmoothThenChangeToButtonSprite(KvButton* button_, const char* name)
    : buttonName(name), button(button_) {}

MoveSmoothThenChangeToButtonSprite::~MoveSmoothThenChangeToButtonSprite() = default;

void MoveSmoothThenChangeToButtonSprite::OnMoveEnd() {
    if (button && !button->IsButtonRegistered()) {
        button->RegisterButton(buttonName);
        screens::AppendButton(*button);
    }
    UnregisterThis();
    Hide();
}
