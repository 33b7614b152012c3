// A presenter for headless runs: shows nothing and keeps the last frame presented, which tests
// read, hash or save as PNG.
#pragma once

#include "d3d8/presenter.h"

#include <cstdint>
#include <string>
#include <vector>

class NullPresenter : public d3d8::Presenter {
public:
    bool Open(HWND window, int width, int height, bool windowed) override;
    bool Present(const uint32_t* pixels, int width, int height, int pitch) override;
    void Close() override;

    // Makes every later device present through a null presenter.
    static void Install();

    // The last frame any null presenter was given (alpha set to 255, as it would be shown).
    static bool HasFrame();
    static int FrameWidth();
    static int FrameHeight();
    static const std::vector<uint32_t>& LastFrame();
    // FNV-1a over the size and the pixels of the last frame; 0 when there is none.
    static uint64_t LastFrameHash();
    static bool SaveLastFrame(const std::string& pngPath);
    // Frames presented since the start or the last Forget.
    static int PresentCount();
    static void Forget();
};
