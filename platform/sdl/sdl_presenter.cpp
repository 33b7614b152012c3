#include "sdl/sdl_presenter.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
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
    // The scaled path's renderer and frame texture; null while frames go straight to the window.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool ownsRenderer = false;
    int width = 0;
    int height = 0;
    Path forced = Path::Auto;
    Path last = Path::Auto;
    bool warned = false;
    // The window's surface could not be had: frames go through the renderer from then on.
    bool directRefused = false;
    int renderersMade = 0;

    bool OpenRenderer();
    void CloseRenderer();
    bool PresentDirect(const uint32_t* pixels, int pitch);
    void WarnOnce(const char* what);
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

void SdlPresenter::Impl::WarnOnce(const char* what) {
    if (warned) return;
    warned = true;
    Warn(what);
}

bool SdlPresenter::Impl::OpenRenderer() {
    if (texture) return true;
    if (!renderer) renderer = SDL_GetRenderer(window);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            WarnOnce("cannot create a renderer");
            return false;
        }
        ownsRenderer = true;
        ++renderersMade;
        KeepLoadedLibraries();
    }
    SDL_RenderSetLogicalSize(renderer, width, height);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        WarnOnce("cannot create the frame texture");
        CloseRenderer();
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return true;
}

void SdlPresenter::Impl::CloseRenderer() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    if (renderer && ownsRenderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    ownsRenderer = false;
}

// The frame copied into the window's surface of the same size and put on screen.
bool SdlPresenter::Impl::PresentDirect(const uint32_t* pixels, int pitch) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) directRefused = true;
    if (!surface || surface->w != width || surface->h != height) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const Uint32 format = surface->format->format;
    bool ok = true;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        // The frame's own layout: rows copied (alpha made opaque where the window keeps it).
        const bool opaque = format == SDL_PIXELFORMAT_ARGB8888;
        for (int y = 0; y < height; ++y) {
            const uint32_t* in = pixels + static_cast<size_t>(y) * pitch;
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    size_t(y) * surface->pitch);
            if (opaque) {
                for (int x = 0; x < width; ++x) out[x] = in[x] | 0xFF000000u;
            } else {
                std::memcpy(out, in, static_cast<size_t>(width) * 4);
            }
        }
    } else {
        ok = SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, pixels, pitch * 4, format,
                               surface->pixels, surface->pitch) == 0;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return ok && SDL_UpdateWindowSurface(window) == 0;
}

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
    m.width = width;
    m.height = height;
    // The game keeps its own pace (100 frames a second); presenting never waits for the display.
    // (That the window's surface is the system's own frame buffer was settled when the video
    // started, sdl_video.cpp.)
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // A window that already has a renderer (someone else's) is drawn through it; otherwise the
    // first frame chooses its path.
    if (SDL_GetRenderer(sdlWindow) && !m.OpenRenderer()) return false;
    return true;
}

bool SdlPresenter::Present(const uint32_t* pixels, int width, int height, int pitch) {
    Impl& m = *m_impl;
    if (!m.window || width != m.width || height != m.height || !pixels || pitch < width) return false;
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSizeInPixels(m.window, &ww, &wh);
    bool direct = m.forced == Path::Direct || (m.forced == Path::Auto && ww == width && wh == height);
    // Someone else's renderer owns the window's picture.
    if ((m.renderer && !m.ownsRenderer) || (m.directRefused && m.forced != Path::Direct)) direct = false;
    if (direct) {
        m.CloseRenderer();
        if (m.PresentDirect(pixels, pitch)) {
            m.last = Path::Direct;
            return true;
        }
        if (m.forced == Path::Direct) return false;
    }
    if (!m.texture && !m.OpenRenderer()) return false;
    if (SDL_UpdateTexture(m.texture, nullptr, pixels, pitch * 4) != 0) {
        m.WarnOnce("cannot update the frame texture");
        return false;
    }
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    SDL_RenderCopy(m.renderer, m.texture, nullptr, nullptr);
    SDL_RenderPresent(m.renderer);
    m.last = Path::Scaled;
    return true;
}

void SdlPresenter::Close() {
    Impl& m = *m_impl;
    m.CloseRenderer();
    m = Impl{};
}

void SdlPresenter::ForcePath(Path path) {
    m_impl->forced = path;
}

SdlPresenter::Path SdlPresenter::LastPath() const {
    return m_impl->last;
}

bool SdlPresenter::SurfaceHasRenderer() const {
    const Impl& m = *m_impl;
    // SDL's texture behind the surface is drawn by a renderer it attaches to the window.
    return m.window && !m.renderer && SDL_GetRenderer(m.window) != nullptr;
}

int SdlPresenter::RenderersMade() const {
    return m_impl->renderersMade;
}

bool SdlPresenter::ReadShown(std::vector<uint32_t>& pixels, int& width, int& height) {
    Impl& m = *m_impl;
    if (!m.window) return false;
    if (m.renderer) {
        if (SDL_GetRendererOutputSize(m.renderer, &width, &height) != 0 || width <= 0 || height <= 0)
            return false;
        // The whole output, bars included: no viewport or logical size while reading.
        int lw = 0;
        int lh = 0;
        SDL_RenderGetLogicalSize(m.renderer, &lw, &lh);
        SDL_RenderSetLogicalSize(m.renderer, 0, 0);
        SDL_RenderSetViewport(m.renderer, nullptr);
        pixels.assign(static_cast<size_t>(width) * height, 0);
        const bool ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                             width * 4) == 0;
        SDL_RenderSetLogicalSize(m.renderer, lw, lh);
        if (!ok) return false;
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(m.window);
        if (!surface) return false;
        width = surface->w;
        height = surface->h;
        pixels.assign(static_cast<size_t>(width) * height, 0);
        if (SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
            return false;
    }
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    return true;
}
