// Types, constants and records of the software Direct3D 8 device.
// Only what the back-end calls; numeric values are our own.
#pragma once

#include "win32/windows_types.h"

#include <cstdint>

using HRESULT = int32_t;
using ULONG = uint32_t;
using INT = int32_t;
using D3DCOLOR = DWORD;

// D3D_OK is the only success value defined here; every error constant below is negative, which is
// what FAILED tests.
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_INVALIDCALL = -0x7789F001;
constexpr HRESULT D3DERR_NOTAVAILABLE = -0x7789F002;
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = -0x7789F003;
constexpr HRESULT D3DERR_DEVICELOST = -0x7789F004;
constexpr HRESULT D3DERR_DEVICENOTRESET = -0x7789F005;
constexpr HRESULT D3DXERR_INVALIDDATA = -0x7789F006;
constexpr HRESULT E_OUTOFMEMORY = -0x7789F007;
constexpr HRESULT E_FAIL = -0x7789F008;

// Success is any non-negative value, not just D3D_OK.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

constexpr UINT D3D_SDK_VERSION = 220;
constexpr UINT D3DADAPTER_DEFAULT = 0;

// The texture helpers in d3dx8.h make A8R8G8B8 only, and take D3DFMT_UNKNOWN as that format.
enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 1,
    D3DFMT_A8R8G8B8 = 2,
    D3DFMT_X8R8G8B8 = 3,
    D3DFMT_R5G6B5 = 4,
    D3DFMT_X1R5G5B5 = 5,
    D3DFMT_A1R5G5B5 = 6,
};

// D3DX texture creation answers D3DERR_OUTOFVIDEOMEMORY when the texture cannot get the video
// memory it needs.
enum D3DPOOL : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum D3DRESOURCETYPE : uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
};

enum D3DDEVTYPE : uint32_t {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
};

// No multisampling is the only kind defined.
enum D3DMULTISAMPLE_TYPE : uint32_t {
    D3DMULTISAMPLE_NONE = 0,
};

enum D3DSWAPEFFECT : uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

enum D3DBACKBUFFER_TYPE : uint32_t {
    D3DBACKBUFFER_TYPE_MONO = 0,
};

enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_CULLMODE = 22,
    D3DRS_LIGHTING = 137,
};

constexpr DWORD D3DCULL_NONE = 1;
constexpr DWORD D3DZB_FALSE = 0;
constexpr DWORD D3DZB_TRUE = 1;

constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;

// One full-screen mode; d3d8test::SetAdapterModes replaces the adapter's list of these.
struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

// What CreateDevice is given; d3d8test::LastPresentParameters hands back the last one it was asked
// for.
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;
};

// Describes a surface or texture level; Type tells D3DRTYPE_SURFACE from D3DRTYPE_TEXTURE.
struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    UINT Width;
    UINT Height;
};

struct D3DLOCKED_RECT {
    INT Pitch; // bytes from one row to the next
    void* pBits;
};

struct D3DVIEWPORT8 {
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};

struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

// Bytes per pixel of the formats the device can hold; every one of them is 32-bit.
constexpr UINT D3DBytesPerPixel = 4;
