/*
 * Puts lumen's video host on SDL. Open starts SDL's video through StartVideo, without joystick
 * support if the full start fails, and makes one resizable, centred window sized to a whole
 * multiple of the logical picture. It records which subsystems it started so that Close stops
 * exactly those. Pump drains SDL's event queue on each call: the joystick port gets the first look
 * at each event, and TranslateEvent gets the rest and can ask for the full-screen toggle. Full
 * screen uses the desktop mode and saves the windowed size and place so they can be restored.
 */
#include "sdl/sdl_window.h"

#include "sdl/sdl_events.h"
#include "sdl/sdl_joystick.h"
#include "sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace sdl {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_JOYSTICK;

class SdlVideoHost : public lumen::VideoHost {
public:
    ~SdlVideoHost() override { Close(); }

    const char* Name() const override { return "sdl"; }

    bool Open(const char* title, int width, int height, bool fullscreen, std::string& error) override {
        // A second Open on an open host changes nothing, not even the size or the title.
        if (m_window) return true;
        if (!StartVideo(kSubsystems)) {
            // A machine without joystick support still gets a window.
            if (!StartVideo(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER)) {
                error = SDL_GetError();
                return false;
            }
            // m_subsystems records what was actually started, so Close and EnableJoystick act only
            // on those subsystems.
            m_subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
        } else {
            m_subsystems = kSubsystems;
        }
        m_width = width;
        m_height = height;
        // Windowed: the largest whole multiple of the picture that fits 90 % of the desktop.
        int factor = 1;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            // Example: a 640x480 picture on a 1920x1080 desktop gives 1728/640 = 2 and 972/480 =
            // 2, so the window is 1280x960. A picture larger than 90 % of the desktop still gets
            // factor 1.
            int fx = static_cast<int>(desktop.w * 0.9) / width;
            int fy = static_cast<int>(desktop.h * 0.9) / height;
            factor = std::max(1, std::min(fx, fy));
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width * factor, height * factor, flags);
        if (!m_window) {
            error = SDL_GetError();
            // A failed window undoes the start, so a later Open starts afresh.
            SDL_QuitSubSystem(m_subsystems);
            m_subsystems = 0;
            return false;
        }
        m_fullscreen = fullscreen;
        m_windowedW = width * factor;
        m_windowedH = height * factor;
        // Remembered so that WarpMouse and ShowMessage do nothing under the dummy driver.
        m_dummy = std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "dummy") == 0;
        return true;
    }

    void Close() override {
        // Events produced while closing the joystick are not wanted here and are dropped.
        std::vector<lumen::InputEvent> ignored;
        m_joystick.Close(ignored);
        if (m_window) SDL_DestroyWindow(m_window);
        m_window = nullptr;
        if (m_subsystems) {
            SDL_QuitSubSystem(m_subsystems);
            m_subsystems = 0;
            // SDL_Quit runs only once no SDL subsystem is left initialised, so other users of SDL
            // in the process keep theirs.
            if (SDL_WasInit(0) == 0) SDL_Quit();
        }
    }

    bool IsOpen() const override { return m_window != nullptr; }
    void* NativeWindow() const override { return m_window; }

    void Pump(std::vector<lumen::InputEvent>& out) override {
        if (!m_window) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Events the joystick port takes go no further. When TranslateEvent returns true, full
            // screen is toggled.
            if (m_joystick.Handle(e, out)) continue;
            if (TranslateEvent(e, m_window, m_width, m_height, out)) SetFullscreen(!m_fullscreen);
        }
    }

    void SetFullscreen(bool on) override {
        if (!m_window) return;
        if (on && !m_fullscreen) {
            // The size and place are saved only when leaving windowed mode, so a repeated
            // full-screen request does not overwrite them with the desktop's size.
            SDL_GetWindowSize(m_window, &m_windowedW, &m_windowedH);
            SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
        }
        // If SDL refuses the switch, m_fullscreen keeps its old value.
        if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
        if (!on && m_fullscreen && m_windowedW > 0 && m_windowedH > 0) {
            // Without a window manager nobody gives the window its old size back, and the picture
            // would stay scaled to the desktop and cut off: the window takes it back itself.
            SDL_SetWindowSize(m_window, m_windowedW, m_windowedH);
            if (m_windowedX != SDL_WINDOWPOS_UNDEFINED)
                SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
        }
        m_fullscreen = on;
    }
    bool IsFullscreen() const override { return m_fullscreen; }

    void ShowCursor(bool on) override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
    }

    void WarpMouse(int x, int y) override {
        if (!m_window || m_dummy) return;
        int wx = 0;
        int wy = 0;
        SDL_Renderer* renderer = SDL_GetRenderer(m_window);
        int lw = 0;
        int lh = 0;
        // When a renderer on the window has a logical size, SDL's own mapping puts the cursor at
        // the centre of the logical pixel (x + 0.5). Otherwise LogicalToWindow maps it from the
        // host's picture size.
        if (renderer) SDL_RenderGetLogicalSize(renderer, &lw, &lh);
        if (lw > 0 && lh > 0) {
            SDL_RenderLogicalToWindow(renderer, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                      &wx, &wy);
        } else {
            LogicalToWindow(m_window, m_width, m_height, x, y, wx, wy);
        }
        SDL_WarpMouseInWindow(m_window, wx, wy);
    }

    void EnableJoystick(bool on) override {
        std::vector<lumen::InputEvent> ignored;
        // Only acts when the joystick subsystem was started in Open.
        if (m_subsystems & SDL_INIT_JOYSTICK) m_joystick.Enable(on, ignored);
    }

    void ShowMessage(const char* title, const char* text) override {
        // Needs the video subsystem to be up, and shows nothing under the dummy driver.
        if (m_dummy || !SDL_WasInit(SDL_INIT_VIDEO)) return;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title ? title : "", text ? text : "", m_window);
    }

private:
    SDL_Window* m_window = nullptr;
    Uint32 m_subsystems = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_fullscreen = false;
    // The window's size and place before full screen, restored when it ends.
    int m_windowedW = 0;
    int m_windowedH = 0;
    int m_windowedX = SDL_WINDOWPOS_UNDEFINED;
    int m_windowedY = SDL_WINDOWPOS_UNDEFINED;
    bool m_dummy = false;
    JoystickPort m_joystick;
};

} // namespace

std::unique_ptr<lumen::VideoHost> CreateSdlVideoHost() {
    return std::make_unique<SdlVideoHost>();
}

} // namespace sdl
