/*
 * Emulates a small set of GDI calls on in-memory bitmaps. Every bitmap, brush and pen is
 * registered in one table, and each device context points at one object of each kind. A new DC
 * starts with the three stock objects; SelectObject swaps in others and keeps per-object selection
 * counts, which DeleteObject checks before freeing. Drawing writes COLORREF values into the DC's
 * selected bitmap, clipped to its size.
 */
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

// GDI objects live in one table, so every handle the game passes is checked before use
// and a stale or foreign handle is refused instead of dereferenced.

namespace {

enum class Kind { Bitmap, Brush, Pen };

// Each object derives from its handle's pointee type, so the handle is the object's own address
// and static_cast converts between them.
struct Bitmap : HBITMAP__ {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};
struct Brush : HBRUSH__ {
    COLORREF colour = 0;
};
struct Pen : HPEN__ {
    COLORREF colour = 0;
};

// Table entry keyed by handle. stock marks the three built-in objects, which DeleteObject accepts
// but never frees.
struct Object {
    Kind kind;
    int selected = 0; // number of DCs holding it
    bool stock = false;
};

} // namespace

// A DC records whether it came from GetDC, plus its selected objects. These are never null, since
// NewDc starts them at the stocks.
struct HDC__ {
    bool window = false;
    Bitmap* bitmap = nullptr;
    Brush* brush = nullptr;
    Pen* pen = nullptr;
};

namespace {

// Coordinates beyond this are refused by Polygon: a line to them would take forever to walk.
constexpr long kMaxCoordinate = 1L << 20;
// Pixel cap for CreateCompatibleBitmap: 8192 x 8192 is exactly the limit.
constexpr long kMaxBitmapPixels = 64L * 1024 * 1024;

struct Gdi {
    std::unordered_map<HGDIOBJ, Object> objects;
    // The value is the window flag, matching HDC__::window.
    std::unordered_map<HDC, bool> dcs;
    Bitmap stockBitmap;
    Brush stockBrush;
    Pen stockPen;

    Gdi() {
        // Stock objects: what a new DC starts with, so selecting the old object back
        // really releases the game's own.
        stockBitmap.width = 1;
        stockBitmap.height = 1;
        stockBitmap.pixels.assign(1, 0);
        stockBrush.colour = RGB(255, 255, 255);
        stockPen.colour = RGB(0, 0, 0);
        objects[&stockBitmap] = Object{Kind::Bitmap, 0, true};
        objects[&stockBrush] = Object{Kind::Brush, 0, true};
        objects[&stockPen] = Object{Kind::Pen, 0, true};
    }
};

Gdi& State() {
    static Gdi* gdi = new Gdi; // never destroyed: handles may be released at exit
    return *gdi;
}

HDC__* CheckDc(HDC dc) {
    if (!dc) return nullptr;
    Gdi& g = State();
    // FreeDc erases a DC from this table, so a freed DC passed again answers null.
    return g.dcs.count(dc) ? dc : nullptr;
}

Object* Find(HGDIOBJ object) {
    if (!object) return nullptr;
    auto it = State().objects.find(object);
    return it == State().objects.end() ? nullptr : &it->second;
}

HDC NewDc(bool window) {
    Gdi& g = State();
    HDC dc = new HDC__;
    dc->window = window;
    dc->bitmap = &g.stockBitmap;
    dc->brush = &g.stockBrush;
    dc->pen = &g.stockPen;
    // Each open DC holds all three stock objects, so their counts grow with every DC.
    g.objects[&g.stockBitmap].selected++;
    g.objects[&g.stockBrush].selected++;
    g.objects[&g.stockPen].selected++;
    g.dcs[dc] = window;
    return dc;
}

void FreeDc(HDC dc) {
    Gdi& g = State();
    // Whatever the DC holds is released, so the game's own objects become deletable once their DC
    // is gone.
    if (Object* o = Find(dc->bitmap)) o->selected--;
    if (Object* o = Find(dc->brush)) o->selected--;
    if (Object* o = Find(dc->pen)) o->selected--;
    g.dcs.erase(dc);
    delete dc;
}

void Plot(Bitmap* bm, long x, long y, COLORREF colour) {
    if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return;
    bm->pixels[static_cast<size_t>(y) * bm->width + x] = colour;
}

// A line without its end pixel.
void Line(Bitmap* bm, long x0, long y0, long x1, long y1, COLORREF colour) {
    // Integer Bresenham walk. The loop stops on reaching (x1, y1) before plotting it, so (0,0) to
    // (3,1) plots (0,0), (1,0) and (2,1).
    const long dx = std::labs(x1 - x0);
    const long dy = -std::labs(y1 - y0);
    const long sx = x0 < x1 ? 1 : -1;
    const long sy = y0 < y1 ? 1 : -1;
    long err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        Plot(bm, x0, y0, colour);
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

} // namespace

HDC GetDC(HWND) {
    return NewDc(true);
}

int ReleaseDC(HWND, HDC dc) {
    HDC__* d = CheckDc(dc);
    // Only DCs from GetDC are accepted; a memory DC passed here answers 0 and stays alive.
    if (!d || !d->window) return 0;
    FreeDc(d);
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    return NewDc(false);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // Refuses an unknown DC, non-positive sizes and more than kMaxBitmapPixels pixels. A new
    // bitmap is all zeros and selected nowhere.
    if (!CheckDc(dc) || width <= 0 || height <= 0 || long(width) * long(height) > kMaxBitmapPixels)
        return nullptr;
    Bitmap* bm = new Bitmap;
    bm->width = width;
    bm->height = height;
    bm->pixels.assign(static_cast<size_t>(width) * height, 0);
    State().objects[bm] = Object{Kind::Bitmap};
    return bm;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HDC__* d = CheckDc(dc);
    Object* o = Find(object);
    if (!d || !o) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (o->kind) {
    case Kind::Bitmap: {
        Bitmap* bm = static_cast<Bitmap*>(static_cast<HBITMAP>(object));
        // Reselecting the current bitmap answers it and leaves the counts alone.
        if (bm == d->bitmap) return bm;
        if (o->selected > 0 && !o->stock) return nullptr; // a bitmap lives in one DC at a time
        previous = d->bitmap;
        d->bitmap = bm;
        break;
    }
    case Kind::Brush:
        previous = d->brush;
        d->brush = static_cast<Brush*>(static_cast<HBRUSH>(object));
        break;
    case Kind::Pen:
        previous = d->pen;
        d->pen = static_cast<Pen*>(static_cast<HPEN>(object));
        break;
    }
    // The replaced object's count drops and the new one's rises, keeping selected equal to the
    // number of DCs holding it. Brushes and pens may sit in many DCs at once.
    if (Object* p = Find(previous)) p->selected--;
    o->selected++;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    Object* o = Find(object);
    // A selected object cannot be deleted. A stock object answers TRUE but stays registered.
    if (!o || o->selected > 0) return FALSE;
    if (o->stock) return TRUE;
    const Kind kind = o->kind;
    // The entry is erased before the delete, so the freed address is no longer found in the table.
    State().objects.erase(object);
    switch (kind) {
    case Kind::Bitmap:
        delete static_cast<Bitmap*>(static_cast<HBITMAP>(object));
        break;
    case Kind::Brush:
        delete static_cast<Brush*>(static_cast<HBRUSH>(object));
        break;
    case Kind::Pen:
        delete static_cast<Pen*>(static_cast<HPEN>(object));
        break;
    }
    return TRUE;
}

BOOL DeleteDC(HDC dc) {
    HDC__* d = CheckDc(dc);
    if (!d) return FALSE;
    FreeDc(d);
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    HDC__* d = CheckDc(dc);
    if (!d) return CLR_INVALID;
    Bitmap* bm = d->bitmap;
    if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return CLR_INVALID;
    // The top byte is cleared, so GetPixel answers colours in 0x00BBGGRR form.
    colour &= 0x00FFFFFFu;
    bm->pixels[static_cast<size_t>(y) * bm->width + x] = colour;
    return colour;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour) {
    return SetPixel(dc, x, y, colour) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    HDC__* d = CheckDc(dc);
    if (!d) return CLR_INVALID;
    const Bitmap* bm = d->bitmap;
    if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return CLR_INVALID;
    return bm->pixels[static_cast<size_t>(y) * bm->width + x];
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    Brush* b = new Brush;
    b->colour = colour & 0x00FFFFFFu;
    State().objects[b] = Object{Kind::Brush};
    return b;
}

HPEN CreatePen(int style, int, COLORREF colour) {
    // Other styles answer null; the width argument is not read.
    if (style != PS_SOLID) return nullptr;
    Pen* p = new Pen;
    p->colour = colour & 0x00FFFFFFu;
    State().objects[p] = Object{Kind::Pen};
    return p;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    HDC__* d = CheckDc(dc);
    if (!d || !points || count < 2) return FALSE;
    for (int i = 0; i < count; ++i) {
        // Every vertex is checked first, so an out-of-range polygon draws neither fill nor
        // outline.
        if (std::labs(points[i].x) > kMaxCoordinate || std::labs(points[i].y) > kMaxCoordinate) return FALSE;
    }
    Bitmap* bm = d->bitmap;

    // Fill: pixel centres inside by the even-odd rule.
    long minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min<long>(minY, points[i].y);
        maxY = std::max<long>(maxY, points[i].y);
    }
    minY = std::max<long>(minY, 0);
    // Only rows inside the bitmap are scanned; a polygon wholly above or below it leaves minY >
    // maxY and fills nothing.
    maxY = std::min<long>(maxY, bm->height - 1);
    std::vector<double> crossings;
    crossings.reserve(static_cast<size_t>(count));
    for (long y = minY; y <= maxY; ++y) {
        // Each row is sampled at its pixel centres, half a pixel down.
        const double yc = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            // An edge counts only when exactly one endpoint is at or below yc. This skips
            // horizontal edges, so b.y - a.y is never zero below.
            if ((a.y <= yc) != (b.y <= yc)) {
                // X where the edge crosses yc, by linear interpolation along the edge.
                crossings.push_back(a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixels whose centre x + 0.5 lies in [from, to).
            long from = static_cast<long>(std::ceil(crossings[k] - 0.5));
            long to = static_cast<long>(std::ceil(crossings[k + 1] - 0.5));
            from = std::max<long>(from, 0);
            to = std::min<long>(to, bm->width);
            for (long x = from; x < to; ++x)
                bm->pixels[static_cast<size_t>(y) * bm->width + x] = d->brush->colour;
        }
    }

    // Outline: each line without its end pixel, the closing edge included.
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        // The outline is drawn after the fill, so pen pixels overwrite brush pixels on the border.
        Line(bm, a.x, a.y, b.x, b.y, d->pen->colour);
    }
    return TRUE;
}
