// COLORREF (0x00BBGGRR) and the back-end's 0x00RRGGBB differ by their low and third bytes.
#pragma once

#include "win32/windows_types.h"

inline DWORD SwapColour(DWORD c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
