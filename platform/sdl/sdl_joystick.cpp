/*
 * Keeps at most one SDL joystick open and turns its events into lumen::InputEvent records. Enable
 * decides whether one may be open; OpenFirst, run on enabling and on each device-added event,
 * takes the lowest-index joystick that opens. Handle passes on axis, hat and button events only
 * for that joystick's instance ID, and when it is removed, closes it with a JoyDetached event and
 * tries the next.
 */
#include "sdl/sdl_joystick.h"

#include <SDL.h>

namespace sdl {

JoystickPort::~JoystickPort() {
    // After SDL's joystick subsystem has quit the handle is no longer closed; no JoyDetached is
    // sent from here.
    if (m_joystick && SDL_WasInit(SDL_INIT_JOYSTICK))
        SDL_JoystickClose(static_cast<SDL_Joystick*>(m_joystick));
    m_joystick = nullptr;
}

void JoystickPort::OpenFirst() {
    // Already open, disabled or no subsystem: nothing happens, so a joystick plugged in later
    // never replaces the open one.
    if (m_joystick || !m_enabled || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_Joystick* j = SDL_JoystickOpen(i);
        if (!j) continue;
        m_joystick = j;
        // Later events name the joystick by this instance ID, not by the device index used to open
        // it.
        m_instance = SDL_JoystickInstanceID(j);
        return;
    }
}

void JoystickPort::Enable(bool on, std::vector<lumen::InputEvent>& out) {
    m_enabled = on;
    if (on)
        OpenFirst();
    else
        Close(out);
}

void JoystickPort::Close(std::vector<lumen::InputEvent>& out) {
    if (!m_joystick) return;
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(static_cast<SDL_Joystick*>(m_joystick));
    m_joystick = nullptr;
    m_instance = -1;
    lumen::InputEvent ev;
    ev.type = lumen::InputType::JoyDetached;
    out.push_back(ev);
}

// Answers true for every joystick event, also those of other joysticks, so the caller knows it was
// consumed.
bool JoystickPort::Handle(const SDL_Event& e, std::vector<lumen::InputEvent>& out) {
    lumen::InputEvent ev;
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
        OpenFirst();
        return true;
    case SDL_JOYDEVICEREMOVED:
        // Removal of any other device is ignored.
        if (m_joystick && e.jdevice.which == m_instance) {
            Close(out);
            OpenFirst();
        }
        return true;
    case SDL_JOYAXISMOTION:
        if (!m_joystick || e.jaxis.which != m_instance) return true;
        ev.type = lumen::InputType::JoyAxis;
        ev.index = e.jaxis.axis;
        ev.value = e.jaxis.value;
        out.push_back(ev);
        return true;
    case SDL_JOYHATMOTION:
        if (!m_joystick || e.jhat.which != m_instance) return true;
        ev.type = lumen::InputType::JoyHat;
        ev.index = e.jhat.hat;
        // Each SDL hat bit is carried over separately, so a diagonal sets two of the kernel's
        // bits.
        ev.value = ((e.jhat.value & SDL_HAT_UP) ? lumen::JOY_HAT_UP : 0) |
                   ((e.jhat.value & SDL_HAT_RIGHT) ? lumen::JOY_HAT_RIGHT : 0) |
                   ((e.jhat.value & SDL_HAT_DOWN) ? lumen::JOY_HAT_DOWN : 0) |
                   ((e.jhat.value & SDL_HAT_LEFT) ? lumen::JOY_HAT_LEFT : 0);
        out.push_back(ev);
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (!m_joystick || e.jbutton.which != m_instance) return true;
        ev.type =
            e.type == SDL_JOYBUTTONDOWN ? lumen::InputType::JoyButtonDown : lumen::InputType::JoyButtonUp;
        ev.index = e.jbutton.button;
        out.push_back(ev);
        return true;
    default:
        return false;
    }
}

} // namespace sdl
