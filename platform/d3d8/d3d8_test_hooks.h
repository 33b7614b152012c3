// Test hooks of the software device: the only way a device is ever lost or runs out of memory.
#pragma once

#include "d3d8/d3d8_types.h"

#include <cstdint>

namespace d3d8test {

// While set, Present and TestCooperativeLevel answer D3DERR_DEVICELOST.
void SetDeviceLost(bool lost);
// A lost device becomes ready for Reset: TestCooperativeLevel answers D3DERR_DEVICENOTRESET.
void SetReadyForReset();
// Size of the video memory that default-pool textures may take.
void SetBudget(uint64_t bytes);
// Replaces the adapter's list of full-screen modes; null or 0 restores the fixed list.
void SetAdapterModes(const D3DDISPLAYMODE* modes, unsigned count);
// What the last CreateDevice was asked for, and the last format CheckDeviceFormat tested.
D3DPRESENT_PARAMETERS LastPresentParameters();
D3DFORMAT LastCheckedFormat();
// Every hook back to its default: not lost, budget from the environment, fixed modes.
void ResetHooks();

} // namespace d3d8test
