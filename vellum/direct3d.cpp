/*
 * The engine owns the IDirect3D8 object and its one device; Init creates both, picks a display
 * mode for full screen, checks the texture format against the back-buffer format, and leaves a
 * scene open. ChooseDisplayMode relies on the size Init stores before it. Surfaces come out as
 * Vellum objects, and the destructor releases the device and unhooks the engine from the library.
 */
#include "direct3d.h"

#include "library_state.h"
#include "vellum.h"

#include <algorithm>
#include <climits>
#include <vector>

Direct3D::Direct3D() = default;

Direct3D::~Direct3D() {
    ReleaseDevice();
    // A second engine made since then stays the library's.
    if (Library().engine == this) Library().engine = nullptr;
}

// The device goes before the IDirect3D8 object that made it; both pointers are cleared, so a
// repeated call does nothing.
void Direct3D::ReleaseDevice() {
    if (m_device) m_device->Release();
    m_device = nullptr;
    if (m_d3d) m_d3d->Release();
    m_d3d = nullptr;
}

void Direct3D::Release() {
    delete this;
}

bool Direct3D::Init(int width, int height, int bpp, bool windowed, HWND window) {
    ReleaseDevice(); // a second Init starts over
    m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!m_d3d) return false;
    D3DDISPLAYMODE desktop;
    if (FAILED(m_d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
        m_d3d->Release();
        m_d3d = nullptr;
        return false;
    }
    m_width = width;
    m_height = height;
    m_window = window;
    // 32 bpp uses textures with 8-bit alpha; any other bpp uses 16-bit textures with 1-bit alpha.
    m_textureFormat = bpp == 32 ? D3DFMT_A8R8G8B8 : D3DFMT_A1R5G5B5;

    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = static_cast<UINT>(width);
    p.BackBufferHeight = static_cast<UINT>(height);
    p.BackBufferCount = 0;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.hDeviceWindow = window;
    p.EnableAutoDepthStencil = FALSE;
    p.Flags = 0;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    if (windowed) {
        p.Windowed = TRUE;
        // Windowed, the back buffer takes the desktop's format.
        p.BackBufferFormat = desktop.Format;
        p.FullScreen_RefreshRateInHz = 0;
    } else {
        SCREEN_MODE mode;
        // Full screen needs a listed mode of the engine's size; m_width and m_height are set above
        // for this.
        if (!ChooseDisplayMode(bpp, mode)) return false;
        p.Windowed = FALSE;
        p.BackBufferFormat = mode.format;
        p.FullScreen_RefreshRateInHz = mode.refreshRate;
    }
    if (!CheckTextureFormat(p.BackBufferFormat)) return false;
    m_presentParams = p;
    if (FAILED(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &m_presentParams, &m_device)))
        return false;
    if (FAILED(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)) ||
        FAILED(m_device->SetRenderState(D3DRS_LIGHTING, FALSE)) ||
        FAILED(m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE)))
        return false;
    // From here on a scene is always open, except inside Flip and while the target changes.
    return SUCCEEDED(m_device->BeginScene());
}

// Keeps only modes of exactly the engine's size at 72 Hz or less, splits them by depth, and falls
// back to the other depth when the wanted one has none. Example: bpp 16 with only 32-bit modes at
// 60 and 72 Hz gives the 72 Hz one.
bool Direct3D::ChooseDisplayMode(int bpp, SCREEN_MODE& mode) {
    LIST<SCREEN_MODE> modes16;
    LIST<SCREEN_MODE> modes32;
    const UINT count = m_d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE m;
        // An enumeration failure ends the scan; modes found so far still count.
        if (FAILED(m_d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &m))) break;
        if (m.Width != static_cast<UINT>(m_width) || m.Height != static_cast<UINT>(m_height) ||
            m.RefreshRate > 72)
            continue;
        const SCREEN_MODE s = {m.Width, m.Height, m.RefreshRate, m.Format};
        if (m.Format == D3DFMT_R5G6B5 || m.Format == D3DFMT_X1R5G5B5) {
            modes16.AddTail(s);
        } else if (m.Format == D3DFMT_R8G8B8 || m.Format == D3DFMT_X8R8G8B8) {
            modes32.AddTail(s);
        }
    }
    const LIST<SCREEN_MODE>* chosen;
    if (bpp == 32) {
        chosen = !modes32.IsEmpty() ? &modes32 : &modes16;
    } else {
        chosen = !modes16.IsEmpty() ? &modes16 : &modes32;
    }
    if (chosen->IsEmpty()) return false;
    // Highest refresh rate first; equal rates keep their enumeration order.
    std::vector<SCREEN_MODE> sorted;
    for (POSITION pos = chosen->GetHeadPosition(); pos;) sorted.push_back(chosen->GetNext(pos));
    std::stable_sort(sorted.begin(), sorted.end(), [](const SCREEN_MODE& a, const SCREEN_MODE& b) {
        return a.refreshRate > b.refreshRate;
    });
    mode = sorted.front();
    return true;
}

bool Direct3D::CheckTextureFormat(D3DFORMAT backBufferFormat) {
    return SUCCEEDED(m_d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, backBufferFormat, 0,
                                              D3DRTYPE_TEXTURE, m_textureFormat));
}

bool Direct3D::CreateSurface(ISURFACE** out) {
    if (!out || !m_d3d) return false;
    *out = new Vellum;
    return true;
}

bool Direct3D::GetVideoMemory(DWORD out[2]) {
    if (!out) return false;
    IDirectDraw* dd = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &dd, nullptr))) return false;
    DDCAPS caps{};
    caps.dwSize = 380;
    const bool ok = SUCCEEDED(dd->GetCaps(&caps, nullptr));
    // On failure out is left untouched.
    if (ok) {
        out[0] = caps.dwVidMemTotal;
        out[1] = caps.dwVidMemFree;
    }
    dd->Release();
    return ok;
}

int Direct3D::GetSurfaceMemory() {
    const int64_t bytes = Library().surfaceBytes;
    // The library's byte count is clamped into 0..INT_MAX for the int result.
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(bytes, 0), INT_MAX));
}
