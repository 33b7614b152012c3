/*
 * Holds each surface's reference-counted picture and keeps every live surface in one intrusive
 * doubly linked list, so that RestoreAll can reach them all. Writes first go through
 * WritablePicture, which may swap in a private copy. Drawing then goes either to the picture or,
 * when the picture is the screen, to the back-end's screen rectangle call. BltFast is the path
 * into the back buffer and adds the kernel's screen shake.
 */
#include "lumen/kv_surface.h"

#include "lumen/blit.h"
#include "lumen/kernel.h"
#include "lumen/picture.h"

#include <algorithm>
#include <vector>

namespace {

struct SurfaceList {
    KvSurface* head = nullptr;
};

SurfaceList& Surfaces() {
    static SurfaceList* list = new SurfaceList; // never destroyed: file-scope surfaces die late
    return *list;
}

// Coordinates far outside any surface are pinned so the back-end's arithmetic cannot overflow.
constexpr LONG kPolygonLimit = 1 << 20;

} // namespace

// New surfaces are pushed at the head of the list.
KvSurface::KvSurface() {
    SurfaceList& list = Surfaces();
    m_nextSurface = list.head;
    if (m_nextSurface) m_nextSurface->m_prevSurface = this;
    list.head = this;
}

// A null m_prevSurface marks the head. The head check keeps a surface that is not the head from
// overwriting it.
KvSurface::~KvSurface() {
    DropPicture();
    SurfaceList& list = Surfaces();
    if (m_prevSurface)
        m_prevSurface->m_nextSurface = m_nextSurface;
    else if (list.head == this)
        list.head = m_nextSurface;
    if (m_nextSurface) m_nextSurface->m_prevSurface = m_prevSurface;
}

// The next link is read before each callback, so the current surface may leave the list inside
// OnRestore.
void KvSurface::RestoreAll() {
    for (KvSurface* s = Surfaces().head; s;) {
        KvSurface* next = s->m_nextSurface;
        s->OnRestore(true);
        s = next;
    }
}

void KvSurface::AdoptPicture(lumen::Picture* picture) {
    if (m_picture) m_picture->Release();
    m_picture = picture;
    OnPictureChanged();
}

// The screen picture is never shared, so sharing it leaves this surface empty. The extra reference
// is taken before AdoptPicture releases the old picture.
void KvSurface::SharePicture(const KvSurface& other) {
    if (other.m_picture == m_picture) return;
    lumen::Picture* p = other.m_picture;
    if (p && !p->IsScreen())
        p->AddRef();
    else
        p = nullptr;
    AdoptPicture(p);
}

void KvSurface::DropPicture() {
    if (!m_picture) return;
    m_picture->Release();
    m_picture = nullptr;
    OnPictureChanged();
}

lumen::Picture* KvSurface::WritablePicture() {
    if (!m_picture) return nullptr;
    lumen::Picture* p = m_picture->Writable();
    if (!p) return nullptr;
    // A private copy holds the same pixels: nothing changes for the owner.
    m_picture = p;
    return p;
}

int KvSurface::Width() const {
    return m_picture ? m_picture->Width() : 0;
}
int KvSurface::Height() const {
    return m_picture ? m_picture->Height() : 0;
}

bool KvSurface::SetAlpha(int percent) {
    lumen::Picture* p = WritablePicture();
    return p && p->SetAlpha(percent);
}

bool KvSurface::SetColorKey(COLORREF colour) {
    lumen::Picture* p = WritablePicture();
    return p && p->SetColorKey(colour);
}

// On the screen, the rectangle goes to the back-end unclipped. An empty or inverted rectangle
// draws nothing. For example, r {-5,0,10,10} on a 20x20 picture fills {0,1,9,9}, and draws its
// top, bottom and right edges clipped to x >= 0. The left edge lies wholly outside, so it is
// skipped.
void KvSurface::DrawRect(const RECT& r, COLORREF fill, COLORREF border) {
    lumen::Picture* p = WritablePicture();
    if (!p) return;
    if (p->IsScreen()) {
        lumen::ScreenRect(r, fill, border, false);
        return;
    }
    const RECT bounds{0, 0, p->Width(), p->Height()};
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (r.left >= 0 && r.top >= 0 && r.right <= bounds.right && r.bottom <= bounds.bottom) {
        p->DrawRect(r, fill, border);
        return;
    }
    // Partly outside: the inside and each edge that lies on the surface, drawn solid, so the
    // border stays on the rectangle's own edges and nothing outside is touched.
    RECT part;
    if (lumen::Clip(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, bounds, part))
        p->DrawRect(part, fill, fill);
    const RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top, r.left + 1, r.bottom},
                           {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& e : edges)
        if (lumen::Clip(e, bounds, part)) p->DrawRect(part, border, border);
}

// The screen check reads m_picture directly, so filling the screen never asks for a writable
// picture.
void KvSurface::Fill(COLORREF colour, int) {
    lumen::Picture* p = m_picture;
    if (!p) return;
    if (p->IsScreen()) {
        lumen::ScreenRect(RECT{0, 0, p->Width(), p->Height()}, colour, colour, false);
        return;
    }
    DrawRect(RECT{0, 0, p->Width(), p->Height()}, colour, colour);
}

// Bounds are checked before mirroring and before WritablePicture, so an out-of-range call never
// forces a private copy. With width 10, mirrored x 2 addresses pixel 7.
void KvSurface::SetPixel(int x, int y, COLORREF colour, bool mirrorX, bool mirrorY) {
    if (!m_picture || m_picture->IsScreen()) return;
    const int w = m_picture->Width();
    const int h = m_picture->Height();
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    if (mirrorX) x = w - 1 - x;
    if (mirrorY) y = h - 1 - y;
    lumen::Picture* p = WritablePicture();
    if (!p) return;
    PIXEL_WRITE px{colour, x, y};
    p->SetPixels(&px, 1);
}

// An empty surface, a position outside it or a failed read all give CLR_INVALID. The opacity that
// ReadPixel reports is not used.
COLORREF KvSurface::GetPixel(int x, int y, bool mirrorX, bool mirrorY) {
    if (!m_picture) return CLR_INVALID;
    const int w = m_picture->Width();
    const int h = m_picture->Height();
    if (x < 0 || y < 0 || x >= w || y >= h) return CLR_INVALID;
    if (mirrorX) x = w - 1 - x;
    if (mirrorY) y = h - 1 - y;
    COLORREF colour = 0;
    bool opaque = false;
    if (!m_picture->ReadPixel(x, y, colour, opaque)) return CLR_INVALID;
    return colour;
}

// Between 2 and 65536 points are accepted. A pinned copy goes to the back-end, so the caller's
// array is left as it was.
bool KvSurface::Polygon(const POINT* points, int count, COLORREF fill, COLORREF pen) {
    if (!points || count < 2 || count > 65536) return false;
    lumen::Picture* p = WritablePicture();
    if (!p || p->IsScreen()) return false;
    std::vector<POINT> pinned(points, points + count);
    for (POINT& pt : pinned) {
        pt.x = std::clamp(pt.x, -kPolygonLimit, kPolygonLimit);
        pt.y = std::clamp(pt.y, -kPolygonLimit, kPolygonLimit);
    }
    return p->Polygon(pinned.data(), count, fill, pen);
}

// The shake offset is added to the target position, and the screen bounds are passed to Blit along
// with the request.
bool KvSurface::BltFast(int x, int y, const RECT& src, bool mirrorX, bool mirrorY) {
    if (!m_picture || m_picture->IsScreen()) return false;
    lumen::Kernel& k = lumen::Kernel::Get();
    POINT shake = k.ScreenShakeOffset();
    lumen::BlitRequest req;
    req.picture = m_picture;
    req.src = src;
    req.x = x + shake.x;
    req.y = y + shake.y;
    req.mirrorX = mirrorX;
    req.mirrorY = mirrorY;
    return lumen::Blit(req, k.ScreenBounds());
}
