// Vellum: one surface of the back-end. Its picture lives in a video texture drawn with a sprite;
// a system-memory copy (the shadow) takes every change the processor makes; a pixel cache
// answers reads; a GDI memory DC is made on demand. The primary and back-buffer surfaces
// stand for the screen.
#pragma once

#include "d3d8/d3d8.h"
#include "lumen/iengine.h"
#include "tessel/kv_rect.h"

#include <cstdint>
#include <vector>

class Vellum : public ISURFACE {
public:
    Vellum();
    ~Vellum() override;
    Vellum(const Vellum&) = delete;
    Vellum& operator=(const Vellum&) = delete;

    bool Restore() override;
    void Release() override;
    void ReleaseResources() override;
    void RestoreMask() override;
    bool GetPixels(const RECT* rect, KvPixel* out, bool mirrorX, bool mirrorY) override;
    bool SetPixels(const PIXEL_WRITE* pixels, unsigned count) override;
    bool LoadWithMask(const char* picture, const char* mask, bool reserved) override;
    bool Load(const char* picture, bool colorKey, bool reserved) override;
    bool Reserved9(int a, int b, int c) override { return false; }
    bool Reserved10(int a, int b, int c) override { return false; }
    bool LoadAlphaMask(CString file) override;
    bool SetAlpha(int percent) override;
    bool StretchBlt(ISURFACE* source, const RECT* destination, const RECT* sourceRect) override;
    bool CopyPixels(ISURFACE* source, int x, int y, const RECT* sourceRect) override;
    bool BltFast(ISURFACE* source, int x, int y, const RECT* sourceRect, bool mirrorX, bool mirrorY,
                 const ROTATION_PARAMS* rotation) override;
    bool BltTransformed(ISURFACE* source, const RECT* destination, const RECT* sourceRect,
                        KvTransform* transform) override;
    bool Reserved18(int a, int b, int c) override { return false; }
    bool BltTransformedLit(ISURFACE* source, const RECT* destination, const RECT* sourceRect,
                           KvLightingEffect* effect) override;
    void DrawRect(const RECT* rect, COLORREF fill, COLORREF border) override;
    bool Polygon(const POINT* points, int count, COLORREF fill, COLORREF pen) override;
    void DrawFrame(const RECT* rect, COLORREF colour) override;
    bool Flip() override;
    void Reserved24() override {}
    void Reserved25() override {}
    bool ColorKeyFromTopLeft() override;
    bool SetColorKey(COLORREF colour) override;
    bool Reserved28() override { return false; }
    DWORD GetColorKey() const override { return m_colorKey; }
    bool Reserved30(int a) override { return false; }
    bool IsColorKeyed() const override { return m_colorKeyed; }
    bool HasAlphaMask() const override { return m_hasAlpha; }
    int Height() const override { return m_height; }
    int Width() const override { return m_width; }
    bool IsLost() const override { return m_lost; }
    bool GetDC(HDC* out) override;
    bool ReleaseDC(HDC dc) override;
    bool Reserved38(int a) override { return true; }
    bool SaveToFile(CString name) override;
    bool Create(int width, int height) override;
    bool AttachBackBuffer(ISURFACE* backBuffer) override;
    int Size() const override { return static_cast<int>(m_desc.Size); }

private:
    struct Locked {
        uint32_t* bits = nullptr;
        int pitch = 0; // in pixels
        uint32_t& At(int x, int y) { return bits[static_cast<size_t>(y) * pitch + x]; }
    };
    template <class Effect>
    using PassFn = bool (Vellum::*)(Vellum* source, const RECT& rect, const RECT& sourceRect, Effect* effect);

    static IDirect3DDevice8* Device();
    bool IsScreen() const { return m_isPrimary || m_isBackBuffer; }
    bool DeviceLost() const;

    bool LoadImage(const char* picture, bool colorKey);
    void ClearPictureFlags();
    void EnsureTexture(bool renderTarget);
    bool Lock(Locked& locked);
    bool Unlock(bool upload);
    bool FillPixelCache();
    void DropPixelCache();
    bool ApplyAlpha();
    bool KeyBy(bool fromTopLeft, DWORD key);
    void TrackMemory(int64_t bytes);
    bool SelectRenderTarget();
    void TakeBackBuffer(IDirect3DSurface8* surface);
    bool Grab(Vellum* backBuffer, int x, int y, const RECT* sourceRect);
    void DrawBorderClears(const RECT& rect, D3DCOLOR colour);
    void DrawOnTexture(const RECT& rect, DWORD fill, DWORD border, bool borderOnly);
    Vellum* Scratch(int width, int height);
    template <class Effect>
    bool BltEffect(Vellum* source, const RECT* destination, const RECT* sourceRect, Effect* effect,
                   PassFn<Effect> pass);
    bool DrawTransformed(Vellum* source, const RECT& rect, const RECT& sourceRect, KvTransform* transform);
    bool DrawTransformedLit(Vellum* source, const RECT& rect, const RECT& sourceRect,
                            KvLightingEffect* effect);
    // One transformed or lit pass into this scratch surface: the locked pixels, the source's
    // cache and the shift from the scratch rectangle to the source rectangle s.
    struct Pass {
        Locked locked;
        const uint32_t* cache = nullptr;
        int pitch = 0;
        bool keyed = false;
        DWORD key = 0;
        RECT s{};
        int64_t shiftX = 0;
        int64_t shiftY = 0;
        KvRect bounds;
        // The source pixel at (x, y); false outside s and for the key colour.
        bool Source(int64_t x, int64_t y, uint32_t& texel) const;
    };
    // Locks this surface, clears the rectangle to transparent black and fills the source's cache.
    bool BeginPass(Vellum* source, const RECT& rect, const RECT& s, Pass& pass);

    Vellum* m_scratch = nullptr;
    ID3DXSprite* m_sprite = nullptr;
    IDirect3DTexture8* m_texture = nullptr;
    IDirect3DSurface8* m_surface = nullptr;
    IDirect3DTexture8* m_shadowTexture = nullptr;
    IDirect3DSurface8* m_shadowSurface = nullptr;
    // The pixel cache: 0xAARRGGBB, row by row; empty when not filled. Always equal to the texture.
    std::vector<uint32_t> m_pixels;
    CString m_alphaMaskFile;
    bool m_colorKeyed = false;
    bool m_hasAlpha = false;
    bool m_lost = true;
    BYTE m_alpha = 255;
    int m_width = 0;
    int m_height = 0;
    DWORD m_colorKey = 0;
    D3DSURFACE_DESC m_desc{};
    bool m_isPrimary = false;
    bool m_isBackBuffer = false;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    bool m_dcInUse = false;
    int m_dcWidth = 0;
    int m_dcHeight = 0;
    // The colours handed out with the DC, so that ReleaseDC writes back only what changed.
    std::vector<COLORREF> m_dcColours;
    // A uniform alpha was set after the last mask (RestoreMask applies it again).
    bool m_uniformAlpha = false;
    // The bytes this surface added to the library's total, taken off exactly once.
    int64_t m_countedBytes = 0;
    // The card drew into the texture since the shadow was last in step with it.
    bool m_videoNewer = false;
};
