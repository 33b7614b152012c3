// Process-wide state of the software device: the video-memory budget and the loss flags.
#pragma once

#include "d3d8/d3d8_types.h"

#include <cstdint>
#include <vector>

namespace d3d8::detail {

struct DeviceState {
    uint64_t budget = 0;
    uint64_t used = 0;
    bool lost = false;
    bool readyForReset = false;
    std::vector<D3DDISPLAYMODE> modes;
    D3DPRESENT_PARAMETERS lastParameters{};
    D3DFORMAT lastChecked = D3DFMT_UNKNOWN;
};

DeviceState& State();
// HOVERFARE_VIDEO_BUDGET_MB, else 256 MiB.
uint64_t BudgetFromEnvironment();
// The fixed full-screen modes: 640x480, 800x600, 1024x768 in X8R8G8B8 and R5G6B5 at 60 Hz.
std::vector<D3DDISPLAYMODE> FixedModes();
// One warning line on stderr, in the project's form.
void Warn(const char* text);

} // namespace d3d8::detail
