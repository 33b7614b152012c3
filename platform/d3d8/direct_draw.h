// The one DirectDraw call the back-end makes: the size of the video memory.
#pragma once

#include "d3d8/d3d8_types.h"

constexpr HRESULT DDERR_INVALIDPARAMS = D3DERR_INVALIDCALL;

// The capability record; callers set dwSize to its size, 380 bytes.
struct DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
    DWORD dwReserved[90];
};
static_assert(sizeof(DDCAPS) == 380, "the capability record is 380 bytes");

class IDirectDraw {
public:
    IDirectDraw() = default;
    IDirectDraw(const IDirectDraw&) = delete;
    IDirectDraw& operator=(const IDirectDraw&) = delete;

    ULONG AddRef();
    ULONG Release();
    // dwVidMemTotal: the budget; dwVidMemFree: what default-pool textures leave of it.
    HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation);

private:
    ~IDirectDraw() = default;
    ULONG m_refs = 1;
};

// Only the primary display driver (null).
HRESULT DirectDrawCreate(const void* driver, IDirectDraw** out, void* outer);
