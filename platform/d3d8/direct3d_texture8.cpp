/*
 * Implements surfaces as width * height arrays of 32-bit pixels, and single-level textures that
 * each own one such surface. A surface forwards its reference counting to its texture, or for the
 * back buffer to its device. Each texture holds a device reference and reports its creation and
 * destruction to the device. Default-pool textures are charged to the shared budget when created
 * and credited back when destroyed. Writes mark a surface touched, so its opacity is recomputed
 * lazily.
 */
#include "d3d8/direct3d_texture8.h"

#include "d3d8/device_state.h"
#include "d3d8/direct3d_device8.h"

#include <new>

namespace {
constexpr UINT kMaxTextureSide = 8192;
} // namespace

IDirect3DSurface8::IDirect3DSurface8(IDirect3DTexture8* texture, IDirect3DDevice8* device, int width,
                                     int height, D3DFORMAT format, D3DPOOL pool,
                                     std::vector<uint32_t>* pixels)
    : m_texture(texture), m_device(device), m_width(0), m_height(0), m_format(format), m_pool(pool) {
    if (!pixels) {
        Resize(width, height);
        return;
    }
    m_width = width;
    m_height = height;
    // The swap takes the caller's pixels without copying; the caller's vector gets the surface's
    // previous, empty buffer.
    m_bits.swap(*pixels);
    Touch();
}

void IDirect3DSurface8::Resize(int width, int height) {
    m_width = width;
    m_height = height;
    // New pixels are black with alpha 0.
    m_bits.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    Touch();
}

ULONG IDirect3DSurface8::AddRef() {
    // A back buffer has no texture, so its count is the device's.
    return m_texture ? m_texture->AddRef() : m_device->AddRef();
}

ULONG IDirect3DSurface8::Release() {
    return m_texture ? m_texture->Release() : m_device->Release();
}

HRESULT IDirect3DSurface8::GetDesc(D3DSURFACE_DESC* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = m_format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = 0;
    desc->Pool = m_pool;
    desc->Size = static_cast<UINT>(m_bits.size() * D3DBytesPerPixel);
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = static_cast<UINT>(m_width);
    desc->Height = static_cast<UINT>(m_height);
    return D3D_OK;
}

HRESULT IDirect3DSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (!locked || m_locked) return D3DERR_INVALIDCALL;
    // Video memory is not the processor's: only the system-memory copy and the back buffer lock.
    if (m_texture && m_pool == D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    RECT whole = {0, 0, m_width, m_height};
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > m_width || rect->bottom > m_height ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        whole = *rect;
    }
    // Pitch is in bytes and spans a full row of the surface, while pBits points at the rectangle's
    // top-left pixel. Only one lock is held at a time.
    locked->Pitch = static_cast<INT>(m_width * D3DBytesPerPixel);
    locked->pBits = m_bits.data() + static_cast<size_t>(whole.top) * m_width + whole.left;
    m_locked = true;
    return D3D_OK;
}

HRESULT IDirect3DSurface8::UnlockRect() {
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    Touch(); // the holder of the lock may have written anything
    return D3D_OK;
}

bool IDirect3DSurface8::IsOpaque() const {
    if (m_format == D3DFMT_X8R8G8B8) return true;
    // The alpha of every pixel is ANDed together: 0xFF112233 and 0x80FFFFFF leave 0x80, so the
    // surface is translucent. An empty surface counts as opaque, and the answer is cached until
    // the next Touch.
    if (m_opacity == Opacity::Unknown) {
        uint32_t all = 0xFF000000u;
        for (uint32_t p : m_bits) all &= p;
        m_opacity = (all & 0xFF000000u) == 0xFF000000u ? Opacity::Opaque : Opacity::Translucent;
    }
    return m_opacity == Opacity::Opaque;
}

IDirect3DTexture8::IDirect3DTexture8(IDirect3DDevice8* device, int width, int height, D3DFORMAT format,
                                     D3DPOOL pool, std::vector<uint32_t>* pixels)
    : m_level(this, device, width, height, format, pool, pixels) {
    device->AddRef();
    device->OnTextureCreated(this);
}

IDirect3DTexture8::~IDirect3DTexture8() {
    IDirect3DDevice8* device = m_level.m_device;
    if (m_level.m_pool == D3DPOOL_DEFAULT) {
        auto& state = d3d8::detail::State();
        uint64_t bytes = m_level.m_bits.size() * D3DBytesPerPixel;
        // Returning the bytes never takes used below zero.
        state.used = state.used >= bytes ? state.used - bytes : 0;
    }
    // The device is told before it is released, because this Release may be the last one and
    // delete it.
    device->OnTextureDestroyed(this);
    device->Release();
}

ULONG IDirect3DTexture8::AddRef() {
    return ++m_refs;
}

ULONG IDirect3DTexture8::Release() {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirect3DTexture8::GetSurfaceLevel(UINT level, IDirect3DSurface8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (level != 0) return D3DERR_INVALIDCALL;
    AddRef();
    *out = &m_level;
    return D3D_OK;
}

HRESULT IDirect3DTexture8::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
    if (level != 0) return D3DERR_INVALIDCALL;
    return m_level.GetDesc(desc);
}

HRESULT IDirect3DTexture8::Create(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture8** out, std::vector<uint32_t>* pixels) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!device || width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide)
        return D3DERR_INVALIDCALL;
    // Checked in size_t before anything is allocated; a 4 x 4 texture needs exactly 16 pixels.
    if (pixels && pixels->size() != static_cast<size_t>(width) * height) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    uint64_t bytes = static_cast<uint64_t>(width) * height * D3DBytesPerPixel;
    auto& state = d3d8::detail::State();
    // Written as a subtraction so used + bytes cannot overflow. With a 256 MiB budget and 200 MiB
    // used, a 64 MiB texture is refused because only 56 MiB remain.
    if (pool == D3DPOOL_DEFAULT && (state.used > state.budget || bytes > state.budget - state.used))
        return D3DERR_OUTOFVIDEOMEMORY;
    IDirect3DTexture8* texture = nullptr;
    try {
        texture = new IDirect3DTexture8(device, static_cast<int>(width), static_cast<int>(height), format,
                                        pool, pixels);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The charge comes only after construction succeeds, matching the credit in the destructor.
    if (pool == D3DPOOL_DEFAULT) state.used += bytes;
    *out = texture;
    return D3D_OK;
}
