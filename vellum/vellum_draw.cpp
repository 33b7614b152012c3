// Drawing, pixel access and saving of Vellum surfaces.
#include "vellum.h"

#include "direct3d.h"
#include "library_state.h"
#include "swap_colour.h"

#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_win_app.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// True when the rectangle is not inverted and lies wholly within a width by height surface; an
// empty rectangle such as {4,4,4,9} still counts as inside.
bool Inside(const RECT& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
           r.bottom <= height;
}

// Bounds v to [lo, hi]; callers pass lo no greater than hi.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

// Makes this surface's texture level the device's render target, creating the texture as a render
// target first; the primary is refused. The library records the current target, so repeated draws
// to one surface skip the EndScene, SetRenderTarget and BeginScene round trip. No depth buffer is
// attached.
bool Vellum::SelectRenderTarget() {
    if (m_isPrimary) return false;
    IDirect3DDevice8* device = Device();
    if (!device) return false;
    EnsureTexture(true);
    if (!m_surface) return false;
    LibraryState& lib = Library();
    if (lib.renderTarget == m_surface) return true;
    lib.renderTarget = m_surface;
    device->EndScene();
    device->SetRenderTarget(m_surface, nullptr);
    device->BeginScene();
    return true;
}

// Draws the source through the source's own sprite at (x, y). The cache is dropped before any
// early return, so a draw that does happen can never leave a stale cache behind. A back-buffer
// source is copied with CopyRects in Grab instead of being drawn with the sprite.
bool Vellum::BltFast(ISURFACE* sourceSurface, int x, int y, const RECT* sourceRect, bool mirrorX,
                     bool mirrorY, const ROTATION_PARAMS* rotation) {
    if (m_isPrimary) return false;
    IDirect3DDevice8* device = Device();
    auto* source = static_cast<Vellum*>(sourceSurface);
    if (!device || !source) return false;
    DropPixelCache();
    if (source->m_isPrimary) return false;
    // A frame drawn during a device loss is not an error.
    if (source->m_lost) return true;
    EnsureTexture(source->m_isBackBuffer);
    if (m_lost) return true;
    if (source->m_isBackBuffer) return Grab(source, x, y, sourceRect);
    if (!source->m_sprite || !source->m_texture) return true;
    if (source == this) return false; // a texture cannot be drawn onto itself
    if (!SelectRenderTarget()) return false;

    const RECT whole = {0, 0, source->m_width, source->m_height};
    const RECT given = sourceRect ? *sourceRect : whole;
    RECT rect = rotation ? rotation->source : given;
    D3DXVECTOR2 scale(1.0f, 1.0f);
    D3DXVECTOR2 translation(static_cast<float>(x), static_cast<float>(y));
    // The rectangle is reflected across the source's width and the sprite flipped; with width 100
    // and rect {10,..,30,..} it becomes {70,..,90,..}, and x moves right by 20 because a scale of
    // -1 draws leftwards from the translation.
    if (mirrorX) {
        scale.x = -1.0f;
        const LONG left = source->m_width - rect.right;
        rect.right = source->m_width - rect.left;
        rect.left = left;
        translation.x += static_cast<float>(rect.right - rect.left);
    }
    if (mirrorY) {
        scale.y = -1.0f;
        const LONG top = source->m_height - rect.bottom;
        rect.bottom = source->m_height - rect.top;
        rect.top = top;
        translation.y += static_cast<float>(rect.bottom - rect.top);
    }
    D3DXVECTOR2 centre(0.0f, 0.0f);
    float angle = 0.0f;
    D3DVIEWPORT8 saved{};
    if (rotation) {
        if (rotation->angle != 0) {
            // With a flipped axis the sprite's coordinates run backwards, so the rotation centre
            // is negated to stay at the same point.
            centre.x = mirrorX ? -rotation->centreX : rotation->centreX;
            centre.y = mirrorY ? -rotation->centreY : rotation->centreY;
            // The constants give angle / 1000 degrees in radians, so 90000 becomes about 1.5708.
            angle = static_cast<float>(rotation->angle) * 6.2831855f * 0.0027777778f * 0.001f;
        }
        // Clipped to the unrotated box of the source rectangle's size, itself within the target.
        const int64_t left = Clamp(x, 0, m_width);
        const int64_t top = Clamp(y, 0, m_height);
        const int64_t right = Clamp(int64_t(x) + (int64_t(given.right) - given.left), 0, m_width);
        const int64_t bottom = Clamp(int64_t(y) + (int64_t(given.bottom) - given.top), 0, m_height);
        if (left >= right || top >= bottom) return true;
        if (FAILED(device->GetViewport(&saved))) return false;
        const D3DVIEWPORT8 box = {static_cast<DWORD>(left),
                                  static_cast<DWORD>(top),
                                  static_cast<DWORD>(right - left),
                                  static_cast<DWORD>(bottom - top),
                                  0.0f,
                                  1.0f};
        if (FAILED(device->SetViewport(&box))) return false;
    }
    source->m_sprite->Begin();
    source->m_sprite->Draw(source->m_texture, &rect, &scale, &centre, angle, &translation, 0xFFFFFFFFu);
    source->m_sprite->End();
    // A texture the card drew into is now ahead of the shadow; the shadow must be brought in step
    // before the processor reads or changes pixels.
    if (!m_isBackBuffer) m_videoNewer = true;
    // The viewport is restored only when it was changed; the sprite has been drawn even if this
    // restore fails.
    if (rotation && FAILED(device->SetViewport(&saved))) return false;
    return true;
}

// Copies part of the back buffer into this surface's texture. Clipping moves the start and the
// destination together: r = {-3,0,10,10} at x = 5 becomes left 0 with dx 8, and then a 10-wide
// surface limits right to 0 + (10 - 8) = 2.
bool Vellum::Grab(Vellum* backBuffer, int x, int y, const RECT* sourceRect) {
    IDirect3DDevice8* device = Device();
    if (!m_surface || !backBuffer->m_surface || !device) return false;
    RECT r = sourceRect ? *sourceRect : RECT{0, 0, backBuffer->m_width, backBuffer->m_height};
    // Clipped to the screen, then to this surface, keeping every pixel at its offset.
    int64_t left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    int64_t dx = x, dy = y;
    auto clipStart = [](int64_t& start, int64_t& at, int64_t limit) {
        if (start < limit) {
            at += limit - start;
            start = limit;
        }
    };
    clipStart(left, dx, 0);
    clipStart(top, dy, 0);
    right = std::min<int64_t>(right, backBuffer->m_width);
    bottom = std::min<int64_t>(bottom, backBuffer->m_height);
    // A negative destination pushes the source start right by the same amount instead.
    if (dx < 0) {
        left -= dx;
        dx = 0;
    }
    if (dy < 0) {
        top -= dy;
        dy = 0;
    }
    right = std::min<int64_t>(right, left + (m_width - dx));
    bottom = std::min<int64_t>(bottom, top + (m_height - dy));
    if (left >= right || top >= bottom) return true;
    const RECT clipped = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                          static_cast<LONG>(bottom)};
    const POINT at = {static_cast<LONG>(dx), static_cast<LONG>(dy)};
    if (FAILED(device->CopyRects(backBuffer->m_surface, &clipped, 1, m_surface, &at))) return false;
    m_videoNewer = true; // the processor's copy follows at its next use
    return true;
}

// Same-size copies go to BltFast, without mirroring or rotation; other sizes are scaled by the
// sprite, e.g. a 32-wide source into a 64-wide destination gives scale.x 2. Zero sizes succeed
// before the cache is dropped, so they leave it filled.
bool Vellum::StretchBlt(ISURFACE* sourceSurface, const RECT* destination, const RECT* sourceRect) {
    if (!destination || !sourceRect) return false;
    const int64_t dw = int64_t(destination->right) - destination->left;
    const int64_t dh = int64_t(destination->bottom) - destination->top;
    const int64_t sw = int64_t(sourceRect->right) - sourceRect->left;
    const int64_t sh = int64_t(sourceRect->bottom) - sourceRect->top;
    if (dw == sw && dh == sh)
        return BltFast(sourceSurface, destination->left, destination->top, sourceRect, false, false, nullptr);
    auto* source = static_cast<Vellum*>(sourceSurface);
    if (m_isPrimary || !source || source->IsScreen() || !Device()) return false;
    if (source->m_lost || !source->m_sprite || !source->m_texture || m_lost) return true;
    if (source == this) return false;
    if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return true;
    DropPixelCache();
    if (!SelectRenderTarget()) return false;
    const D3DXVECTOR2 scale(static_cast<float>(dw) / static_cast<float>(sw),
                            static_cast<float>(dh) / static_cast<float>(sh));
    const D3DXVECTOR2 centre(0.0f, 0.0f);
    const D3DXVECTOR2 translation(static_cast<float>(destination->left),
                                  static_cast<float>(destination->top));
    source->m_sprite->Begin();
    source->m_sprite->Draw(source->m_texture, sourceRect, &scale, &centre, 0.0f, &translation, 0xFFFFFFFFu);
    source->m_sprite->End();
    if (!m_isBackBuffer) m_videoNewer = true;
    return true;
}

// Copies colour through locked memory rather than the card. Nothing is clipped: the source
// rectangle must lie within the source and the whole copy within this surface, or the call fails.
bool Vellum::CopyPixels(ISURFACE* sourceSurface, int x, int y, const RECT* sourceRect) {
    auto* source = static_cast<Vellum*>(sourceSurface);
    if (!source || !sourceRect || IsScreen() || source->IsScreen() || !Device()) return false;
    if (source->m_lost || m_lost) return true;
    if (!Inside(*sourceRect, source->m_width, source->m_height)) return false;
    const int w = sourceRect->right - sourceRect->left;
    const int h = sourceRect->bottom - sourceRect->top;
    if (x < 0 || y < 0 || int64_t(x) + w > m_width || int64_t(y) + h > m_height) return false;
    if (w == 0 || h == 0) return true;
    Locked to;
    if (!Lock(to)) return false;
    Locked from;
    std::vector<uint32_t> rows; // copying within one surface: the rectangles may overlap
    // Rows are taken before any write so an overlapping copy reads the original pixels.
    if (source == this) {
        rows.resize(static_cast<size_t>(w) * h);
        for (int j = 0; j < h; ++j)
            std::memcpy(&rows[static_cast<size_t>(j) * w], &to.At(sourceRect->left, sourceRect->top + j),
                        static_cast<size_t>(w) * sizeof(uint32_t));
    } else if (!source->Lock(from)) {
        // This surface was locked first, so it is unlocked without upload when the source cannot
        // be locked.
        Unlock(false);
        return false;
    }
    // Colour only: the destination keeps its alpha.
    for (int j = 0; j < h; ++j) {
        const uint32_t* s = source == this ? &rows[static_cast<size_t>(j) * w]
                                           : &from.At(sourceRect->left, sourceRect->top + j);
        uint32_t* d = &to.At(x, y + j);
        for (int i = 0; i < w; ++i) d[i] = (d[i] & 0xFF000000u) | (s[i] & 0x00FFFFFFu);
    }
    // The source is unlocked without upload because only this surface changed; the cache is
    // dropped before the upload so it cannot outlive the change.
    if (source != this) source->Unlock(false);
    DropPixelCache();
    return Unlock(true);
}

void Vellum::DrawBorderClears(const RECT& r, D3DCOLOR colour) {
    // One-pixel lines just outside the rectangle; the device clips them to the viewport.
    const int64_t lim = int64_t(m_width) + m_height + 4;
    const LONG l = static_cast<LONG>(Clamp(r.left, -lim, lim)),
               t = static_cast<LONG>(Clamp(r.top, -lim, lim));
    const LONG rr = static_cast<LONG>(Clamp(r.right, -lim, lim)),
               b = static_cast<LONG>(Clamp(r.bottom, -lim, lim));
    // For {10,10,20,20} the top line covers x 9 to 20 at y 9: the lines lie outside the rectangle,
    // unlike DrawOnTexture, whose border is on its edge pixels.
    const D3DRECT lines[4] = {{l - 1, t - 1, rr + 1, t},
                              {l - 1, t - 1, l, b + 1},
                              {l - 1, b, rr + 1, b + 1},
                              {rr, t - 1, rr + 1, b + 1}};
    Device()->Clear(4, lines, D3DCLEAR_TARGET, colour, 1.0f, 0);
}

// Paints through locked memory. The edge tests use the unclipped rectangle, so a side lying off
// the surface gets no border: with left -5, no x equals -5 in the loop.
void Vellum::DrawOnTexture(const RECT& r, DWORD fill, DWORD border, bool borderOnly) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    Locked locked;
    if (!Lock(locked)) return;
    // The border lies on the rectangle's own edge pixels; colours change, alpha stays.
    const int x0 = static_cast<int>(std::max<LONG>(r.left, 0)),
              x1 = static_cast<int>(std::min<LONG>(r.right, m_width));
    const int y0 = static_cast<int>(std::max<LONG>(r.top, 0)),
              y1 = static_cast<int>(std::min<LONG>(r.bottom, m_height));
    for (int y = y0; y < y1; ++y) {
        const bool edgeRow = y == r.top || y == r.bottom - 1;
        for (int x = x0; x < x1; ++x) {
            const bool edge = edgeRow || x == r.left || x == r.right - 1;
            if (!edge && borderOnly) continue;
            uint32_t& p = locked.At(x, y);
            p = (p & 0xFF000000u) | (edge ? border : fill);
        }
    }
    DropPixelCache();
    Unlock(true);
}

void Vellum::DrawRect(const RECT* rect, COLORREF fill, COLORREF border) {
    // The cache is dropped even when nothing is drawn.
    DropPixelCache();
    if (!rect || m_isPrimary || !Device() || m_lost) return;
    const DWORD f = SwapColour(fill);
    const DWORD b = SwapColour(border);
    // The back buffer is filled by clearing the device; every other surface is painted through its
    // texture memory.
    if (m_isBackBuffer) {
        if (!SelectRenderTarget()) return;
        const D3DRECT inside = {rect->left, rect->top, rect->right, rect->bottom};
        Device()->Clear(1, &inside, D3DCLEAR_TARGET, f, 1.0f, 0);
        DrawBorderClears(*rect, b);
        return;
    }
    DrawOnTexture(*rect, f, b, false);
}

void Vellum::DrawFrame(const RECT* rect, COLORREF colour) {
    if (!rect || m_isPrimary || !Device() || m_lost) return;
    const DWORD c = SwapColour(colour);
    // On the back buffer only the outside lines are cleared; elsewhere only the rectangle's edge
    // pixels change.
    if (m_isBackBuffer) {
        if (SelectRenderTarget()) DrawBorderClears(*rect, c);
        return;
    }
    DrawOnTexture(*rect, c, c, true);
}

// Draws with GDI on the memory DC from GetDC; ReleaseDC writes the DC's pixels back. Old objects
// are selected back before the DC is released and the pen and brush deleted, and every clean-up
// step runs even after a failure, with any failure making the result false.
bool Vellum::Polygon(const POINT* points, int count, COLORREF fill, COLORREF pen) {
    if (IsScreen() || !Device()) return false;
    if (m_lost) return true;
    if (!points || count < 2) return false;
    HDC dc = nullptr;
    if (!GetDC(&dc)) return false;
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN line = CreatePen(PS_SOLID, 1, pen);
    bool ok = brush && line;
    if (ok) {
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, line);
        ok = ::Polygon(dc, points, count) != FALSE;
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    ok = ReleaseDC(dc) && ok;
    if (line) ok = DeleteObject(line) != FALSE && ok;
    if (brush) ok = DeleteObject(brush) != FALSE && ok;
    return ok;
}

// Reads from the pixel cache, filling it if needed, and writes the rectangle row by row into out.
bool Vellum::GetPixels(const RECT* rect, KvPixel* out, bool mirrorX, bool mirrorY) {
    if (IsScreen() || !rect || !out) return false;
    if (!Inside(*rect, m_width, m_height)) return false;
    if (!FillPixelCache()) return false;
    KvPixel* o = out;
    for (int i = 0; i < rect->bottom - rect->top; ++i) {
        // Mirroring reflects across the whole surface: height 10, top 2, i 0 reads row 7.
        const int y = mirrorY ? m_height - rect->top - i - 1 : rect->top + i;
        const uint32_t* row = m_pixels.data() + static_cast<size_t>(y) * m_width;
        for (int j = 0; j < rect->right - rect->left; ++j) {
            const int x = mirrorX ? m_width - rect->left - j - 1 : rect->left + j;
            const uint32_t p = row[x];
            const int alpha = static_cast<int>(p >> 24);
            *o++ = KvPixel{p & 0x00FFFFFFu, alpha == 255 ? 0 : 256 - alpha};
        }
    }
    return true;
}

// Writes single pixels through a lock. A count of zero succeeds before the array is checked, and
// pixels outside the surface are skipped without failing the call.
bool Vellum::SetPixels(const PIXEL_WRITE* pixels, unsigned count) {
    if (IsScreen() || !Device()) return false;
    if (count == 0) return true;
    if (!pixels) return false;
    if (m_lost) return true;
    Locked locked;
    if (!Lock(locked)) return false;
    const bool cached = !m_pixels.empty();
    for (unsigned i = 0; i < count; ++i) {
        const PIXEL_WRITE& w = pixels[i];
        if (w.x < 0 || w.x >= m_width || w.y < 0 || w.y >= m_height) continue;
        // Colour only; the alpha the picture has stays, in the texture and in the cache.
        uint32_t& p = locked.At(w.x, w.y);
        p = (p & 0xFF000000u) | SwapColour(w.colour);
        // A filled cache is updated in place so it stays equal to the texture; an empty one is
        // left to be filled later.
        if (cached) m_pixels[static_cast<size_t>(w.y) * m_width + w.x] = p;
    }
    if (!Unlock(true)) {
        // The upload failed, so the cache may not match the texture and is dropped.
        DropPixelCache();
        return false;
    }
    return true;
}

bool Vellum::SaveToFile(CString name) {
    if (!m_surface || name.IsEmpty()) return false;
    // Relative names lie under the data root, as the application's GraphicsFilename gives them.
    const CString path = IsRelativePath(name) ? CString(KvWinApp::RootDir()) + name : name;
    // The extension is compared in upper case, so ".png" and ".PNG" match; any other extension, or
    // none, saves as BMP.
    CString ext = ExtractFileExt(name);
    ext.MakeUpper();
    D3DXIMAGE_FILEFORMAT format = D3DXIFF_BMP;
    if (ext == ".JPG") {
        format = D3DXIFF_JPG;
    } else if (ext == ".TGA") {
        format = D3DXIFF_TGA;
    } else if (ext == ".PNG") {
        format = D3DXIFF_PNG;
    } else if (ext == ".DDS") {
        format = D3DXIFF_DDS;
    } else if (ext == ".PPM") {
        format = D3DXIFF_PPM;
    } else if (ext == ".DIB") {
        format = D3DXIFF_DIB;
    }
    // The whole of the texture surface is saved.
    const RECT whole = {0, 0, m_surface->Width(), m_surface->Height()};
    if (FAILED(D3DXSaveSurfaceToFileA(path, format, m_surface, nullptr, &whole))) {
        KvLog(KV_WARN, "cannot save %s: %s", path.c_str(), d3d8::LastPictureError().c_str());
        return false;
    }
    return true;
}
