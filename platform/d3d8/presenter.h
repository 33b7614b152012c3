// Where finished frames go. The device presents through the one presenter installed at
// start-up: the program installs the SDL one, the headless tests the null one.
#pragma once

#include "win32/windows_types.h"

#include <cstdint>
#include <memory>

namespace d3d8 {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Prepares to show frames of this size in the window (which may be null for headless
    // presenters). False: the device cannot be created.
    virtual bool Open(HWND window, int width, int height, bool windowed) = 0;
    // Shows one frame: rows of 0xAARRGGBB pixels, pitch in pixels; alpha is ignored.
    virtual bool Present(const uint32_t* pixels, int width, int height, int pitch) = 0;
    virtual void Close() = 0;
};

using PresenterFactory = std::unique_ptr<Presenter> (*)();

// Installs the factory every later device uses (null: devices present nothing).
void SetPresenterFactory(PresenterFactory factory);
// A new presenter from the installed factory, or null when none is installed.
std::unique_ptr<Presenter> MakePresenter();

} // namespace d3d8
