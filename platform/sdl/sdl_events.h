#pragma once
// SDL events in the kernel's terms. No SDL type crosses this header (SDL_Event is only declared).

#include "lumen/video_host.h"

#include <vector>

union SDL_Event;
struct SDL_Window;

namespace sdl {

// What one key gives the kernel (lumen::InputEvent's key fields).
struct KeyTranslation {
    unsigned code = 0;    // delivered on a press; 0 = not delivered
    unsigned vk = 0;      // virtual-key code, 0 when none
    unsigned plain = 0;   // character typed without Shift, 0 when none
    unsigned shifted = 0; // character typed with Shift
    bool toggleFullscreen = false;
};

// Modifier bits for TranslateKey and PushTestKey (not SDL's).
constexpr unsigned KEY_MOD_SHIFT = 1;
constexpr unsigned KEY_MOD_CTRL = 2;
constexpr unsigned KEY_MOD_ALT = 4;
constexpr unsigned KEY_MOD_CAPS = 8;
constexpr unsigned KEY_MOD_NUM = 16;

// SDL's modifier state (SDL_Keymod) as the bits above.
unsigned KeyMods(unsigned sdlMods);

// An SDL key code with the modifier bits above.
KeyTranslation TranslateKey(int sdlKeycode, unsigned mods);
// The same for a key named as SDL names it ("Left", "Return", "A", "Keypad 8"); also gives the
// key's scan code. False when SDL does not know the name.
bool TranslateKeyName(const char* sdlKeyName, unsigned mods, KeyTranslation& out, int& scancode);

// Appends the kernel's events for one SDL event of `window` (null: any window). Mouse
// positions become logical screen points clamped to the width x height picture. Answers
// whether the event was a key press of Alt+Enter.
bool TranslateEvent(const SDL_Event& event, SDL_Window* window, int width, int height,
                    std::vector<lumen::InputEvent>& out);

// Logical point <-> window point of the letterboxed picture.
void LogicalToWindow(SDL_Window* window, int width, int height, int x, int y, int& wx, int& wy);
void WindowToLogical(SDL_Window* window, int width, int height, int wx, int wy, int& x, int& y);

// Tests: queues an SDL key event for a key named as SDL names it ("Left", "Return", "A",
// "Keypad 8"), so it takes the program's whole path. False when SDL does not know the name or
// its event queue is not running.
bool PushTestKey(const char* sdlKeyName, bool down, unsigned mods, bool repeat = false);

} // namespace sdl
