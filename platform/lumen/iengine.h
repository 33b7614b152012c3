// The interface between the graphics kernel and its rendering back-end (libvellum.so).
// The kernel loads the back-end with dlopen, resolves CreateEngine and drives the engine and its
// surfaces only through these two tables, whose slot order is fixed.
#pragma once

#include "mfc/c_string.h"
#include "win32/windows_types.h"

class KvTransform;
class KvLightingEffect;

// One pixel as the back-end hands it out: colour 0x00RRGGBB, transparency 0 (opaque) to 256.
struct KvPixel {
    DWORD colour;
    int transparency;
};

// A rotation about (x + centreX, y + centreY) of the drawing position; angle in thousandths of
// a degree, positive counter-clockwise on screen; source replaces the rectangle given separately.
struct ROTATION_PARAMS {
    float centreX;
    float centreY;
    int angle;
    RECT source;
};

// One pixel to write: a COLORREF (0x00BBGGRR) at (x, y).
struct PIXEL_WRITE {
    COLORREF colour;
    int x;
    int y;
};

class ISURFACE;

class IENGINE {
public:
    virtual ~IENGINE() = default;
    virtual bool Init(int width, int height, int bpp, bool windowed, HWND window) = 0;
    virtual bool CreateSurface(ISURFACE** out) = 0;
    virtual void Release() = 0;
    virtual bool Reserved4(int a, int b, int c) = 0;
    virtual bool Reserved5() = 0;
    virtual bool Reserved6() = 0;
    virtual bool Reserved7() = 0;
    virtual bool Reserved8() = 0;
    virtual bool Reserved9() = 0;
    virtual bool Reserved10() = 0;
    // out[0]: total video memory, out[1]: free video memory, in bytes.
    virtual bool GetVideoMemory(DWORD out[2]) = 0;
    virtual CString GetName() = 0;
    // Bytes of all surfaces.
    virtual int GetSurfaceMemory() = 0;
};

class ISURFACE {
public:
    virtual ~ISURFACE() = default;
    virtual bool Restore() = 0;
    virtual void Release() = 0;
    virtual void ReleaseResources() = 0;
    virtual void RestoreMask() {}
    virtual bool GetPixels(const RECT* rect, KvPixel* out, bool mirrorX, bool mirrorY) = 0;
    virtual bool SetPixels(const PIXEL_WRITE* pixels, unsigned count) = 0;
    virtual bool LoadWithMask(const char* picture, const char* mask, bool reserved) = 0;
    virtual bool Load(const char* picture, bool colorKey, bool reserved) = 0;
    virtual bool Reserved9(int a, int b, int c) = 0;
    virtual bool Reserved10(int a, int b, int c) = 0;
    virtual bool LoadAlphaMask(CString file) = 0;
    // Transparency percent: 0 opaque ... 100 invisible.
    virtual bool SetAlpha(int percent) = 0;
    virtual void Reserved13(int a, int b, int c) {}
    virtual bool StretchBlt(ISURFACE* source, const RECT* destination, const RECT* sourceRect) = 0;
    virtual bool CopyPixels(ISURFACE* source, int x, int y, const RECT* sourceRect) = 0;
    virtual bool BltFast(ISURFACE* source, int x, int y, const RECT* sourceRect, bool mirrorX, bool mirrorY,
                         const ROTATION_PARAMS* rotation) = 0;
    virtual bool BltTransformed(ISURFACE* source, const RECT* destination, const RECT* sourceRect,
                                KvTransform* transform) = 0;
    virtual bool Reserved18(int a, int b, int c) = 0;
    virtual bool BltTransformedLit(ISURFACE* source, const RECT* destination, const RECT* sourceRect,
                                   KvLightingEffect* effect) = 0;
    virtual void DrawRect(const RECT* rect, COLORREF fill, COLORREF border) = 0;
    virtual bool Polygon(const POINT* points, int count, COLORREF fill, COLORREF pen) = 0;
    virtual void DrawFrame(const RECT* rect, COLORREF colour) = 0;
    virtual bool Flip() = 0;
    virtual void Reserved24() = 0;
    virtual void Reserved25() = 0;
    virtual bool ColorKeyFromTopLeft() = 0;
    virtual bool SetColorKey(COLORREF colour) = 0;
    virtual bool Reserved28() = 0;
    // The key colour as 0x00RRGGBB.
    virtual DWORD GetColorKey() const = 0;
    virtual bool Reserved30(int a) = 0;
    virtual bool IsColorKeyed() const = 0;
    virtual bool HasAlphaMask() const = 0;
    virtual int Height() const = 0;
    virtual int Width() const = 0;
    virtual bool IsLost() const = 0;
    virtual bool GetDC(HDC* out) = 0;
    virtual bool ReleaseDC(HDC dc) = 0;
    virtual bool Reserved38(int a) = 0;
    virtual bool SaveToFile(CString name) = 0;
    virtual bool Create(int width, int height) = 0;
    virtual bool AttachBackBuffer(ISURFACE* backBuffer) = 0;
    // Bytes of video memory the surface holds.
    virtual int Size() const = 0;
};

// The back-end's only export, resolved by name after dlopen.
extern "C" IENGINE* CreateEngine();
using CreateEngineFn = IENGINE* (*)();
constexpr const char* kCreateEngineSymbol = "CreateEngine";
