/*
 * Implements the Direct3D entry object for a single default adapter. Its current mode is fixed,
 * its mode list comes from the shared device state, and its format check accepts two texture
 * formats. Device creation checks the adapter and device type, then hands a copy of the parameters
 * to the device's own Create.
 */
#include "d3d8/direct3d8.h"

#include "d3d8/device_state.h"

#include <new>

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    // With nothrow new, an allocation failure also returns null.
    return new (std::nothrow) IDirect3D8;
}

ULONG IDirect3D8::AddRef() {
    return ++m_refs;
}

// The count starts at 1 from creation, and the object deletes itself when the last reference goes.
ULONG IDirect3D8::Release() {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    *mode = {1024, 768, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

UINT IDirect3D8::GetAdapterModeCount(UINT adapter) {
    if (adapter != D3DADAPTER_DEFAULT) return 0;
    return static_cast<UINT>(d3d8::detail::State().modes.size());
}

HRESULT IDirect3D8::EnumAdapterModes(UINT adapter, UINT index, D3DDISPLAYMODE* mode) {
    const auto& modes = d3d8::detail::State().modes;
    if (adapter != D3DADAPTER_DEFAULT || !mode || index >= modes.size()) return D3DERR_INVALIDCALL;
    *mode = modes[index];
    return D3D_OK;
}

HRESULT IDirect3D8::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                      D3DRESOURCETYPE resource, D3DFORMAT format) {
    // Recorded before any check, so a refused query still shows in LastCheckedFormat.
    d3d8::detail::State().lastChecked = format;
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    if (resource != D3DRTYPE_TEXTURE) return D3DERR_NOTAVAILABLE;
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5) return D3D_OK;
    return D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!parameters) return D3DERR_INVALIDCALL;
    // Stored before the adapter check, so even a refused creation shows in LastPresentParameters.
    d3d8::detail::State().lastParameters = *parameters;
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS p = *parameters;
    // The copy gets the focus window when no device window is given, and the caller's structure is
    // left unchanged.
    if (!p.hDeviceWindow) p.hDeviceWindow = focusWindow;
    return IDirect3DDevice8::Create(p, out);
}
