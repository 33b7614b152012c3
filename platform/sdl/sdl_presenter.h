// Shows the device's back buffer in lumen's SDL window: an SDL2 renderer (accelerated, else
// software; never vsync), one streaming texture, nearest scaling, letterboxed to the window.
#pragma once

#include "d3d8/presenter.h"

#include <memory>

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

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
