#include "sdl/sdl_dialog_window.h"

#include "sdl/sdl_events.h"
#include "sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sdl {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Once a dialog window opened, SDL's video stays up until the program ends: taking it down and up
// again between two dialogs (the start window, then the advanced options) does not always bring
// the display back.
void KeepVideoToTheEnd() {
    static bool kept = false;
    if (kept || !StartVideo(kSubsystems)) return;
    kept = true;
    std::atexit([] {
        SDL_QuitSubSystem(kSubsystems);
        if (SDL_WasInit(0) == 0) SDL_Quit();
    });
}

// Small dialogs on large desktops: the picture grows in whole steps, to two thirds of the desktop
// at most (three times at most). A dialog opened from another takes its parent's scale instead,
// so the text of both is the same size, and less only where the desktop could not hold it.
int DialogScale(int width, int height, int parentScale) {
    SDL_DisplayMode desktop;
    if (width <= 0 || height <= 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return std::max(1, parentScale);
    int scale = parentScale;
    if (scale <= 0) scale = std::min({desktop.w * 2 / 3 / width, desktop.h * 2 / 3 / height, 3});
    while (scale > 1 && (width * scale > desktop.w || height * scale > desktop.h)) --scale;
    return std::max(1, scale);
}

bool HeadlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

class SdlDialogWindow : public mfc::DialogWindow {
public:
    ~SdlDialogWindow() override { Close(); }

    bool Open(const char* caption, int width, int height, std::string& error) override {
        if (m_window) return true;
        if (!StartVideo(kSubsystems)) {
            error = SDL_GetError();
            return false;
        }
        m_subsystems = kSubsystems;
        if (HeadlessDriver()) {
            error = "no display";
            Close();
            return false;
        }
        // Dialogs are modal: the one opened last of those still open is this one's parent.
        const int scale =
            DialogScale(width, height, OpenWindows().empty() ? 0 : OpenWindows().back()->m_scale);
        m_window = SDL_CreateWindow(caption ? caption : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width * scale, height * scale, 0);
        if (m_window) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (m_renderer) {
            // The renderer maps mouse positions back to picture pixels.
            SDL_RenderSetLogicalSize(m_renderer, width, height);
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          width, height);
        }
        if (!m_texture) {
            error = SDL_GetError();
            Close();
            return false;
        }
        KeepVideoToTheEnd();
        m_width = width;
        m_height = height;
        m_scale = scale;
        OpenWindows().push_back(this);
        m_id = SDL_GetWindowID(m_window);
        SDL_RaiseWindow(m_window);
        return true;
    }

    void Present(const uint32_t* pixels, int width, int height) override {
        if (!m_texture || width != m_width || height != m_height) return;
        SDL_UpdateTexture(m_texture, nullptr, pixels, width * 4);
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
    }

    bool Wait(int timeoutMs, mfc::DialogEvent& out) override {
        if (!m_window) return false;
        const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(std::max(timeoutMs, 0));
        for (;;) {
            SDL_Event e;
            int got = 0;
            if (timeoutMs < 0) {
                got = SDL_WaitEvent(&e);
            } else {
                const Sint32 left = static_cast<Sint32>(end - SDL_GetTicks());
                got = SDL_WaitEventTimeout(&e, std::max<Sint32>(left, 0));
            }
            if (!got) {
                if (timeoutMs < 0) return false; // the event queue failed
                if (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) continue;
                return false;
            }
            if (Translate(e, out)) return true;
        }
    }

    void Activate() override {
        if (!m_window) return;
        SDL_RaiseWindow(m_window);
        // Without a window manager nobody hands the focus back from a closed dialog.
        SDL_SetWindowInputFocus(m_window);
    }

    void Close() override {
        std::vector<SdlDialogWindow*>& open = OpenWindows();
        open.erase(std::remove(open.begin(), open.end(), this), open.end());
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        if (m_subsystems) {
            SDL_QuitSubSystem(m_subsystems);
            m_subsystems = 0;
            if (SDL_WasInit(0) == 0) SDL_Quit();
        }
    }

private:
    // The dialog windows open now, in the order they opened (kept past the end of main, for a
    // window closed by a static's destructor).
    static std::vector<SdlDialogWindow*>& OpenWindows() {
        static auto* open = new std::vector<SdlDialogWindow*>;
        return *open;
    }

    // Events of other windows (a dialog below this one) are dropped.
    bool Translate(const SDL_Event& e, mfc::DialogEvent& out) {
        out = mfc::DialogEvent();
        switch (e.type) {
        case SDL_QUIT: {
            // The program is asked to end: this dialog closes, and the request stays for the
            // dialog below it and the start window (Quit) to see too.
            SDL_Event again = e;
            SDL_PushEvent(&again);
            out.type = mfc::DialogEventType::Close;
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.windowID != m_id) return false;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.type = mfc::DialogEventType::Close;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                out.type = mfc::DialogEventType::Expose;
                return true;
            }
            return false;
        case SDL_KEYDOWN: {
            // 0: no window has the keyboard focus as SDL sees it (a display without a window
            // manager); the keys still come to the dialog on top, which is this one.
            if (e.key.windowID != m_id && e.key.windowID != 0) return false;
            const unsigned mods = KeyMods(e.key.keysym.mod);
            out.type = mfc::DialogEventType::KeyDown;
            out.code = TranslateKey(e.key.keysym.sym, mods).code;
            out.shift = (mods & KEY_MOD_SHIFT) != 0;
            return out.code != 0;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != m_id || e.button.button != SDL_BUTTON_LEFT) return false;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? mfc::DialogEventType::MouseDown
                                                     : mfc::DialogEventType::MouseUp;
            out.x = e.button.x;
            out.y = e.button.y;
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != m_id) return false;
            out.type = mfc::DialogEventType::MouseMove;
            out.x = e.motion.x;
            out.y = e.motion.y;
            return true;
        default:
            return false;
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    Uint32 m_id = 0;
    Uint32 m_subsystems = 0;
    int m_width = 0;
    int m_height = 0;
    int m_scale = 1;
};

} // namespace

std::unique_ptr<mfc::DialogWindow> CreateSdlDialogWindow() {
    return std::make_unique<SdlDialogWindow>();
}

} // namespace sdl
