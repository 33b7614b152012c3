// Shows the device's back buffer in lumen's SDL window. When the window shows the frame 1:1 the
// frame goes straight into the window's own surface (a copy and a put, no GPU round trip and no
// driver threads: the library starts SDL's video so that window surfaces are the system's own
// frame buffer, sdl_video.h); any other window size (full screen, a resized window) goes through
// an SDL2 renderer (accelerated, else software; never vsync), nearest scaling, letterboxed, kept
// from frame to frame. The path is chosen again for every frame, so a window that changes size
// changes path.
#pragma once

#include "d3d8/presenter.h"

#include <cstdint>
#include <memory>
#include <vector>

class SdlPresenter : public d3d8::Presenter {
public:
    SdlPresenter();
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // The window is the one lumen made (win32::WindowTarget gives its SDL window).
    bool Open(HWND window, int width, int height, bool windowed) override;
    bool Present(const uint32_t* pixels, int width, int height, int pitch) override;
    void Close() override;

    // Makes every later device present through an SDL presenter.
    static void Install();

    // For tests: which way frames go (Auto chooses by the window's size), the way the last frame
    // went, and what the window shows now (0xFFRRGGBB rows of the window's size in pixels).
    enum class Path { Auto, Direct, Scaled };
    void ForcePath(Path path);
    Path LastPath() const;
    bool ReadShown(std::vector<uint32_t>& pixels, int& width, int& height);
    // Whether SDL shows the window's surface through a renderer of its own (a GL texture, so the
    // direct path wakes the GL driver after all); and how many renderers the scaled path made
    // since Open.
    bool SurfaceHasRenderer() const;
    int RenderersMade() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
