/*
 * Reference-counted wrapper around a back-end surface that records how the surface was made: a
 * file with a colour key, a file with a mask, a blank size, or the screen. That record lets the
 * surface be rebuilt. Every live picture sits in one intrusive doubly linked list.
 * ReleaseAllSurfaces drops every surface through that list, and RestoreAll rebuilds those that
 * still have one. Each change bumps a version, which lets Opacity cache its mask until the next
 * change; Writable splits a shared picture into a private copy before it is edited.
 */
#include "lumen/picture.h"

#include "lumen/backend.h"
#include "tessel/kv_log.h"

#include <algorithm>

namespace lumen {
namespace {

// Sides above this are refused whatever the budget says (the decoders refuse them too).
constexpr int kMaxSide = 16384;

struct PictureList {
    Picture* head = nullptr;
    int count = 0;
};

PictureList& List() {
    static PictureList* list = new PictureList; // never destroyed: pictures outlive static order
    return *list;
}

COLORREF FromBackendColour(DWORD rgb) {
    // Swaps the lowest and third bytes; for example, 0x112233 becomes 0x332211.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

ISURFACE* NewSurfaceFor(const char* what) {
    // Without an open display no surface can be made; the result is null with a warning.
    if (!Backend::Get().IsOpen()) {
        KvLog(KV_WARN, "cannot make picture %s: the display is not open", what);
        return nullptr;
    }
    ISURFACE* s = Backend::Get().NewSurface();
    if (!s) KvLog(KV_WARN, "cannot make picture %s: the back-end refused a surface", what);
    return s;
}

} // namespace

void LogBackendThrow(const char* what, const char* text) {
    // Null arguments are replaced with generic text.
    KvLog(KV_WARN, "%s: %s", what ? what : "back-end", text ? text : "error");
}

Picture::~Picture() {
    // A Screen picture wraps a back buffer it does not own, so its surface is never released here.
    if (m_surface && m_kind != Kind::Screen) m_surface->Release();
    m_surface = nullptr;
    // Unlinking on destruction keeps the global list from holding a freed picture.
    Unlink();
}

void Picture::Link() {
    PictureList& list = List();
    m_next = list.head;
    // New pictures are pushed at the head.
    if (m_next) m_next->m_prev = this;
    list.head = this;
    ++list.count;
}

void Picture::Unlink() {
    PictureList& list = List();
    // A picture with no predecessor that is not the head is not in the list, so the call returns
    // without touching the count.
    if (m_prev)
        m_prev->m_next = m_next;
    else if (list.head == this)
        list.head = m_next;
    else
        return;
    if (m_next) m_next->m_prev = m_prev;
    m_prev = m_next = nullptr;
    --list.count;
}

int Picture::LiveCount() {
    return List().count;
}

void Picture::Release() {
    // The picture deletes itself when its last reference goes; it must not be used after that
    // call.
    if (--m_refs <= 0) delete this;
}

void Picture::Changed(bool edited) {
    ++m_version;
    // The version changes on every change, but only pixel drawing marks the picture as edited.
    // Build reads that mark when deciding whether to copy pixels.
    if (edited) m_edited = true;
}

Picture* Picture::LoadKeyed(const char* file, bool colorKey) {
    const char* name = file ? file : "";
    ISURFACE* s = NewSurfaceFor(name);
    if (!s) return nullptr;
    auto* p = new Picture;
    p->m_kind = Kind::Keyed;
    p->m_file = name;
    p->m_colorKey = colorKey;
    // Linked before Build so that the delete on failure unlinks it; Build has already released the
    // surface by then.
    p->Link();
    if (!p->Build(s)) {
        KvLog(KV_WARN, "cannot load picture %s", name);
        delete p;
        return nullptr;
    }
    return p;
}

Picture* Picture::LoadMasked(const char* file, const char* mask) {
    const char* name = file ? file : "";
    ISURFACE* s = NewSurfaceFor(name);
    if (!s) return nullptr;
    auto* p = new Picture;
    p->m_kind = Kind::Masked;
    p->m_file = name;
    p->m_mask = mask ? mask : "";
    p->Link();
    if (!p->Build(s)) {
        KvLog(KV_WARN, "cannot load picture %s with mask %s", name, p->m_mask.c_str());
        delete p;
        return nullptr;
    }
    return p;
}

Picture* Picture::MakeBlank(int width, int height, Kind kind) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        KvLog(KV_WARN, "blank surface of %d x %d refused", width, height);
        return nullptr;
    }
    // Four bytes per pixel; for example, 1024 x 1024 needs 4 MiB. The memory check applies only
    // with the back-end open, because otherwise NewSurfaceFor refuses anyway.
    uint64_t bytes = uint64_t(width) * uint64_t(height) * 4u;
    uint64_t free = Backend::Get().FreeVideoMemory();
    if (Backend::Get().IsOpen() && bytes > free) {
        KvLog(KV_WARN, "blank surface of %d x %d refused: beyond the free video memory", width, height);
        return nullptr;
    }
    ISURFACE* s = NewSurfaceFor("(blank)");
    if (!s) return nullptr;
    auto* p = new Picture;
    // Any kind other than Transparent becomes Blank.
    p->m_kind = kind == Kind::Transparent ? Kind::Transparent : Kind::Blank;
    p->m_file = "(blank)";
    p->m_width = width;
    p->m_height = height;
    // Stored in the record so that Build applies it to the surface now and on every rebuild.
    if (p->m_kind == Kind::Transparent) p->m_alphaPercent = 100;
    p->Link();
    if (!p->Build(s)) {
        KvLog(KV_WARN, "cannot make a blank surface of %d x %d", width, height);
        delete p;
        return nullptr;
    }
    return p;
}

Picture* Picture::Screen(ISURFACE* surface) {
    // No Build here: the surface is used as given and never loaded, and a null surface leaves the
    // size at zero.
    auto* p = new Picture;
    p->m_kind = Kind::Screen;
    p->m_surface = surface;
    p->m_file = "(back buffer)";
    if (surface) {
        p->m_width = surface->Width();
        p->m_height = surface->Height();
    }
    p->Link();
    return p;
}

bool Picture::Build(ISURFACE* s, const Picture* pixelsFrom) {
    // Build takes s over: on any failure it releases s and clears the size.
    m_surface = s;
    const char* what = m_file.c_str();
    bool ok = GuardBackend(what, [&] {
        switch (m_kind) {
        case Kind::Keyed:
            return s->Load(m_file.c_str(), m_colorKey, false);
        case Kind::Masked:
            return s->LoadWithMask(m_file.c_str(), m_mask.c_str(), false);
        case Kind::Blank:
        case Kind::Transparent:
            return s->Create(m_width, m_height);
        case Kind::Screen:
            return true;
        }
        return false;
    });
    // Pictures loaded from a file take their size from the loaded surface; an empty result counts
    // as failure.
    if (ok && (m_kind == Kind::Keyed || m_kind == Kind::Masked)) {
        m_width = s->Width();
        m_height = s->Height();
        ok = m_width > 0 && m_height > 0;
    }
    if (!ok) {
        s->Release();
        m_surface = nullptr;
        m_width = m_height = 0;
        return false;
    }
    // Pixels are copied from the source only if it was drawn into, or if this is a Blank, whose
    // contents exist only as pixels. A loaded, unedited picture already got its pixels from its
    // file.
    if (pixelsFrom && pixelsFrom->m_surface && (pixelsFrom->m_edited || m_kind == Kind::Blank)) {
        RECT all{0, 0, m_width, m_height};
        GuardBackend(what, [&] { return s->CopyPixels(pixelsFrom->m_surface, 0, 0, &all); });
    }
    // The key and alpha held in the record are applied again, so a rebuilt surface matches the old
    // one.
    if (m_keyColour != 0xFFFFFFFFu) GuardBackend(what, [&] { return s->SetColorKey(m_keyColour); });
    if (m_alphaPercent >= 0) GuardBackend(what, [&] { return s->SetAlpha(m_alphaPercent); });
    // The version bump invalidates any cached opacity.
    ++m_version;
    return true;
}

Picture* Picture::Writable() {
    // An unshared picture and the screen are edited in place.
    if (m_refs <= 1 || m_kind == Kind::Screen) return this;
    ISURFACE* s = NewSurfaceFor(m_file.c_str());
    if (!s) return nullptr;
    auto* copy = new Picture;
    copy->m_kind = m_kind;
    copy->m_file = m_file;
    copy->m_mask = m_mask;
    copy->m_colorKey = m_colorKey;
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_alphaPercent = m_alphaPercent;
    copy->m_keyColour = m_keyColour;
    copy->m_edited = m_edited;
    copy->Link();
    if (!copy->Build(s, this)) {
        KvLog(KV_WARN, "cannot copy picture %s for writing", m_file.c_str());
        delete copy;
        return nullptr;
    }
    // The caller's reference moves to the copy; the count drops only after success, so a failed
    // copy leaves the sharing as it was.
    --m_refs;
    return copy;
}

bool Picture::SetAlpha(int percent) {
    if (!m_surface || m_kind == Kind::Screen) return false;
    bool ok = GuardBackend(m_file.c_str(), [&] { return m_surface->SetAlpha(percent); });
    // The value is recorded only on success, but the version is bumped either way. Alpha is part
    // of the record, so the picture is not marked as edited.
    if (ok) m_alphaPercent = percent;
    Changed(false);
    return ok;
}

bool Picture::SetColorKey(COLORREF colour) {
    if (!m_surface || m_kind == Kind::Screen) return false;
    bool ok = GuardBackend(m_file.c_str(), [&] { return m_surface->SetColorKey(colour); });
    if (ok) m_keyColour = colour;
    Changed(false);
    return ok;
}

void Picture::DrawRect(const RECT& r, COLORREF fill, COLORREF border) {
    if (!m_surface) return;
    GuardBackend(m_file.c_str(), [&] {
        // The back-end's result is ignored; marking the picture as edited makes a later copy carry
        // these pixels.
        m_surface->DrawRect(&r, fill, border);
        return true;
    });
    Changed(true);
}

void Picture::DrawFrame(const RECT& r, COLORREF colour) {
    if (!m_surface) return;
    GuardBackend(m_file.c_str(), [&] {
        m_surface->DrawFrame(&r, colour);
        return true;
    });
    Changed(true);
}

bool Picture::SetPixels(const PIXEL_WRITE* pixels, unsigned count) {
    // A count of zero is refused before the back-end is called.
    if (!m_surface || m_kind == Kind::Screen || count == 0) return false;
    bool ok = GuardBackend(m_file.c_str(), [&] { return m_surface->SetPixels(pixels, count); });
    Changed(true);
    return ok;
}

bool Picture::Polygon(const POINT* points, int count, COLORREF fill, COLORREF pen) {
    if (!m_surface || m_kind == Kind::Screen) return false;
    bool ok = GuardBackend(m_file.c_str(), [&] { return m_surface->Polygon(points, count, fill, pen); });
    Changed(true);
    return ok;
}

const uint8_t* Picture::Opacity() {
    if (!m_surface || m_kind == Kind::Screen || m_width <= 0 || m_height <= 0) return nullptr;
    // The cached mask is returned as long as the version has not changed since it was built.
    if (m_opacityVersion == m_version && !m_opacity.empty()) return m_opacity.data();
    size_t n = size_t(m_width) * size_t(m_height);
    std::vector<KvPixel> pixels(n);
    RECT all{0, 0, m_width, m_height};
    bool ok =
        GuardBackend(m_file.c_str(), [&] { return m_surface->GetPixels(&all, pixels.data(), false, false); });
    if (!ok) return nullptr;
    m_opacity.resize(n);
    // A uniform transparency does not make a picture pass through others: only the key does.
    bool uniform = m_alphaPercent >= 0 && m_kind != Kind::Transparent;
    bool keyed = m_surface->IsColorKeyed();
    // Colours are compared on their low 24 bits only.
    DWORD key = m_surface->GetColorKey() & 0xFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        // Example: with uniform alpha and a key set, pixels of the key colour become 0 and all
        // others 1, whatever their own transparency. Otherwise a pixel is opaque when its
        // transparency is below 256.
        if (uniform)
            m_opacity[i] = !(keyed && (pixels[i].colour & 0xFFFFFF) == key);
        else
            m_opacity[i] = pixels[i].transparency < 256;
    }
    m_opacityVersion = m_version;
    return m_opacity.data();
}

bool Picture::ReadPixel(int x, int y, COLORREF& colour, bool& opaque) {
    if (!m_surface || m_kind == Kind::Screen || x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    KvPixel px{0, 256};
    RECT r{x, y, x + 1, y + 1};
    bool ok = GuardBackend(m_file.c_str(), [&] { return m_surface->GetPixels(&r, &px, false, false); });
    if (!ok) return false;
    // Converted into COLORREF byte order.
    colour = FromBackendColour(px.colour);
    opaque = px.transparency < 256;
    return true;
}

void Picture::ReleaseAllSurfaces() {
    // Afterwards every picture has no surface and a zero size, and the version bump drops its
    // cached opacity. Screen surfaces are forgotten, not released.
    for (Picture* p = List().head; p; p = p->m_next) {
        if (p->m_surface && p->m_kind != Kind::Screen) p->m_surface->Release();
        p->m_surface = nullptr;
        p->m_width = p->m_height = 0;
        p->m_opacity.clear();
        ++p->m_version;
    }
}

void Picture::RestoreAll() {
    for (Picture* p = List().head; p; p = p->m_next) {
        if (!p->m_surface || p->m_kind == Kind::Screen) continue;
        ISURFACE* s = p->m_surface;
        // The result of Restore is ignored; Build then reloads the recipe into the same surface,
        // and on failure it releases the surface and clears it.
        GuardBackend(p->m_file.c_str(), [&] { return s->Restore(); });
        // The pixels drawn since the load are gone with the device; the recipe brings the rest.
        p->m_edited = false;
        if (!p->Build(s, nullptr)) KvLog(KV_WARN, "cannot restore picture %s", p->m_file.c_str());
    }
}

} // namespace lumen
