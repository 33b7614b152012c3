#include "lumen/blit.h"

#include "lumen/backend.h"
#include "lumen/picture.h"

#include <algorithm>

namespace lumen {

bool Clip(const RECT& a, const RECT& b, RECT& out) {
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    return out.left < out.right && out.top < out.bottom;
}

bool Blit(const BlitRequest& req, const RECT& clip) {
    ISURFACE* back = Backend::Get().BackBuffer();
    if (!back || !req.picture || !req.picture->Surface() || req.picture->IsScreen()) return false;
    ISURFACE* source = req.picture->Surface();
    const int w = req.picture->Width();
    const int h = req.picture->Height();
    RECT src;
    if (!Clip(req.src, RECT{0, 0, w, h}, src)) return false;
    const int fw = src.right - src.left;
    const int fh = src.bottom - src.top;
    // Destination box in 64 bits: positions near the int range must not wrap.
    const int64_t x1 = int64_t(req.x) + fw;
    const int64_t y1 = int64_t(req.y) + fh;
    if (x1 <= clip.left || y1 <= clip.top || req.x >= clip.right || req.y >= clip.bottom) return true;
    RECT dest{req.x, req.y, static_cast<LONG>(std::min<int64_t>(x1, INT32_MAX)),
              static_cast<LONG>(std::min<int64_t>(y1, INT32_MAX))};
    RECT v;
    if (!Clip(dest, clip, v)) return true;

    auto mirrored = [&](const RECT& r) {
        RECT m = r;
        if (req.mirrorX) {
            m.left = w - r.right;
            m.right = w - r.left;
        }
        if (req.mirrorY) {
            m.top = h - r.bottom;
            m.bottom = h - r.top;
        }
        return m;
    };

    if (req.angle != 0) {
        // The back-end clips the turned picture to the box at (x, y) of the size of sourceRect;
        // shrinking that box clips the right and bottom without moving the picture.
        RECT box{src.left, src.top, src.left + (v.right - req.x), src.top + (v.bottom - req.y)};
        if (box.right <= box.left || box.bottom <= box.top) return true;
        ROTATION_PARAMS rotation{fw / 2.0f, fh / 2.0f, req.angle, mirrored(src)};
        return GuardBackend(req.picture->Name().c_str(), [&] {
            return back->BltFast(source, req.x, req.y, &box, req.mirrorX, req.mirrorY, &rotation);
        });
    }

    // The visible columns a..b and rows c..d of the drawn frame, mapped back into the picture.
    const int a = v.left - req.x;
    const int b = v.right - req.x;
    const int c = v.top - req.y;
    const int d = v.bottom - req.y;
    RECT part;
    part.left = src.left + (req.mirrorX ? fw - b : a);
    part.right = src.left + (req.mirrorX ? fw - a : b);
    part.top = src.top + (req.mirrorY ? fh - d : c);
    part.bottom = src.top + (req.mirrorY ? fh - c : d);

    if (!req.mirrorX && !req.mirrorY && (req.transform || req.light)) {
        bool done = GuardBackend(req.picture->Name().c_str(), [&] {
            return req.transform ? back->BltTransformed(source, &v, &part, req.transform)
                                 : back->BltTransformedLit(source, &v, &part, req.light);
        });
        if (done) return true;
    }
    RECT pass = mirrored(part);
    return GuardBackend(req.picture->Name().c_str(), [&] {
        return back->BltFast(source, v.left, v.top, &pass, req.mirrorX, req.mirrorY, nullptr);
    });
}

void ScreenRect(const RECT& r, COLORREF fill, COLORREF border, bool frameOnly) {
    ISURFACE* back = Backend::Get().BackBuffer();
    if (!back) return;
    RECT screen{0, 0, back->Width(), back->Height()};
    RECT v;
    if (!Clip(r, screen, v)) return;
    // Sides cut by the screen put their border outside it, where the back-end drops it.
    GuardBackend("back buffer", [&] {
        if (frameOnly)
            back->DrawFrame(&v, border);
        else
            back->DrawRect(&v, fill, border);
        return true;
    });
}

void SolidRect(const RECT& r, COLORREF colour) {
    ISURFACE* back = Backend::Get().BackBuffer();
    if (!back) return;
    RECT v;
    if (!Clip(r, RECT{0, 0, back->Width(), back->Height()}, v)) return;
    // The back-end rings its fill with the border just outside: fill the inside, ring the rest.
    RECT inner{v.left + 1, v.top + 1, v.right - 1, v.bottom - 1};
    GuardBackend("back buffer", [&] {
        back->DrawRect(&inner, colour, colour);
        return true;
    });
}

} // namespace lumen
