// The Direct3D object: one adapter with a fixed list of full-screen modes, and device creation.
#pragma once

#include "d3d8/d3d8_types.h"
#include "d3d8/direct3d_device8.h"

class IDirect3D8 {
public:
    IDirect3D8() = default;
    IDirect3D8(const IDirect3D8&) = delete;
    IDirect3D8& operator=(const IDirect3D8&) = delete;

    ULONG AddRef();
    ULONG Release();
    UINT GetAdapterCount() const { return 1; }
    // The desktop: 1024x768 X8R8G8B8 at 60 Hz.
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
    UINT GetAdapterModeCount(UINT adapter);
    HRESULT EnumAdapterModes(UINT adapter, UINT index, D3DDISPLAYMODE* mode);
    // Textures may be A8R8G8B8 or A1R5G5B5; nothing else is available.
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resource, D3DFORMAT format);
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** out);

private:
    ~IDirect3D8() = default;
    ULONG m_refs = 1;
};

// Null unless the version is the one this device implements.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
