/*
 * Draws a pressable overlay whose shown frame follows its state, and keeps it in the input
 * module's button list. RegisterButton registers the overlay for drawing first and then with
 * input; UnregisterButton reverses that order. DrawToBack picks the frame just before drawing, so
 * state changes show on the next flip.
 */
#include "lumen/kv_button.h"

#include "lumen/input.h"
#include "lumen/kernel.h"
#include "lumen/kv_sprite.h"
#include "lumen/picture.h"

#include <algorithm>

KvButton::KvButton() : KvTiledOverlay(480) {
    m_isButton = true;
}

KvButton::~KvButton() {
    // Leaves the input module's lists before the overlay is torn down.
    lumen::Input::Get().ForgetButton(this);
}

bool KvButton::InitFromSprite(const KvSprite& sprite, int style) {
    m_style = style;
    return KvOverlay::InitCopy(&sprite);
}

bool KvButton::InitKeyed(const char* picture, bool colorKey, int style) {
    m_style = style;
    // A toggle picture is cut into one column of two rows (off, on), a push picture into three
    // (up, over, pressed).
    int rows = (style & STYLE_TOGGLE) ? 2 : 3;
    return TakePicture(lumen::Picture::LoadKeyed(picture, colorKey), 1, rows, rows, picture);
}

void KvButton::RegisterButton(const char* name) {
    m_name = name ? name : "";
    RegisterThis();
    lumen::Input::Get().RegisterButton(this);
}

void KvButton::UnregisterButton() {
    lumen::Input::Get().UnregisterButton(this);
    UnregisterThis();
}

bool KvButton::IsButtonRegistered() const {
    return lumen::Input::Get().IsButtonRegistered(this);
}

void KvButton::SetGlobalSounds(KvWave* click, KvWave* mouseOver) {
    lumen::Input::SetGlobalSounds(click, mouseOver);
}

void KvButton::DrawToBack() {
    // Disabled buttons show frame 0 only.
    int frame = 0;
    if (!m_enabled) {
        frame = 0;
    } else if (m_style & STYLE_TOGGLE) {
        frame = m_toggle;
    } else {
        // Pressed wins over hovered: frame 2 when this button is armed, else 1 when hovered, else
        // 0.
        lumen::Input& in = lumen::Input::Get();
        if (in.Armed() == this)
            frame = 2;
        else if (in.Hovered() == this)
            frame = 1;
    }
    // Clamping lets short pictures work; with a single image, a pressed frame 2 becomes 0.
    if (GetImageCount() > 0) SetCurrentImage(std::min(frame, GetImageCount() - 1));
    KvTiledOverlay::DrawToBack();
}
