/*
 * Shared helpers for the screens. The slide-in variants each pick an off-screen start point and
 * hand it to SlideIn, which runs the sprite's own path from there back to where the sprite stood.
 * The overlay show/hide helpers and the button helpers first check registration or list
 * membership, so calling them twice does nothing more. The button helpers work on the
 * application's m_buttons list, and leave it untouched when App() returns null.
 */
#include "screens/screen_frame.h"

#include "app/hoverfare.h"
#include "animation/move_smooth_sprite.h"
#include "lumen/kv_button.h"
#include "lumen/lumen.h"

namespace screens {

void SlideIn(MoveSmoothSprite& sprite, int startX, int startY, int ms) {
    // The target is read before the sprite is moved, so the path ends where the sprite stood on
    // entry.
    const KvPoint target(sprite.ScreenX(), sprite.ScreenY());
    sprite.SetScreenPos(startX, startY);
    sprite.path.SetParams(KvPoint(sprite.ScreenX(), sprite.ScreenY()), target, ms);
    sprite.SetTrajectory(&sprite.path);
    sprite.path.StartMoving(0);
}

void SlideInFromLeft(MoveSmoothSprite& sprite, int ms) {
    SlideIn(sprite, -sprite.Width(), sprite.ScreenY(), ms);
}

void SlideInFromRight(MoveSmoothSprite& sprite, int ms) {
    SlideIn(sprite, LUMEN::ScrXRes(), sprite.ScreenY(), ms);
}

void SlideInFromBottom(MoveSmoothSprite& sprite, int ms) {
    SlideIn(sprite, sprite.ScreenX(), LUMEN::ScrYRes(), ms);
}

void SlideInRowFromRight(MoveSmoothSprite& sprite, int firstX, int ms) {
    // Example: with a screen width of 800 and a first member at x 100, a member at 300 starts at
    // 1000 and the first member starts at 800.
    SlideIn(sprite, sprite.ScreenX() + (LUMEN::ScrXRes() - firstX), sprite.ScreenY(), ms);
}

void ShowAndRegister(KvOverlay& overlay) {
    if (overlay.IsRegistered()) return;
    overlay.Show();
    overlay.RegisterThis();
}

void HideAndUnregister(KvOverlay& overlay) {
    if (!overlay.IsRegistered()) return;
    overlay.Hide();
    overlay.UnregisterThis();
}

void HideAndUnregisterSprite(KvSprite& sprite) {
    sprite.SetTrajectory(nullptr);
    HideAndUnregister(sprite);
}

void RegisterAndAppend(KvButton& button, const char* name) {
    if (!button.IsButtonRegistered()) button.RegisterButton(name);
    AppendButton(button);
}

void AppendButton(KvButton& button) {
    Hoverfare* app = App();
    if (!app || IsInButtonList(button)) return;
    app->m_buttons.AddTail(&button);
}

void RemoveButton(KvButton& button) {
    if (button.IsButtonRegistered()) button.UnregisterButton();
    Hoverfare* app = App();
    if (!app) return;
    LIST<KvButton*>& list = app->m_buttons;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the comparison, so the entry's own position is kept for
        // RemoveAt; the walk then goes on and removes every copy of the pointer.
        const POSITION here = pos;
        if (list.GetNext(pos) == &button) list.RemoveAt(here);
    }
}

bool IsInButtonList(const KvButton& button) {
    const Hoverfare* app = App();
    if (!app) return false;
    const LIST<KvButton*>& list = app->m_buttons;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (list.GetNext(pos) == &button) return true;
    return false;
}

} // namespace screens
