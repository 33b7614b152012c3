/*
 * Tracks held keys, joystick positions and the mouse over registered buttons in one
 * never-destroyed instance, and turns the host events given to Handle into the application's
 * OnKey, mouse and OnButton calls. Posted keys and presses wait in m_posted; BeginFrame moves them
 * to m_delivering, which DeliverPosted empties, so anything posted during delivery waits one
 * frame. Joystick axes, hat and buttons drive 36 positions, and their remapped codes are sent as
 * keys on press and answered by IsKeyDown. Buttons are held as raw pointers, so ForgetButton has
 * to run when one dies, to clear it from the lists and both queues.
 */
#include "lumen/input.h"

#include "chime/kv_wave.h"
#include "lumen/kernel.h"
#include "lumen/kv_button.h"
#include "lumen/kv_lumen_app.h"

#include <algorithm>

namespace lumen {
namespace {

// Not owned; a null sound plays nothing.
KvWave* g_clickSound = nullptr;
KvWave* g_overSound = nullptr;

// ASCII only, so IsKeyDown can compare characters regardless of case.
unsigned LowerLetter(unsigned c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// Axis thresholds: pressed beyond 8000, released inside 6000 (of 32767).
constexpr int kPress = 8000;
// Between the two thresholds a direction keeps its previous state: after -9000 the negative side
// stays held at -7000 and is released at -5000.
constexpr int kRelease = 6000;

} // namespace

Input& Input::Get() {
    static Input* input = new Input; // never destroyed: buttons may die at exit
    return *input;
}

Input::Input() = default;

void Input::SetGlobalSounds(KvWave* click, KvWave* mouseOver) {
    g_clickSound = click;
    g_overSound = mouseOver;
}

void Input::PlayClick() {
    if (g_clickSound) g_clickSound->Play();
}

// Shift and control are looked up in IsKeyDown's virtual-key form, with the key code in the upper
// 16 bits.
unsigned Input::MouseFlags(bool leftDown) const {
    unsigned flags = 0;
    if (leftDown) flags |= MK_LBUTTON;
    if (m_rightDown) flags |= MK_RBUTTON;
    if (IsKeyDown(unsigned(VK_SHIFT) << 16)) flags |= MK_SHIFT;
    if (IsKeyDown(unsigned(VK_CONTROL) << 16)) flags |= MK_CONTROL;
    return flags;
}

// Among the registered, visible buttons containing p, keeps the one the kernel's draw order puts
// last, which lies on top; on a tie in order the earlier one found stays.
KvButton* Input::ButtonAt(POINT p) const {
    KvButton* best = nullptr;
    for (KvButton* b : m_buttons) {
        if (!b->IsRegistered() || !b->IsVisible() || !b->Intersects(p)) continue;
        if (!best || Kernel::DrawnBefore(best, b)) best = b;
    }
    return best;
}

// Plays the hover sound only when the cursor comes onto a different, enabled button; moving onto
// nothing or onto a disabled button is silent.
void Input::UpdateHover(bool sound) {
    KvButton* now = ButtonAt(Kernel::Get().Cursor());
    if (sound && now != m_hover && now && now->IsEnabled() && g_overSound) g_overSound->Play();
    m_hover = now;
}

void Input::CursorPlaced() {
    UpdateHover(true);
}

void Input::Handle(const InputEvent& e, KvLumenApp& app) {
    switch (e.type) {
    case InputType::KeyDown: {
        if (e.repeat) return; // auto-repeat is not delivered
        // A key is recorded once per key id, but a second non-repeat KeyDown still notifies the
        // application.
        auto it =
            std::find_if(m_held.begin(), m_held.end(), [&](const HeldKey& h) { return h.key == e.key; });
        if (it == m_held.end()) m_held.push_back(HeldKey{e.key, e.vk, e.plain, e.shifted});
        // A key with code 0 is tracked as held without any notification.
        if (e.code) app.OnKey(e.code, 1);
        return;
    }
    case InputType::KeyUp:
        m_held.erase(
            std::remove_if(m_held.begin(), m_held.end(), [&](const HeldKey& h) { return h.key == e.key; }),
            m_held.end());
        return;
    case InputType::MouseMove:
        Kernel::Get().SetCursor(POINT{e.x, e.y});
        m_leftDown = e.leftDown;
        m_rightDown = e.rightDown;
        UpdateHover(true);
        app.OnMouseMove(e.x, e.y, e.leftDown, e.rightDown);
        return;
    case InputType::MouseDown:
        Kernel::Get().SetCursor(POINT{e.x, e.y});
        // A right press only updates the flag: no hover update, arming or notification.
        if (e.button == 2) {
            m_rightDown = true;
            return;
        }
        m_leftDown = true;
        UpdateHover(true);
        // Arms the button under the press; a click needs the release to land on this same button.
        m_armed = ButtonAt(POINT{e.x, e.y});
        app.OnLButtonDown(MouseFlags(true));
        return;
    case InputType::MouseUp: {
        Kernel::Get().SetCursor(POINT{e.x, e.y});
        if (e.button == 2) {
            m_rightDown = false;
            return;
        }
        m_leftDown = false;
        // Taken and cleared before OnLButtonUp, so the handler already sees Armed() as null.
        KvButton* armed = m_armed;
        m_armed = nullptr;
        app.OnLButtonUp(MouseFlags(false));
        // The handler may have unregistered or deleted it (Forget clears the pointer then).
        if (armed && ButtonAt(Kernel::Get().Cursor()) == armed && IsButtonRegistered(armed)) {
            PlayClick();
            // Buttons with style bit 4 are toggled before OnButton, so the handler sees the new
            // state.
            if (armed->GetStyle() & 4) armed->Toggle(0);
            app.OnButton(armed);
        }
        return;
    }
    case InputType::FocusLost:
        ReleaseAll();
        return;
    case InputType::JoyAxis:
        // Axis 0 drives entries 0 and 1 (left, right), axis 1 entries 2 and 3 (up, down); other
        // axes are ignored.
        if (e.index == 0 || e.index == 1) {
            bool* neg = &m_axisHeld[e.index == 0 ? 0 : 2];
            bool* pos = &m_axisHeld[e.index == 0 ? 1 : 3];
            if (e.value < -kPress)
                *neg = true;
            else if (e.value > -kRelease)
                *neg = false;
            if (e.value > kPress)
                *pos = true;
            else if (e.value < kRelease)
                *pos = false;
            // Every direction is re-evaluated, since a direction counts as held by either its axis
            // or the hat.
            JoystickAxes(app);
        }
        return;
    case InputType::JoyHat:
        if (e.index == 0) {
            m_hat = e.value;
            JoystickAxes(app);
        }
        return;
    case InputType::JoyButtonDown:
        // Buttons 0..31 take positions 4..35; other indices are ignored.
        if (e.index >= 0 && e.index < 32) JoystickPosition(4 + e.index, true, app);
        return;
    case InputType::JoyButtonUp:
        if (e.index >= 0 && e.index < 32) JoystickPosition(4 + e.index, false, app);
        return;
    case InputType::JoyDetached:
        // Releases everything silently, so the next press of any position notifies again.
        std::fill(std::begin(m_axisHeld), std::end(m_axisHeld), false);
        m_hat = 0;
        std::fill(std::begin(m_joyHeld), std::end(m_joyHeld), false);
        return;
    default:
        return;
    }
}

void Input::JoystickAxes(KvLumenApp& app) {
    // Same order as entries 0..3: left, right, up, down.
    static const int kHatBits[4] = {JOY_HAT_LEFT, JOY_HAT_RIGHT, JOY_HAT_UP, JOY_HAT_DOWN};
    for (int i = 0; i < 4; ++i) JoystickPosition(i, m_axisHeld[i] || (m_hat & kHatBits[i]) != 0, app);
}

// Edge-triggered: only a change from released to held with a nonzero mapping sends OnKey, and
// releases send nothing.
void Input::JoystickPosition(int index, bool held, KvLumenApp& app) {
    bool was = m_joyHeld[index];
    m_joyHeld[index] = held;
    if (held && !was && m_joyMap[index] != 0) app.OnKey(m_joyMap[index], 1);
}

// Either array may be null. The old mapping is copied before the new one is written, so in and out
// may be the same array and act as a swap.
void Input::RemapJoystick(const unsigned in[kJoystickPositions], unsigned out[kJoystickPositions]) {
    unsigned previous[kJoystickPositions];
    std::copy(std::begin(m_joyMap), std::end(m_joyMap), previous);
    if (in) std::copy(in, in + kJoystickPositions, m_joyMap);
    if (out) std::copy(previous, previous + kJoystickPositions, out);
}

// Joystick mappings are checked first in either form. Below 0x10000 a code is a character matched
// case-insensitively against a held key's plain or shifted character ('A' matches a key whose
// plain character is 'a'); above, its upper 16 bits are a virtual key.
bool Input::IsKeyDown(unsigned code) const {
    if (code == 0) return false;
    for (int i = 0; i < kJoystickPositions; ++i)
        if (m_joyHeld[i] && m_joyMap[i] == code) return true;
    if (code < 0x10000) {
        unsigned want = LowerLetter(code);
        for (const HeldKey& h : m_held)
            if ((h.plain && LowerLetter(h.plain) == want) || (h.shifted && LowerLetter(h.shifted) == want))
                return true;
        return false;
    }
    unsigned vk = code >> 16;
    for (const HeldKey& h : m_held)
        if (h.vk == vk) return true;
    return false;
}

// No notifications are sent for the released keys.
void Input::ReleaseAll() {
    m_held.clear();
    std::fill(std::begin(m_joyHeld), std::end(m_joyHeld), false);
    std::fill(std::begin(m_axisHeld), std::end(m_axisHeld), false);
    m_hat = 0;
}

void Input::PostKey(unsigned code) {
    m_posted.push_back(Posted{code, nullptr});
}

void Input::PostButton(KvButton* button) {
    if (button) m_posted.push_back(Posted{0, button});
}

void Input::BeginFrame() {
    // Appended, so anything still undelivered stays ahead of the newly due entries.
    m_delivering.insert(m_delivering.end(), m_posted.begin(), m_posted.end());
    m_posted.clear();
}

void Input::DeliverPosted(KvLumenApp& app) {
    for (size_t i = 0; i < m_delivering.size(); ++i) {
        // Copied before its handler runs; entries emptied by ForgetButton (no code, no button)
        // fall through both branches.
        Posted p = m_delivering[i];
        if (p.button) {
            // A posted press sounds like a click but toggles nothing: the poster toggled already.
            PlayClick();
            app.OnButton(p.button);
        } else if (p.code) {
            app.OnKey(p.code, 1);
        }
    }
    m_delivering.clear();
}

void Input::RegisterButton(KvButton* button) {
    // Null and already registered buttons are ignored.
    if (!button || IsButtonRegistered(button)) return;
    m_buttons.push_back(button);
    // A button that arrives under the resting cursor shows as hovered at once, so the button the
    // keys start from is marked from the moment its screen opens; the mouse did not move, so
    // nothing sounds.
    UpdateHover(false);
}

void Input::UnregisterButton(KvButton* button) {
    // Dropping hover and armed keeps a later move or release from reaching a gone button.
    m_buttons.erase(std::remove(m_buttons.begin(), m_buttons.end(), button), m_buttons.end());
    if (m_hover == button) m_hover = nullptr;
    if (m_armed == button) m_armed = nullptr;
}

bool Input::IsButtonRegistered(const KvButton* button) const {
    return std::find(m_buttons.begin(), m_buttons.end(), button) != m_buttons.end();
}

// Queued entries are blanked rather than erased, so a DeliverPosted loop in progress keeps its
// indices.
void Input::ForgetButton(KvButton* b) {
    UnregisterButton(b);
    for (Posted& p : m_posted)
        if (p.button == b) p.button = nullptr, p.code = 0;
    for (Posted& p : m_delivering)
        if (p.button == b) p.button = nullptr, p.code = 0;
}

// Unlike ReleaseAll this also clears the joystick mapping, the queues and the buttons; the global
// sounds stay.
void Input::ResetForTests() {
    m_held.clear();
    std::fill(std::begin(m_joyMap), std::end(m_joyMap), 0u);
    std::fill(std::begin(m_joyHeld), std::end(m_joyHeld), false);
    std::fill(std::begin(m_axisHeld), std::end(m_axisHeld), false);
    m_hat = 0;
    m_posted.clear();
    m_delivering.clear();
    m_buttons.clear();
    m_hover = m_armed = nullptr;
    m_leftDown = m_rightDown = false;
}

} // namespace lumen
