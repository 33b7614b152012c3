/*
 * Implements the software device around one back buffer that it owns and a render target. That
 * target is either the back buffer or level 0 of a texture. Textures report their creation and
 * destruction here, so the device counts live default-pool textures and falls back to the back
 * buffer when its target goes away. Loss is read from the shared state: Present and
 * TestCooperativeLevel report it, and Reset clears it once the state is ready and no default-pool
 * texture is alive. Drawing calls write straight into the target's pixel array and then mark it
 * touched.
 */
#include "d3d8/direct3d_device8.h"

#include "d3d8/device_state.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr UINT kMaxBackBufferSide = 8192;

// Accepts only what the device can show: each side from 1 to 8192, X8R8G8B8, at most one back
// buffer and no multisampling.
bool ValidParameters(const D3DPRESENT_PARAMETERS& p) {
    return p.BackBufferWidth > 0 && p.BackBufferHeight > 0 && p.BackBufferWidth <= kMaxBackBufferSide &&
           p.BackBufferHeight <= kMaxBackBufferSide && p.BackBufferFormat == D3DFMT_X8R8G8B8 &&
           p.BackBufferCount <= 1 && p.MultiSampleType == D3DMULTISAMPLE_NONE;
}

// A rectangle clipped to another; false when nothing is left.
bool Clip(RECT& r, const RECT& to) {
    // Intersects in place: {-10, 5, 100, 50} clipped to {0, 0, 64, 48} becomes {0, 5, 64, 48}.
    r.left = std::max(r.left, to.left);
    r.top = std::max(r.top, to.top);
    r.right = std::min(r.right, to.right);
    r.bottom = std::min(r.bottom, to.bottom);
    return r.left < r.right && r.top < r.bottom;
}

} // namespace

// The back buffer has no texture, so its reference count is the device's own.
IDirect3DDevice8::IDirect3DDevice8(const D3DPRESENT_PARAMETERS& parameters)
    : m_parameters(parameters),
      m_backBuffer(nullptr, this, static_cast<int>(parameters.BackBufferWidth),
                   static_cast<int>(parameters.BackBufferHeight), D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT),
      m_target(&m_backBuffer) {
    TargetWholeBackBuffer();
}

IDirect3DDevice8::~IDirect3DDevice8() {
    if (m_presenter) m_presenter->Close();
}

HRESULT IDirect3DDevice8::Create(const D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!ValidParameters(parameters)) return D3DERR_INVALIDCALL;
    IDirect3DDevice8* device = nullptr;
    try {
        // Allocating the back buffer's pixels may throw; in that case no device was made and *out
        // stays null.
        device = new IDirect3DDevice8(parameters);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // A null presenter is accepted. The device then shows nothing, and Present reports only loss.
    device->m_presenter = d3d8::MakePresenter();
    if (device->m_presenter &&
        !device->m_presenter->Open(parameters.hDeviceWindow, static_cast<int>(parameters.BackBufferWidth),
                                   static_cast<int>(parameters.BackBufferHeight), parameters.Windowed != 0)) {
        // The presenter is dropped before Release so the destructor does not close one that never
        // opened. Release then takes the count from 1 to 0 and deletes the device.
        device->m_presenter.reset();
        device->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *out = device;
    return D3D_OK;
}

ULONG IDirect3DDevice8::AddRef() {
    return ++m_refs;
}

ULONG IDirect3DDevice8::Release() {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

void IDirect3DDevice8::TargetWholeBackBuffer() {
    m_target = &m_backBuffer;
    m_viewport = {
        0,    0,   static_cast<DWORD>(m_backBuffer.Width()), static_cast<DWORD>(m_backBuffer.Height()),
        0.0f, 1.0f};
}

void IDirect3DDevice8::OnTextureCreated(IDirect3DTexture8* texture) {
    if (texture->Pool() == D3DPOOL_DEFAULT) ++m_liveDefaultTextures;
}

void IDirect3DDevice8::OnTextureDestroyed(IDirect3DTexture8* texture) {
    if (texture->Pool() == D3DPOOL_DEFAULT) --m_liveDefaultTextures;
    // A target that disappears leaves the device drawing into the back buffer, never into freed memory.
    if (m_target == texture->Level0()) TargetWholeBackBuffer();
}

HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // Only these three states are accepted; any other is refused.
    switch (state) {
    case D3DRS_ZENABLE:
    case D3DRS_CULLMODE:
    case D3DRS_LIGHTING:
        return D3D_OK;
    }
    return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice8::BeginScene() {
    // Nesting is refused, as is EndScene without BeginScene. Reset ends any open scene.
    if (m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::EndScene() {
    if (!m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::Present(const RECT* source, const RECT* destination, HWND window,
                                  const void* dirty) {
    // Arguments are checked before loss, so a wrong call is refused even while lost. The back
    // buffer is not cleared afterwards.
    if (source || destination || window || dirty) return D3DERR_INVALIDCALL;
    if (d3d8::detail::State().lost) return D3DERR_DEVICELOST;
    if (m_presenter && !m_presenter->Present(m_backBuffer.Bits(), m_backBuffer.Width(), m_backBuffer.Height(),
                                             m_backBuffer.Pitch()))
        return E_FAIL;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::TestCooperativeLevel() {
    const auto& state = d3d8::detail::State();
    if (!state.lost) return D3D_OK;
    // Lost and not ready gives D3DERR_DEVICELOST; lost and ready gives D3DERR_DEVICENOTRESET, the
    // state in which Reset ends a loss.
    return state.readyForReset ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST;
}

HRESULT IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* parameters) {
    // These refusals change nothing: bad arguments, a loss not yet ready, then any default-pool
    // texture still alive.
    if (!parameters || !ValidParameters(*parameters)) return D3DERR_INVALIDCALL;
    auto& state = d3d8::detail::State();
    if (state.lost && !state.readyForReset) return D3DERR_DEVICELOST;
    if (m_liveDefaultTextures > 0) return D3DERR_INVALIDCALL;
    // Only a size change reallocates. The same size keeps the back buffer's pixels, and a new size
    // starts it black.
    const bool resized = parameters->BackBufferWidth != m_parameters.BackBufferWidth ||
                         parameters->BackBufferHeight != m_parameters.BackBufferHeight;
    m_parameters = *parameters;
    if (resized) {
        try {
            m_backBuffer.Resize(static_cast<int>(parameters->BackBufferWidth),
                                static_cast<int>(parameters->BackBufferHeight));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // The presenter is reopened at the new size; if that fails it is dropped and the device
        // goes on without showing anything.
        if (m_presenter) {
            m_presenter->Close();
            if (!m_presenter->Open(parameters->hDeviceWindow, m_backBuffer.Width(), m_backBuffer.Height(),
                                   parameters->Windowed != 0))
                m_presenter.reset();
        }
    }
    // The target returns to the whole back buffer, any open scene ends and both loss flags clear.
    TargetWholeBackBuffer();
    m_inScene = false;
    state.lost = false;
    state.readyForReset = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
    // The surface's count is the device's, so the caller's later Release on the surface gives this
    // reference back.
    AddRef();
    *out = &m_backBuffer;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count,
                                    IDirect3DSurface8* destination, const POINT* points) {
    // The same surface is refused, so source and destination rows never overlap in the copy.
    if (!source || !destination || source == destination) return D3DERR_INVALIDCALL;
    if (source->IsLocked() || destination->IsLocked()) return D3DERR_INVALIDCALL;
    // The only format change allowed is X8R8G8B8 into A8R8G8B8, which sets alpha to 255.
    const bool convert = source->Format() == D3DFMT_X8R8G8B8 && destination->Format() == D3DFMT_A8R8G8B8;
    if (source->Format() != destination->Format() && !convert) return D3DERR_INVALIDCALL;
    const RECT whole = {0, 0, source->Width(), source->Height()};
    // No rectangles means one rectangle covering the whole source, whatever count was passed.
    if (!rects) {
        rects = &whole;
        count = 1;
    }
    // Check everything first, so that a refused call changes nothing.
    for (UINT i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        // Without points a rectangle lands at its own position: {2, 3, 10, 7} copies 8 pixels from
        // each of rows 3 to 6 into the same place.
        POINT p = points ? points[i] : POINT{r.left, r.top};
        if (r.left < 0 || r.top < 0 || r.right > source->Width() || r.bottom > source->Height() ||
            r.left >= r.right || r.top >= r.bottom)
            return D3DERR_INVALIDCALL;
        // The whole rectangle must fit at p; nothing is clipped.
        if (p.x < 0 || p.y < 0 || static_cast<long>(p.x) + (r.right - r.left) > destination->Width() ||
            static_cast<long>(p.y) + (r.bottom - r.top) > destination->Height())
            return D3DERR_INVALIDCALL;
    }
    for (UINT i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        POINT p = points ? points[i] : POINT{r.left, r.top};
        const int w = r.right - r.left;
        for (int y = r.top; y < r.bottom; ++y) {
            // Pitch is in pixels, so row y starts y * Pitch elements after Bits().
            const uint32_t* s = source->Bits() + static_cast<size_t>(y) * source->Pitch() + r.left;
            uint32_t* d =
                destination->Bits() + static_cast<size_t>(p.y + (y - r.top)) * destination->Pitch() + p.x;
            if (convert) {
                for (int x = 0; x < w; ++x) d[x] = s[x] | 0xFF000000u;
            } else {
                std::memcpy(d, s, static_cast<size_t>(w) * sizeof(uint32_t));
            }
        }
    }
    // Marks the destination changed, so its opacity is computed again.
    destination->Touch();
    return D3D_OK;
}

HRESULT IDirect3DDevice8::UpdateTexture(IDirect3DTexture8* source, IDirect3DTexture8* destination) {
    if (!source || !destination || source == destination) return D3DERR_INVALIDCALL;
    IDirect3DSurface8* s = source->Level0();
    IDirect3DSurface8* d = destination->Level0();
    // Only system memory into the default pool. Sizes and formats must be equal because the whole
    // level is copied at once.
    if (s->Pool() != D3DPOOL_SYSTEMMEM || d->Pool() != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    if (s->Width() != d->Width() || s->Height() != d->Height() || s->Format() != d->Format())
        return D3DERR_INVALIDCALL;
    if (s->IsLocked()) return D3DERR_INVALIDCALL;
    // Pitch equals width, so a level is one contiguous run of width * height pixels.
    std::memcpy(d->Bits(), s->Bits(), static_cast<size_t>(s->Width()) * s->Height() * sizeof(uint32_t));
    d->Touch();
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
    if (depth) return D3DERR_INVALIDCALL;
    if (!target) return D3DERR_INVALIDCALL;
    // Any target other than the back buffer must be a level of a texture on this device, in
    // A8R8G8B8.
    if (target != &m_backBuffer) {
        IDirect3DTexture8* texture = target->Container();
        if (!texture || target->Device() != this || target->Format() != D3DFMT_A8R8G8B8)
            return D3DERR_INVALIDCALL;
    }
    m_target = target;
    // The viewport resets to the whole new target, for example 0, 0, 256, 128 for a 256 x 128
    // texture.
    m_viewport = {0,    0,   static_cast<DWORD>(target->Width()), static_cast<DWORD>(target->Height()),
                  0.0f, 1.0f};
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    // The reference goes to the target's owner, the texture or this device.
    m_target->AddRef();
    *out = m_target;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetViewport(D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetViewport(const D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    // The sums are taken in 64 bits so a large X plus Width cannot wrap past the check: X
    // 0xFFFFFFFF with Width 2 gives 4294967297, not 1.
    const uint64_t right = static_cast<uint64_t>(viewport->X) + viewport->Width;
    const uint64_t bottom = static_cast<uint64_t>(viewport->Y) + viewport->Height;
    if (right > static_cast<uint64_t>(m_target->Width()) ||
        bottom > static_cast<uint64_t>(m_target->Height()))
        return D3DERR_INVALIDCALL;
    m_viewport = *viewport;
    return D3D_OK;
}

RECT IDirect3DDevice8::ViewportRect() const {
    return RECT{static_cast<LONG>(m_viewport.X), static_cast<LONG>(m_viewport.Y),
                static_cast<LONG>(m_viewport.X + m_viewport.Width),
                static_cast<LONG>(m_viewport.Y + m_viewport.Height)};
}

HRESULT IDirect3DDevice8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                                DWORD stencil) {
    // Only a target clear is supported; a depth or stencil flag, alone or with the target flag, is
    // refused.
    if (flags != D3DCLEAR_TARGET) return D3DERR_INVALIDCALL;
    if (count > 0 && !rects) return D3DERR_INVALIDCALL;
    const RECT view = ViewportRect();
    // Each rectangle is clipped to the viewport, and one wholly outside it writes nothing.
    auto fill = [&](RECT r) {
        if (!Clip(r, view)) return;
        // One row filled, the others copied from it: a clear covers the screen every frame.
        uint32_t* first = m_target->Bits() + static_cast<size_t>(r.top) * m_target->Pitch() + r.left;
        const size_t bytes = static_cast<size_t>(r.right - r.left) * sizeof(uint32_t);
        std::fill(first, first + (r.right - r.left), colour);
        for (LONG y = r.top + 1; y < r.bottom; ++y)
            std::memcpy(first + static_cast<size_t>(y - r.top) * m_target->Pitch(), first, bytes);
    };
    if (count == 0) {
        fill(view);
    } else {
        for (DWORD i = 0; i < count; ++i) fill(RECT{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
    }
    m_target->Touch();
    return D3D_OK;
}
