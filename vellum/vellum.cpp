/*
 * Each surface keeps its picture in a default-pool A8R8G8B8 texture and, once locked, a
 * system-memory shadow copy; Lock brings the shadow up to date and Unlock(true) uploads it, and
 * every pixel edit (masks, keys, uniform alpha, GDI drawing) goes through that pair. Surfaces
 * register in the library's list, whose members all drop their textures when Present reports a
 * lost device; Restore resets the device and re-takes the back buffer, and pictures keep their
 * key, mask and alpha flags so LoadImage and RestoreMask can apply them again. GetDC hands out a
 * GDI copy that ReleaseDC diffs back.
 */
#include "vellum.h"

#include "alpha_mask.h"
#include "direct3d.h"
#include "library_state.h"
#include "swap_colour.h"

#include "tessel/kv_log.h"
#include "tessel/kv_win_app.h"
#include "win32/gdi.h"
#include "win32/tick_clock.h"

#include <cstring>

// Registration lets Flip reach every surface when the device is lost.
Vellum::Vellum() {
    Library().surfaces.AddTail(this);
}

Vellum::~Vellum() {
    if (m_dc) {
        // The DC's original bitmap goes back in first, since GDI will not delete a bitmap still
        // selected into a DC.
        if (m_oldBitmap) SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // Deleted and cleared first, so ReleaseResources below does not reach through it.
    delete m_scratch;
    m_scratch = nullptr;
    DropPixelCache();
    ReleaseResources();
    LibraryState& lib = Library();
    if (lib.backBuffer == this) lib.backBuffer = nullptr;
    POSITION pos = lib.surfaces.Find(this);
    if (pos) lib.surfaces.RemoveAt(pos);
    if (lib.surfaces.IsEmpty()) lib.surfaces.RemoveAll(); // gives the node blocks back
}

void Vellum::Release() {
    delete this;
}

IDirect3DDevice8* Vellum::Device() {
    Direct3D* engine = Library().engine;
    return engine ? engine->Device() : nullptr;
}

bool Vellum::DeviceLost() const {
    IDirect3DDevice8* device = Device();
    return !device || device->TestCooperativeLevel() != D3D_OK;
}

// The library total and this surface's share move together, so ReleaseResources, which subtracts
// m_countedBytes, returns both to where they were before this surface's texture.
void Vellum::TrackMemory(int64_t bytes) {
    Library().surfaceBytes += bytes;
    m_countedBytes += bytes;
}

void Vellum::ReleaseResources() {
    if (m_scratch) m_scratch->ReleaseResources();
    LibraryState& lib = Library();
    // The device forgets a target it no longer has; so does the library, so that a new surface
    // at the same address is never taken for the current target.
    if (m_surface && lib.renderTarget == m_surface) lib.renderTarget = nullptr;
    TrackMemory(-m_countedBytes);
    if (m_shadowSurface) m_shadowSurface->Release();
    if (m_shadowTexture) m_shadowTexture->Release();
    if (m_surface) m_surface->Release();
    if (m_texture) m_texture->Release();
    if (m_sprite) m_sprite->Release();
    m_shadowSurface = nullptr;
    m_shadowTexture = nullptr;
    m_surface = nullptr;
    m_texture = nullptr;
    m_sprite = nullptr;
    m_desc = D3DSURFACE_DESC{};
    m_videoNewer = false;
    // Marked lost: EnsureTexture makes no texture until something clears the flag, such as Create,
    // LoadImage or Restore.
    m_lost = true;
}

// Back to an opaque picture without key or mask.
void Vellum::ClearPictureFlags() {
    m_colorKeyed = false;
    m_colorKey = 0;
    m_hasAlpha = false;
    m_alphaMaskFile.Empty();
    m_alpha = 255;
    m_uniformAlpha = false;
}

bool Vellum::Load(const char* picture, bool colorKey, bool) {
    return LoadImage(picture, colorKey);
}

bool Vellum::LoadWithMask(const char* picture, const char* mask, bool) {
    // The picture loads without a key, then the mask sets its alpha; a missing mask refuses the
    // call before anything is loaded.
    if (!mask || !LoadImage(picture, false)) return false;
    return LoadAlphaMask(mask);
}

bool Vellum::LoadImage(const char* picture, bool colorKey) {
    if (IsScreen() || !picture) return false;
    IDirect3DDevice8* device = Device();
    if (!device) return false;
    // A picture released with the device comes back with its key, mask and alpha; a new
    // picture on a live surface starts clean.
    const bool reload = m_texture == nullptr;
    DropPixelCache();
    ReleaseResources();
    if (!reload) ClearPictureFlags();
    // Textures made while the device is lost would keep it from being reset.
    if (device->TestCooperativeLevel() != D3D_OK) return false;

    KvFile file = KvWinApp::GetFile(picture, true, true);
    if (!file.IsValid()) return false; // the resolver has said why
    D3DXIMAGE_INFO info;
    // The picture's own size comes from the file info rather than the texture, whose size D3DX may
    // choose differently with D3DX_DEFAULT.
    if (FAILED(D3DXGetImageInfoFromFileInMemory(file.Data(), static_cast<UINT>(file.Size()), &info))) {
        KvLog(KV_WARN, "picture %s: %s", picture, d3d8::LastPictureError().c_str());
        return false;
    }
    IDirect3DTexture8* texture = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device, file.Data(), static_cast<UINT>(file.Size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
        D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    // Running out of video memory throws a C string instead of returning false; every other
    // failure logs and returns false.
    if (hr == D3DERR_OUTOFVIDEOMEMORY) throw "Out of video memory!";
    if (FAILED(hr)) {
        KvLog(KV_WARN, "picture %s: %s", picture, d3d8::LastPictureError().c_str());
        return false;
    }
    m_texture = texture;
    m_width = static_cast<int>(info.Width);
    m_height = static_cast<int>(info.Height);
    if (FAILED(m_texture->GetSurfaceLevel(0, &m_surface)) || FAILED(D3DXCreateSprite(device, &m_sprite)) ||
        FAILED(m_surface->GetDesc(&m_desc))) {
        // Nothing was counted yet, so releasing here drops the objects without changing the byte
        // totals.
        ReleaseResources();
        return false;
    }
    TrackMemory(m_desc.Size);
    m_lost = false;
    // A failed key leaves the picture loaded but reports false.
    if (colorKey && !ColorKeyFromTopLeft()) return false;
    return true;
}

void Vellum::EnsureTexture(bool renderTarget) {
    // Makes the texture on first use for a surface sized by Create; does nothing for the screen, a
    // lost surface, an empty size or an existing texture.
    if (IsScreen() || m_texture || m_lost || m_width <= 0 || m_height <= 0) return;
    IDirect3DDevice8* device = Device();
    if (!device || device->TestCooperativeLevel() != D3D_OK) return;
    // Every texture is A8R8G8B8, render targets included: the device draws into no other.
    if (FAILED(D3DXCreateTexture(device, static_cast<UINT>(m_width), static_cast<UINT>(m_height), 1, 0,
                                 D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &m_texture))) {
        KvWarnOnce("vellum-texture", "no texture of %dx%d could be made (video memory %d bytes in use)",
                   m_width, m_height, static_cast<int>(Library().surfaceBytes));
        m_texture = nullptr;
        return;
    }
    if (FAILED(m_texture->GetSurfaceLevel(0, &m_surface)) || FAILED(D3DXCreateSprite(device, &m_sprite)) ||
        FAILED(m_surface->GetDesc(&m_desc))) {
        ReleaseResources();
        m_lost = false; // still a surface of a size, waiting for its texture
        return;
    }
    TrackMemory(m_desc.Size);
    if (!renderTarget) {
        // A picture-to-be starts black in the surface alpha; a target starts transparent.
        Locked locked;
        if (Lock(locked)) {
            // Example: m_alpha 255 fills every pixel with 0xFF000000, opaque black.
            for (int y = 0; y < m_height; ++y)
                for (int x = 0; x < m_width; ++x) locked.At(x, y) = static_cast<uint32_t>(m_alpha) << 24;
            Unlock(true);
        }
    }
}

bool Vellum::Lock(Locked& locked) {
    if (IsScreen()) return false;
    EnsureTexture(false);
    IDirect3DDevice8* device = Device();
    if (!m_texture || !m_surface || !device) return false;
    // The shadow must be refreshed when the card drew into the texture or when the shadow is new.
    bool refresh = m_videoNewer;
    if (!m_shadowTexture) {
        if (FAILED(D3DXCreateTexture(device, static_cast<UINT>(m_width), static_cast<UINT>(m_height), 1, 0,
                                     D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &m_shadowTexture)))
            return false;
        if (FAILED(m_shadowTexture->GetSurfaceLevel(0, &m_shadowSurface))) {
            m_shadowTexture->Release();
            m_shadowTexture = nullptr;
            return false;
        }
        refresh = true;
    }
    // The card may have drawn into the texture since: the copy follows it before anyone edits it.
    if (refresh) {
        if (FAILED(device->CopyRects(m_surface, nullptr, 0, m_shadowSurface, nullptr))) return false;
        m_videoNewer = false;
    }
    D3DLOCKED_RECT rect;
    if (FAILED(m_shadowSurface->LockRect(&rect, nullptr, 0))) return false;
    locked.bits = static_cast<uint32_t*>(rect.pBits);
    // Pitch is in bytes; dividing by four counts it in 32-bit pixels.
    locked.pitch = rect.Pitch / 4;
    return true;
}

// Needs a successful Lock first. With upload, the whole shadow is copied to the texture and that
// result decides the return value.
bool Vellum::Unlock(bool upload) {
    HRESULT hr = m_shadowSurface->UnlockRect();
    if (upload) {
        IDirect3DDevice8* device = Device();
        hr = device ? device->UpdateTexture(m_shadowTexture, m_texture) : D3DERR_INVALIDCALL;
    }
    return SUCCEEDED(hr);
}

bool Vellum::FillPixelCache() {
    if (!m_pixels.empty()) return true;
    Locked locked;
    if (!Lock(locked)) return false;
    // The cache is packed at width pixels per row while the lock may have a longer pitch, so rows
    // are copied one by one.
    m_pixels.resize(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_pixels.data() + static_cast<size_t>(y) * m_width, &locked.At(0, y),
                    static_cast<size_t>(m_width) * sizeof(uint32_t));
    Unlock(false);
    return true;
}

void Vellum::DropPixelCache() {
    // Swapping with an empty vector frees the memory, which clear() would keep.
    std::vector<uint32_t>().swap(m_pixels);
}

bool Vellum::LoadAlphaMask(CString file) {
    if (IsScreen()) return false;
    Locked locked;
    if (!Lock(locked)) return false;
    KvFile mask = KvWinApp::GetFile(file, true, true);
    if (!mask.IsValid()) {
        // Every failure after the Lock unlocks without uploading, leaving the texture as it was.
        Unlock(false);
        return false;
    }
    size_t offset = 0, rowSize = 0;
    std::string error;
    if (!AlphaMask::Check(mask.Data(), mask.Size(), m_width, m_height, offset, rowSize, error)) {
        KvLog(KV_WARN, "alpha mask %s refused: %s", file.c_str(), error.c_str());
        Unlock(false);
        return false;
    }
    // Bottom-up: the file's last row is the picture's top row; the palette index is the alpha.
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* row = mask.Data() + offset + static_cast<size_t>(m_height - 1 - y) * rowSize;
        for (int x = 0; x < m_width; ++x) {
            uint32_t& p = locked.At(x, y);
            // Colour kept, alpha replaced: mask byte 128 turns 0xFF336699 into 0x80336699.
            p = (p & 0x00FFFFFFu) | (static_cast<uint32_t>(row[x]) << 24);
        }
    }
    // The pixels changed, so a cached copy would be stale.
    DropPixelCache();
    if (!Unlock(true)) return false;
    m_hasAlpha = true;
    m_alphaMaskFile = file;
    // The mask replaces any uniform alpha set before it.
    m_uniformAlpha = false;
    return true;
}

// Pixels whose colour equals the key, alpha ignored, get alpha 0 and keep their colour; others are
// untouched. With fromTopLeft the key is pixel (0, 0)'s colour.
bool Vellum::KeyBy(bool fromTopLeft, DWORD key) {
    Locked locked;
    if (!Lock(locked)) return false;
    if (fromTopLeft) key = locked.At(0, 0) & 0x00FFFFFFu;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            uint32_t& p = locked.At(x, y);
            if ((p & 0x00FFFFFFu) == key) p &= 0x00FFFFFFu;
        }
    DropPixelCache();
    if (!Unlock(true)) return false;
    m_colorKeyed = true;
    m_colorKey = key;
    return true;
}

bool Vellum::ColorKeyFromTopLeft() {
    if (IsScreen()) return false;
    return KeyBy(true, 0);
}

// Works only on a loaded surface that is not the screen. SwapColour turns COLORREF red 0x000000FF
// into 0x00FF0000 to match the pixels.
bool Vellum::SetColorKey(COLORREF colour) {
    if (m_lost || IsScreen()) return false;
    // Keyed by the given colour; the picture's own pixels are left as they are.
    return KeyBy(false, SwapColour(colour));
}

// percent is the transparency: alpha = (100 − percent)·256/100 − 1, floored at 0. So 0 gives 255,
// 50 gives 127 and 100 gives −1, hence 0. On failure the old alpha stays.
bool Vellum::SetAlpha(int percent) {
    if (percent < 0 || percent > 100) return false;
    const BYTE oldAlpha = m_alpha;
    const int alpha = (100 - percent) * 256 / 100 - 1;
    m_alpha = static_cast<BYTE>(alpha < 0 ? 0 : alpha);
    if (!ApplyAlpha()) {
        m_alpha = oldAlpha;
        return false;
    }
    m_uniformAlpha = true;
    return true;
}

// Every pixel's alpha becomes m_alpha, replacing any mask, except that keyed pixels stay at 0.
bool Vellum::ApplyAlpha() {
    Locked locked;
    if (!Lock(locked)) return false;
    const uint32_t alpha = static_cast<uint32_t>(m_alpha) << 24;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            uint32_t& p = locked.At(x, y);
            const uint32_t colour = p & 0x00FFFFFFu;
            p = colour | (m_colorKeyed && colour == m_colorKey ? 0u : alpha);
        }
    DropPixelCache();
    if (!Unlock(true)) return false;
    m_hasAlpha = true;
    return true;
}

// With a key but no alpha, only the texture is remade; otherwise the mask is loaded again from its
// file and a uniform alpha is put back on top.
void Vellum::RestoreMask() {
    if (!m_colorKeyed && !m_hasAlpha) return;
    EnsureTexture(false);
    if (!m_hasAlpha) return;
    // The mask first, then a uniform alpha that was set after it, as they were first applied.
    const bool uniform = m_uniformAlpha || m_alphaMaskFile.IsEmpty();
    if (!m_alphaMaskFile.IsEmpty()) LoadAlphaMask(CString(m_alphaMaskFile));
    if (uniform && ApplyAlpha()) m_uniformAlpha = true;
}

bool Vellum::Create(int width, int height) {
    // Only the size is set; the texture comes later through EnsureTexture. A zero size is accepted
    // but gets no texture, so Lock fails on it.
    if (width < 0 || height < 0 || IsScreen()) return false;
    DropPixelCache(); // the old picture's pixels are not this one's
    ReleaseResources();
    m_width = width;
    m_height = height;
    m_lost = false;
    return true;
}

// Takes over the reference GetBackBuffer handed out, counts its bytes and makes it the device's
// render target; the size comes from the engine when there is one.
void Vellum::TakeBackBuffer(IDirect3DSurface8* surface) {
    DropPixelCache();
    ReleaseResources();
    m_surface = surface;
    m_isBackBuffer = true;
    Direct3D* engine = Library().engine;
    m_width = engine ? engine->Width() : surface->Width();
    m_height = engine ? engine->Height() : surface->Height();
    m_surface->GetDesc(&m_desc);
    TrackMemory(m_desc.Size);
    m_lost = false;
    LibraryState& lib = Library();
    lib.backBuffer = this;
    lib.renderTarget = m_surface;
    if (IDirect3DDevice8* device = Device()) device->SetRenderTarget(m_surface, nullptr);
}

bool Vellum::AttachBackBuffer(ISURFACE* backBuffer) {
    // This surface becomes primary and the given one takes the device's back buffer; the argument
    // must be a Vellum, as every surface CreateSurface makes is.
    auto* target = static_cast<Vellum*>(backBuffer);
    IDirect3DDevice8* device = Device();
    if (!target || target == this || !device) return false;
    IDirect3DSurface8* surface = nullptr;
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return false;
    target->TakeBackBuffer(surface);
    m_isPrimary = true;
    m_lost = false;
    return true;
}

bool Vellum::Restore() {
    IDirect3DDevice8* device = Device();
    Direct3D* engine = Library().engine;
    if (!device || !engine) return false;
    // Still lost returns true and changes nothing. Not reset resets with the engine's parameters
    // and re-takes the back buffer. OK with a back buffer lacking its surface re-takes it without
    // a reset. Each recovering path opens a scene, since Flip left none.
    const HRESULT level = device->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST) return true; // still lost: the kernel tries again later
    LibraryState& lib = Library();
    if (level == D3DERR_DEVICENOTRESET) {
        if (FAILED(device->Reset(&engine->PresentParameters()))) return true;
        IDirect3DSurface8* surface = nullptr;
        if (lib.backBuffer && SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)))
            lib.backBuffer->TakeBackBuffer(surface);
        if (FAILED(device->BeginScene())) return false;
    } else if (lib.backBuffer && !lib.backBuffer->m_surface) {
        // The loss ended without a reset: the back buffer is taken again and a scene opened.
        IDirect3DSurface8* surface = nullptr;
        if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)))
            lib.backBuffer->TakeBackBuffer(surface);
        device->BeginScene();
    }
    m_lost = false;
    return true;
}

bool Vellum::Flip() {
    IDirect3DDevice8* device = Device();
    if (!device) return false;
    if (m_lost) {
        // While lost, Flip waits 30 ms and reports success until Restore clears the flag.
        Sleep(30);
        return true;
    }
    // After any failure a scene is begun again, so that the next frame can still be shown.
    if (FAILED(device->EndScene())) {
        device->BeginScene();
        return false;
    }
    const HRESULT hr = device->Present(nullptr, nullptr, nullptr, nullptr);
    if (hr == D3DERR_DEVICELOST) {
        LIST<Vellum*>& surfaces = Library().surfaces;
        // Every registered surface, this one included, drops its texture and is marked lost; no
        // scene is opened here, Restore does that.
        for (POSITION pos = surfaces.GetHeadPosition(); pos;) surfaces.GetNext(pos)->ReleaseResources();
        return true;
    }
    if (FAILED(hr)) {
        device->BeginScene();
        return false;
    }
    return SUCCEEDED(device->BeginScene());
}

bool Vellum::GetDC(HDC* out) {
    if (!out) return false;
    *out = nullptr;
    // One DC at a time, and none for the screen or a lost surface.
    if (m_dcInUse || IsScreen() || m_lost) return false;
    Locked locked;
    if (!Lock(locked)) return false;
    if (m_dc && (m_dcWidth != m_width || m_dcHeight != m_height)) {
        // A new picture of another size: the DC is made again.
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        m_dc = nullptr;
        m_bitmap = nullptr;
        m_oldBitmap = nullptr;
    }
    if (!m_dc) {
        Direct3D* engine = Library().engine;
        HWND window = engine ? engine->Window() : nullptr;
        HDC windowDc = ::GetDC(window);
        m_dc = CreateCompatibleDC(windowDc);
        m_bitmap = m_dc ? CreateCompatibleBitmap(windowDc, m_width, m_height) : nullptr;
        ::ReleaseDC(window, windowDc);
        if (!m_bitmap) {
            if (m_dc) DeleteDC(m_dc);
            m_dc = nullptr;
            Unlock(false);
            return false;
        }
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        m_dcWidth = m_width;
        m_dcHeight = m_height;
    }
    // The DC always shows the surface as it is now.
    m_dcColours.resize(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const COLORREF c = SwapColour(locked.At(x, y) & 0x00FFFFFFu);
            SetPixelV(m_dc, x, y, c);
            m_dcColours[static_cast<size_t>(y) * m_width + x] = c;
        }
    Unlock(false);
    m_dcInUse = true;
    *out = m_dc;
    return true;
}

bool Vellum::ReleaseDC(HDC dc) {
    if (!dc || dc != m_dc || !m_dcInUse) return false;
    // Cleared before the Lock, so a failed Lock still frees the DC.
    m_dcInUse = false;
    Locked locked;
    if (!Lock(locked)) return false;
    bool changed = false;
    const uint32_t alpha = static_cast<uint32_t>(m_alpha) << 24;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const COLORREF c = GetPixel(m_dc, x, y);
            // A pixel drawn in the colour it already had counts as unchanged.
            if (c == CLR_INVALID || c == m_dcColours[static_cast<size_t>(y) * m_width + x]) continue;
            changed = true;
            uint32_t& p = locked.At(x, y);
            const uint32_t colour = SwapColour(c);
            // A drawn pixel of a keyed picture is transparent in the key colour, else in the
            // surface alpha; on other pictures it keeps its alpha.
            if (m_colorKeyed) {
                p = colour | (colour == m_colorKey ? 0u : alpha);
            } else {
                p = colour | (p & 0xFF000000u);
            }
        }
    if (changed) DropPixelCache();
    // Uploads only when something changed; otherwise it just unlocks.
    return Unlock(changed);
}
