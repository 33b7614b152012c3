// Textures and surfaces of the software device: plain 32-bit pixel buffers (0xAARRGGBB).
#pragma once

#include "d3d8/d3d8_types.h"

#include <vector>

class IDirect3DDevice8;
class IDirect3DTexture8;

// A surface is either level 0 of a texture or the device's back buffer. Its reference
// count is its owner's, so a surface handed out keeps its texture (or device) alive.
class IDirect3DSurface8 {
public:
    IDirect3DSurface8(const IDirect3DSurface8&) = delete;
    IDirect3DSurface8& operator=(const IDirect3DSurface8&) = delete;

    ULONG AddRef();
    ULONG Release();
    HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
    // Only system-memory surfaces and the back buffer can be locked; the rectangle must lie inside.
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

    // The software device's own access (the device, D3DX and the codecs use it).
    uint32_t* Bits() { return m_bits.data(); }
    const uint32_t* Bits() const { return m_bits.data(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Pitch() const { return m_width; } // in pixels
    D3DFORMAT Format() const { return m_format; }
    D3DPOOL Pool() const { return m_pool; }
    IDirect3DTexture8* Container() const { return m_texture; }
    IDirect3DDevice8* Device() const { return m_device; }
    bool IsLocked() const { return m_locked; }
    // Called after every write, so that the opacity answer below is computed again.
    void Touch() { m_opacity = Opacity::Unknown; }
    // Every pixel has alpha 255 (X8R8G8B8 surfaces always do). Computed once per change.
    bool IsOpaque() const;

private:
    friend class IDirect3DTexture8;
    friend class IDirect3DDevice8;
    enum class Opacity { Unknown, Opaque, Translucent };

    // Takes the pixels of *pixels (width * height of them) when given, else starts black.
    IDirect3DSurface8(IDirect3DTexture8* texture, IDirect3DDevice8* device, int width, int height,
                      D3DFORMAT format, D3DPOOL pool, std::vector<uint32_t>* pixels = nullptr);
    ~IDirect3DSurface8() = default;
    void Resize(int width, int height);

    IDirect3DTexture8* m_texture;
    IDirect3DDevice8* m_device;
    std::vector<uint32_t> m_bits;
    int m_width;
    int m_height;
    D3DFORMAT m_format;
    D3DPOOL m_pool;
    bool m_locked = false;
    mutable Opacity m_opacity = Opacity::Unknown;
};

// A texture of one level. D3DPOOL_DEFAULT textures count against the video-memory budget
// and keep their device alive; every texture holds a reference to its device.
class IDirect3DTexture8 {
public:
    IDirect3DTexture8(const IDirect3DTexture8&) = delete;
    IDirect3DTexture8& operator=(const IDirect3DTexture8&) = delete;

    ULONG AddRef();
    ULONG Release();
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** out);
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    DWORD GetLevelCount() const { return 1; }

    IDirect3DSurface8* Level0() { return &m_level; }
    D3DPOOL Pool() const { return m_level.m_pool; }

    // Creation behind D3DXCreateTexture and the picture loader. Refuses formats other than
    // A8R8G8B8, sizes of 0 or above 8192, and default-pool textures beyond the budget. With
    // pixels (width * height of them, else refused) the texture takes them over instead of
    // starting black: a loaded picture is not cleared and copied again.
    static HRESULT Create(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** out, std::vector<uint32_t>* pixels = nullptr);

private:
    IDirect3DTexture8(IDirect3DDevice8* device, int width, int height, D3DFORMAT format, D3DPOOL pool,
                      std::vector<uint32_t>* pixels);
    ~IDirect3DTexture8();

    ULONG m_refs = 1;
    IDirect3DSurface8 m_level;
};
