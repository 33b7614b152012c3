#pragma once
// Input as the kernel delivers it: held keys and joystick inputs, the mouse over buttons, and the
// queue of posted keys and presses. Host events come in as lumen::InputEvent.

#include "lumen/video_host.h"
#include "win32/windows_types.h"

#include <vector>

class KvButton;
class KvLumenApp;
class KvOverlay;
class KvWave;

namespace lumen {

constexpr int kJoystickPositions = 36;

class Input {
public:
    static Input& Get();

    // One host event: updates what is held and calls the application's notifications.
    void Handle(const InputEvent& e, KvLumenApp& app);
    // At the start of a frame: what was posted so far is due in this frame.
    void BeginFrame();
    // Delivers what was due; what is posted meanwhile waits for the next frame.
    void DeliverPosted(KvLumenApp& app);

    void PostKey(unsigned code);
    void PostButton(KvButton* button);
    bool IsKeyDown(unsigned code) const;
    // Positions 1..36 are entries 0..35: left, right, up, down, then buttons 0..31.
    void RemapJoystick(const unsigned in[kJoystickPositions], unsigned out[kJoystickPositions]);
    // Every key and joystick input counts as released (focus lost, joystick gone).
    void ReleaseAll();

    void RegisterButton(KvButton* button);
    void UnregisterButton(KvButton* button);
    bool IsButtonRegistered(const KvButton* button) const;
    KvButton* Hovered() const { return m_hover; }
    // The cursor was placed by the program (LUMEN::SetCursorPos): the button under it is hovered,
    // as if the mouse had moved there.
    void CursorPlaced();
    KvButton* Armed() const { return m_armed; }
    static void SetGlobalSounds(KvWave* click, KvWave* mouseOver);
    static void PlayClick();

    // A button died: it leaves the queue and the button lists.
    void ForgetButton(KvButton* button);
    void ResetForTests();

private:
    Input();
    struct HeldKey {
        int key;
        unsigned vk;
        unsigned plain;
        unsigned shifted;
    };
    struct Posted {
        unsigned code;
        KvButton* button; // null: a key
    };

    unsigned MouseFlags(bool leftDown) const;
    KvButton* ButtonAt(POINT p) const;
    void UpdateHover(bool sound);
    void JoystickPosition(int index, bool held, KvLumenApp& app);
    void JoystickAxes(KvLumenApp& app);

    std::vector<HeldKey> m_held;
    unsigned m_joyMap[kJoystickPositions] = {};
    bool m_joyHeld[kJoystickPositions] = {};
    bool m_axisHeld[4] = {};
    int m_hat = 0;
    std::vector<Posted> m_posted;
    std::vector<Posted> m_delivering;
    std::vector<KvButton*> m_buttons;
    KvButton* m_hover = nullptr;
    KvButton* m_armed = nullptr;
    bool m_leftDown = false;
    bool m_rightDown = false;
};

} // namespace lumen
