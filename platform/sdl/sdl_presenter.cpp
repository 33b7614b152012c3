#include "sdl/sdl_presenter.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HOVERFARE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOVERFARE_LEAK_CHECKED 1
#endif
#endif

#ifdef HOVERFARE_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

struct SdlPresenter::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool ownsRenderer = false;
    int width = 0;
    int height = 0;
};

namespace {

void Warn(const char* what) {
    std::fprintf(stderr, "hoverfare: warning: sdl: %s: %s\n", what, SDL_GetError());
}

// Under the leak checker only: the libraries loaded so far (the renderer's GL driver among them)
// stay loaded until exit. The driver is unloaded with its context, and the memory its globals still
// held would then be reported as lost.
void KeepLoadedLibraries() {
#ifdef HOVERFARE_LEAK_CHECKED
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Outside the walk: the loader's lock is held during it.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

std::unique_ptr<d3d8::Presenter> MakeSdlPresenter() {
    return std::make_unique<SdlPresenter>();
}

} // namespace

SdlPresenter::SdlPresenter() : m_impl(std::make_unique<Impl>()) {}

SdlPresenter::~SdlPresenter() {
    Close();
}

void SdlPresenter::Install() {
    d3d8::SetPresenterFactory(MakeSdlPresenter);
}

bool SdlPresenter::Open(HWND window, int width, int height, bool) {
    Close();
    auto* sdlWindow = static_cast<SDL_Window*>(win32::WindowTarget(window));
    if (!sdlWindow || width <= 0 || height <= 0) {
        std::fprintf(stderr, "hoverfare: warning: sdl: no window to present into\n");
        return false;
    }
    Impl& m = *m_impl;
    m.window = sdlWindow;
    // The game keeps its own pace (100 frames a second); presenting never waits for the display.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    m.renderer = SDL_GetRenderer(sdlWindow);
    if (!m.renderer) {
        m.renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
        if (!m.renderer) m.renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
        if (!m.renderer) {
            Warn("cannot create a renderer");
            return false;
        }
        m.ownsRenderer = true;
    }
    KeepLoadedLibraries();
    SDL_RenderSetLogicalSize(m.renderer, width, height);
    m.texture =
        SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m.texture) {
        Warn("cannot create the frame texture");
        Close();
        return false;
    }
    SDL_SetTextureScaleMode(m.texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_NONE);
    m.width = width;
    m.height = height;
    return true;
}

bool SdlPresenter::Present(const uint32_t* pixels, int width, int height, int pitch) {
    Impl& m = *m_impl;
    if (!m.texture || width != m.width || height != m.height || !pixels) return false;
    if (SDL_UpdateTexture(m.texture, nullptr, pixels, pitch * 4) != 0) {
        Warn("cannot update the frame texture");
        return false;
    }
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    SDL_RenderCopy(m.renderer, m.texture, nullptr, nullptr);
    SDL_RenderPresent(m.renderer);
    return true;
}

void SdlPresenter::Close() {
    Impl& m = *m_impl;
    if (m.texture) SDL_DestroyTexture(m.texture);
    if (m.renderer && m.ownsRenderer) SDL_DestroyRenderer(m.renderer);
    m = Impl{};
}
