#pragma once
// The first joystick, in the kernel's terms. No SDL type crosses this header.

#include "lumen/video_host.h"

#include <vector>

union SDL_Event;

namespace sdl {

class JoystickPort {
public:
    JoystickPort() = default;
    ~JoystickPort();
    JoystickPort(const JoystickPort&) = delete;
    JoystickPort& operator=(const JoystickPort&) = delete;

    // On: opens the first joystick now or when one is plugged in. Off: closes it.
    void Enable(bool on, std::vector<lumen::InputEvent>& out);
    bool IsOpen() const { return m_joystick != nullptr; }
    // Handles the joystick events of SDL (device added or removed, axes, hats, buttons);
    // answers whether the event was one.
    bool Handle(const SDL_Event& event, std::vector<lumen::InputEvent>& out);
    void Close(std::vector<lumen::InputEvent>& out);

private:
    void OpenFirst();

    bool m_enabled = false;
    void* m_joystick = nullptr; // SDL_Joystick*
    int m_instance = -1;
};

} // namespace sdl
