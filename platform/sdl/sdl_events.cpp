/*
 * Turns SDL keyboard, mouse, window and quit events into lumen::InputEvent records for the kernel.
 * TranslateKey is the core: from an SDL key code and the KEY_MOD_* bits it builds a KeyTranslation
 * holding the code a press delivers, a virtual-key code and the unshifted and shifted characters,
 * and TranslateEvent and TranslateKeyName both go through it. Mouse positions are mapped through a
 * letterbox computation unless the window's renderer already has a logical size, then clamped to
 * the picture. PushTestKey goes the other way, turning KEY_MOD_* bits back into SDL modifiers so
 * that a queued test key takes the same path as a real one.
 */
#include "sdl/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {

// Virtual-key codes travel in the upper 16 bits of KeyTranslation::code, so they stay apart from
// the character codes, which are all below 0x10000 here; 0x25 becomes 0x250000.
constexpr unsigned VirtualKey(unsigned vk) {
    return vk << 16;
}

// The US layout's character with Shift for the unshifted printable characters.
unsigned ShiftedUs(unsigned c) {
    // Letters are upper-cased directly; other characters are found by position in two parallel
    // strings, so kFrom[i] shifts to kTo[i] and both must keep the same length. '3' sits at index
    // 2 and gives '#'; a character in neither string comes back unchanged.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    static const char kFrom[] = "1234567890-=[]\\;',./`";
    static const char kTo[] = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; kFrom[i]; ++i)
        if (static_cast<unsigned>(kFrom[i]) == c) return static_cast<unsigned>(kTo[i]);
    return c;
}

// `delivered` is what a press hands over; TranslateKey picks plain or shifted for it, and vk is 0
// for keys without a virtual-key code.
KeyTranslation Character(unsigned plain, unsigned shifted, unsigned vk, unsigned delivered) {
    KeyTranslation t;
    t.code = delivered;
    t.vk = vk;
    t.plain = plain;
    t.shifted = shifted;
    return t;
}

// No character: plain and shifted stay 0, and only the virtual-key code is delivered.
KeyTranslation Virtual(unsigned vk) {
    KeyTranslation t;
    t.code = VirtualKey(vk);
    t.vk = vk;
    return t;
}

// Keypad keys: characters with Num Lock, the navigation keys without.
bool Keypad(int sym, unsigned mods, KeyTranslation& t) {
    struct Pad {
        int sym;
        char character;
        unsigned navigation; // 0: none without Num Lock
    };
    // The navigation codes are the ones TranslateKey gives the matching grey keys: keypad 4
    // without Num Lock gives 0x25, like SDLK_LEFT.
    static const Pad kPad[] = {
        {SDLK_KP_0, '0', 0x2D}, {SDLK_KP_1, '1', 0x23}, {SDLK_KP_2, '2', 0x28},      {SDLK_KP_3, '3', 0x22},
        {SDLK_KP_4, '4', 0x25}, {SDLK_KP_5, '5', 0},    {SDLK_KP_6, '6', 0x27},      {SDLK_KP_7, '7', 0x24},
        {SDLK_KP_8, '8', 0x26}, {SDLK_KP_9, '9', 0x21}, {SDLK_KP_PERIOD, '.', 0x2E},
    };
    for (const Pad& p : kPad) {
        if (p.sym != sym) continue;
        if (mods & KEY_MOD_NUM) {
            auto c = static_cast<unsigned>(p.character);
            t = Character(c, c, 0, c);
        } else if (p.navigation) {
            t = Virtual(p.navigation);
        } else {
            // Keypad 5 without Num Lock: true with an empty translation, so TranslateKey stops
            // here and the key delivers nothing.
            t = KeyTranslation();
        }
        return true;
    }
    // The operator keys type the same with or without Num Lock.
    static const Pad kOperators[] = {{SDLK_KP_DIVIDE, '/', 0},
                                     {SDLK_KP_MULTIPLY, '*', 0},
                                     {SDLK_KP_MINUS, '-', 0},
                                     {SDLK_KP_PLUS, '+', 0}};
    for (const Pad& p : kOperators) {
        if (p.sym != sym) continue;
        auto c = static_cast<unsigned>(p.character);
        t = Character(c, c, 0, c);
        return true;
    }
    // False lets TranslateKey go on to the printable range.
    return false;
}

unsigned LumenMods(Uint16 sdlMods) {
    unsigned mods = 0;
    // KMOD_SHIFT and the others cover both the left and the right key, so either side sets the one
    // bit.
    if (sdlMods & KMOD_SHIFT) mods |= KEY_MOD_SHIFT;
    if (sdlMods & KMOD_CTRL) mods |= KEY_MOD_CTRL;
    if (sdlMods & KMOD_ALT) mods |= KEY_MOD_ALT;
    if (sdlMods & KMOD_CAPS) mods |= KEY_MOD_CAPS;
    if (sdlMods & KMOD_NUM) mods |= KEY_MOD_NUM;
    return mods;
}

// Only left-hand SDL modifiers are produced; passing the result through LumenMods gives back the
// same bits.
Uint16 SdlMods(unsigned mods) {
    Uint16 m = 0;
    if (mods & KEY_MOD_SHIFT) m |= KMOD_LSHIFT;
    if (mods & KEY_MOD_CTRL) m |= KMOD_LCTRL;
    if (mods & KEY_MOD_ALT) m |= KMOD_LALT;
    if (mods & KEY_MOD_CAPS) m |= KMOD_CAPS;
    if (mods & KEY_MOD_NUM) m |= KMOD_NUM;
    return m;
}

// Scale and offset of the letterboxed picture in a window of this size.
void Letterbox(SDL_Window* window, int width, int height, double& scale, double& ox, double& oy) {
    int ww = width;
    int wh = height;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    // Any zero or negative size would divide by zero below, so the mapping falls back to the
    // identity.
    if (ww <= 0 || wh <= 0 || width <= 0 || height <= 0) {
        scale = 1.0;
        ox = oy = 0.0;
        return;
    }
    // A 640x480 picture in a 1280x800 window: scale = min(2.0, 1.667) = 1.667, the picture is
    // about 1066.7 wide, so ox is about 106.7 and oy is 0.
    scale = std::min(static_cast<double>(ww) / width, static_cast<double>(wh) / height);
    ox = (ww - width * scale) / 2.0;
    oy = (wh - height * scale) / 2.0;
}

// A renderer with a logical size already turns mouse events into logical points.
bool RendererConvertsMouse(SDL_Window* window) {
    if (!window) return false;
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    if (!renderer) return false;
    int lw = 0;
    int lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    // A logical size of 0x0 means none was set.
    return lw > 0 && lh > 0;
}

void MousePoint(SDL_Window* window, int width, int height, int ex, int ey, int& x, int& y) {
    if (RendererConvertsMouse(window)) {
        x = ex;
        y = ey;
    } else {
        WindowToLogical(window, width, height, ex, ey, x, y);
    }
    // A click on a letterbox bar lands on the nearest edge pixel of the picture.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
}

bool EventOfWindow(Uint32 windowId, SDL_Window* window) {
    // A null window accepts every event; window ID 0 marks an event tied to no window, which is
    // accepted as well.
    return !window || windowId == 0 || windowId == SDL_GetWindowID(window);
}

} // namespace

unsigned KeyMods(unsigned sdlMods) {
    return LumenMods(static_cast<Uint16>(sdlMods));
}

KeyTranslation TranslateKey(int sym, unsigned mods) {
    KeyTranslation t;
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        // Alt+Enter delivers no code (code stays 0) but still carries its vk and characters, with
        // toggleFullscreen set.
        if (mods & KEY_MOD_ALT) {
            t.toggleFullscreen = true;
            t.vk = 0x0D;
            t.plain = t.shifted = 0x0D;
            return t;
        }
        return Character(0x0D, 0x0D, 0x0D, 0x0D);
    }
    switch (sym) {
    case SDLK_TAB:
        return Character(0x09, 0x09, 0x09, 0x09);
    case SDLK_ESCAPE:
        return Character(0x1B, 0x1B, 0x1B, 0x1B);
    case SDLK_BACKSPACE:
        return Character(0x08, 0x08, 0x08, 0x08);
    case SDLK_LEFT:
        return Virtual(0x25);
    case SDLK_UP:
        return Virtual(0x26);
    case SDLK_RIGHT:
        return Virtual(0x27);
    case SDLK_DOWN:
        return Virtual(0x28);
    case SDLK_PAGEUP:
        return Virtual(0x21);
    case SDLK_PAGEDOWN:
        return Virtual(0x22);
    case SDLK_END:
        return Virtual(0x23);
    case SDLK_HOME:
        return Virtual(0x24);
    case SDLK_INSERT:
        return Virtual(0x2D);
    case SDLK_DELETE:
        return Virtual(0x2E);
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Virtual(0x10);
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Virtual(0x11);
    case SDLK_LALT:
    case SDLK_RALT:
        return Virtual(0x12);
    case SDLK_PAUSE:
        return Virtual(0x13);
    case SDLK_CAPSLOCK:
        return Virtual(0x14);
    case SDLK_NUMLOCKCLEAR:
        return Virtual(0x90);
    case SDLK_SCROLLLOCK:
        return Virtual(0x91);
    default:
        break;
    }
    // SDL's F1 to F12 key codes are consecutive, so F3 gives 0x70 + 2 = 0x72.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return Virtual(0x70 + static_cast<unsigned>(sym - SDLK_F1));
    if (Keypad(sym, mods, t)) return t;
    // SDL key codes in this range are the unshifted characters themselves; an upper-case code is
    // folded to lower case first.
    if (sym >= 0x20 && sym <= 0x7E) {
        auto plain = static_cast<unsigned>(sym);
        if (plain >= 'A' && plain <= 'Z') plain = plain - 'A' + 'a';
        unsigned shifted = ShiftedUs(plain);
        unsigned vk = 0;
        // Letters get their upper-case letter as vk, digits and space themselves; other
        // punctuation gets 0.
        if (plain >= 'a' && plain <= 'z')
            vk = plain - 'a' + 'A';
        else if ((plain >= '0' && plain <= '9') || plain == ' ')
            vk = plain;
        bool shift = (mods & KEY_MOD_SHIFT) != 0;
        // Caps Lock flips Shift for letters only: Caps on 'a' gives 'A', Caps with Shift gives
        // 'a', Caps on '1' still gives '1'.
        bool upper = (plain >= 'a' && plain <= 'z') ? (shift != ((mods & KEY_MOD_CAPS) != 0)) : shift;
        return Character(plain, shifted, vk, upper ? shifted : plain);
    }
    // Any other key gives an empty translation, so it delivers nothing.
    return t;
}

void LogicalToWindow(SDL_Window* window, int width, int height, int x, int y, int& wx, int& wy) {
    double scale, ox, oy;
    Letterbox(window, width, height, scale, ox, oy);
    // The centre of the logical pixel is placed in the window: with scale 2 and ox 0, x = 3 gives
    // 0 + 3.5 * 2 - 0.5 = 6.5, which lround makes 7.
    wx = static_cast<int>(std::lround(ox + (x + 0.5) * scale - 0.5));
    wy = static_cast<int>(std::lround(oy + (y + 0.5) * scale - 0.5));
}

void WindowToLogical(SDL_Window* window, int width, int height, int wx, int wy, int& x, int& y) {
    double scale, ox, oy;
    Letterbox(window, width, height, scale, ox, oy);
    // floor rather than truncation, so a point in the left bar maps below 0: scale 1.667, ox
    // 106.7, wx 100 gives -0.4, hence -1, not 0.
    x = static_cast<int>(std::floor((wx - ox) / scale));
    y = static_cast<int>(std::floor((wy - oy) / scale));
}

bool TranslateEvent(const SDL_Event& e, SDL_Window* window, int width, int height,
                    std::vector<lumen::InputEvent>& out) {
    lumen::InputEvent ev;
    switch (e.type) {
    // Quit is appended but the return value stays false; only Alt+Enter answers true.
    case SDL_QUIT:
        ev.type = lumen::InputType::Quit;
        out.push_back(ev);
        return false;
    case SDL_WINDOWEVENT:
        if (!EventOfWindow(e.window.windowID, window)) return false;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            ev.type = lumen::InputType::Expose;
            out.push_back(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ev.type = lumen::InputType::FocusLost;
            out.push_back(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            // Closing the window is reported to the kernel the same way as a quit request.
            ev.type = lumen::InputType::Quit;
            out.push_back(ev);
        }
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (!EventOfWindow(e.key.windowID, window)) return false;
        KeyTranslation t = TranslateKey(e.key.keysym.sym, LumenMods(e.key.keysym.mod));
        ev.type = e.type == SDL_KEYDOWN ? lumen::InputType::KeyDown : lumen::InputType::KeyUp;
        ev.key = static_cast<int>(e.key.keysym.scancode);
        // Alt+Enter still reaches the kernel as KeyDown and KeyUp, with its vk and characters, but
        // with code 0 so nothing is typed.
        ev.code = t.toggleFullscreen ? 0 : t.code;
        ev.vk = t.vk;
        ev.plain = t.plain;
        ev.shifted = t.shifted;
        ev.repeat = e.key.repeat != 0;
        ev.mods = LumenMods(e.key.keysym.mod);
        out.push_back(ev);
        // Repeats are excluded, so holding Alt+Enter toggles full screen only once.
        return e.type == SDL_KEYDOWN && t.toggleFullscreen && !ev.repeat;
    }
    case SDL_MOUSEMOTION:
        if (!EventOfWindow(e.motion.windowID, window)) return false;
        ev.type = lumen::InputType::MouseMove;
        MousePoint(window, width, height, e.motion.x, e.motion.y, ev.x, ev.y);
        // Motion events carry the held buttons so the kernel can see drags.
        ev.leftDown = (e.motion.state & SDL_BUTTON_LMASK) != 0;
        ev.rightDown = (e.motion.state & SDL_BUTTON_RMASK) != 0;
        out.push_back(ev);
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!EventOfWindow(e.button.windowID, window)) return false;
        // Buttons other than left and right are dropped; left becomes 1, right 2.
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? lumen::InputType::MouseDown : lumen::InputType::MouseUp;
        ev.button = e.button.button == SDL_BUTTON_LEFT ? 1 : 2;
        MousePoint(window, width, height, e.button.x, e.button.y, ev.x, ev.y);
        out.push_back(ev);
        return false;
    default:
        return false;
    }
}

bool TranslateKeyName(const char* sdlKeyName, unsigned mods, KeyTranslation& out, int& scancode) {
    if (!sdlKeyName) return false;
    SDL_Keycode sym = SDL_GetKeyFromName(sdlKeyName);
    if (sym == SDLK_UNKNOWN) return false;
    out = TranslateKey(sym, mods);
    // By name: the scan-code table needs no running video subsystem.
    SDL_Scancode code = SDL_GetScancodeFromName(sdlKeyName);
    // Where the name has no scan code, the SDL key code is given in its place.
    scancode = code != SDL_SCANCODE_UNKNOWN ? static_cast<int>(code) : static_cast<int>(sym);
    return true;
}

bool PushTestKey(const char* sdlKeyName, bool down, unsigned mods, bool repeat) {
    // SDL_WasInit guards the push, which needs a running event queue.
    if (!sdlKeyName || !SDL_WasInit(SDL_INIT_EVENTS)) return false;
    SDL_Keycode sym = SDL_GetKeyFromName(sdlKeyName);
    if (sym == SDLK_UNKNOWN) return false;
    SDL_Event e;
    // Zeroing leaves windowID at 0, which EventOfWindow and the dialog window both accept for any
    // window.
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    SDL_Scancode code = SDL_GetScancodeFromName(sdlKeyName);
    e.key.keysym.scancode = code != SDL_SCANCODE_UNKNOWN ? code : SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = SdlMods(mods);
    e.key.timestamp = SDL_GetTicks();
    // SDL_PushEvent answers 1 only when the event was queued; 0 (filtered) and negative (error)
    // both give false.
    return SDL_PushEvent(&e) == 1;
}

} // namespace sdl
