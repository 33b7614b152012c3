#pragma once
// KvSurface: the picture part of every overlay and font. The picture is shared with copies and
// copied on the first write, so a copy keeps its own pixels.

#include "win32/windows_types.h"

namespace lumen {
class Picture;
class Kernel;
} // namespace lumen

class KvSurface {
public:
    KvSurface();
    virtual ~KvSurface();
    KvSurface(const KvSurface&) = delete;
    KvSurface& operator=(const KvSurface&) = delete;

    // Uniform transparency 0 (opaque) ... 100 (invisible), handed to the back-end unchanged.
    bool SetAlpha(int percent);
    // Pixels of this colour become transparent.
    bool SetColorKey(COLORREF colour);
    // Border on the rectangle's edge pixels, fill inside (surface coordinates, clipped); on a
    // picture only colour is written and alpha kept. On the back buffer the border lies just
    // outside the rectangle, as the back-end draws it there.
    void DrawRect(const RECT& r, COLORREF fill, COLORREF border);
    void Fill(COLORREF colour, int reserved = 0);
    // Outside the surface: nothing. The mirror flags address the pixel as seen mirrored.
    void SetPixel(int x, int y, COLORREF colour, bool mirrorX = false, bool mirrorY = false);
    COLORREF GetPixel(int x, int y, bool mirrorX = false, bool mirrorY = false);
    bool Polygon(const POINT* points, int count, COLORREF fill, COLORREF pen);
    // Draws src of this surface into the back buffer at screen (x, y), shaken with the screen.
    bool BltFast(int x, int y, const RECT& src, bool mirrorX = false, bool mirrorY = false);

    // An in-use flag with no effect on drawing.
    void Show() { m_inUse = true; }
    void Hide() { m_inUse = false; }
    bool InUse() const { return m_inUse; }

    // After the back-end lost its pixels (device-loss tests only).
    virtual void OnRestore(bool) {}

    // Picture size; overlays answer the size of one frame. 0 when empty.
    virtual int Width() const;
    virtual int Height() const;

    // Whether a picture is held (an empty surface does nothing and draws nothing).
    bool HasPicture() const { return m_picture != nullptr; }

    // Every live surface gets OnRestore (after a device loss).
    static void RestoreAll();

protected:
    friend class lumen::Kernel;
    lumen::Picture* GetPicture() const { return m_picture; }
    // Takes over one reference of picture (null: empty).
    void AdoptPicture(lumen::Picture* picture);
    // Shares the other surface's picture.
    void SharePicture(const KvSurface& other);
    void DropPicture();
    // The picture, made private first when it is shared; null when empty or not copyable.
    lumen::Picture* WritablePicture();
    // Called whenever the picture changes (new, shared, written).
    virtual void OnPictureChanged() {}

private:
    lumen::Picture* m_picture = nullptr;
    bool m_inUse = true;
    KvSurface* m_prevSurface = nullptr;
    KvSurface* m_nextSurface = nullptr;
};
