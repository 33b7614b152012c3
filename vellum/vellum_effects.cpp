// Transformed and lit drawing: the parts of the destination outside the effect are drawn
// plainly; the part inside is computed pixel by pixel into the source's scratch surface.
#include "vellum.h"

#include "library_state.h"
#include "swap_colour.h"

#include "tessel/kv_region.h"
#include "lumen/kv_lighting_effect.h"
#include "lumen/kv_transform.h"

#include <algorithm>

namespace {

// True when r is ordered (left ≤ right, top ≤ bottom) and lies within a width × height surface; an
// empty rectangle on an edge still passes, e.g. (10,0,10,0) on a 10 × 10 surface.
bool Inside(const RECT& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
           r.bottom <= height;
}

} // namespace

// Returns the scratch surface sized width × height, reused only when it already has a texture of
// exactly that size; any other size re-creates it in place, so alternating sizes rebuild it on
// each call. Null when no texture could be made; the surface stays owned by m_scratch.
Vellum* Vellum::Scratch(int width, int height) {
    if (m_scratch && m_scratch->m_texture && m_scratch->m_width == width && m_scratch->m_height == height)
        return m_scratch;
    if (!m_scratch) m_scratch = new Vellum;
    m_scratch->Create(width, height);
    m_scratch->EnsureTexture(false);
    return m_scratch->m_texture ? m_scratch : nullptr;
}

// Copies sourceRect of source to destination, plainly where the effect does not apply and through
// pass where it does. Returns false on bad arguments or a failed copy; a lost surface or a source
// without a sprite returns true with nothing drawn.
template <class Effect>
bool Vellum::BltEffect(Vellum* source, const RECT* destination, const RECT* sourceRect, Effect* effect,
                       PassFn<Effect> pass) {
    if (!m_isBackBuffer || !effect) return false;
    // The region is reset before the argument checks, so even a call refused for null rectangles
    // leaves it cleared.
    effect->ResetRegion();
    if (!destination || !sourceRect || !source) return false;
    // The sizes must match exactly, as nothing is stretched; the differences are taken in 64 bits
    // so extreme coordinates cannot overflow.
    if (int64_t(destination->right) - destination->left != int64_t(sourceRect->right) - sourceRect->left ||
        int64_t(destination->bottom) - destination->top != int64_t(sourceRect->bottom) - sourceRect->top)
        return false;
    if (!Device() || source->IsScreen() || source == this) return false;
    if (source->m_lost || m_lost || !source->m_sprite) return true;
    if (!Inside(*sourceRect, source->m_width, source->m_height)) return false;

    const KvRect dest(*destination);
    KvRect& area = *effect;
    KvRect meet;
    // With no overlap the sizes already match, so StretchBlt makes a one-to-one copy.
    if (!meet.IntersectRect(area, dest)) return StretchBlt(source, destination, sourceRect);
    // Adding these turns a destination point into its source point: destination (100,50)-(300,250)
    // with sourceRect (0,0)-(200,200) gives shifts -100 and -50, so destination (150,100) reads
    // source (50,50).
    const int shiftX = sourceRect->left - dest.left;
    const int shiftY = sourceRect->top - dest.top;
    auto plain = [&](const RECT& r) {
        const RECT from = {r.left + shiftX, r.top + shiftY, r.right + shiftX, r.bottom + shiftY};
        return BltFast(source, r.left, r.top, &from, false, false, nullptr);
    };
    const KvRegion outside(dest, area);
    for (POSITION pos = outside.GetHeadPosition(); pos;)
        if (!plain(outside.GetNext(pos))) return false;
    // Each rectangle of region2 inside dest is also copied without the effect; one that covers all
    // of dest ends the call.
    for (POSITION pos = effect->region2.GetHeadPosition(); pos;) {
        KvRect part;
        if (!part.IntersectRect(effect->region2.GetNext(pos), dest)) continue;
        if (!plain(part)) return false;
        if (part == dest) return true;
    }
    // With none of the effect's region in dest there is nothing left to compute.
    if (!effect->region.Intersects(dest)) return true;

    // Sized to the area but never larger than the source.
    Vellum* scratch =
        source->Scratch(std::min(area.Width(), source->m_width), std::min(area.Height(), source->m_height));
    if (!scratch) return false;
    // During the pass the area lies in the scratch surface's coordinates. It is set and put back
    // directly, so a locked effect is not left displaced and its flags stay as they were.
    const KvRect saved = area;
    const bool changed = effect->changed;
    const bool locked = effect->locked;
    const bool moved = effect->moved;
    // Continuing the example, an area of (150,100)-(250,200) equals meet and becomes
    // (0,0)-(100,100), and from is (50,50)-(150,150) in the source.
    area.OffsetRect(-meet.left, -meet.top);
    const RECT rect = {0, 0, meet.Width(), meet.Height()};
    const RECT from = {meet.left + shiftX, meet.top + shiftY, meet.right + shiftX, meet.bottom + shiftY};
    // The area, region and flags are restored whether the pass succeeded or not; only then is its
    // result checked.
    const bool ok = (scratch->*pass)(source, rect, from, effect);
    area = saved;
    effect->ResetRegion();
    effect->changed = changed;
    effect->locked = locked;
    effect->moved = moved;
    if (!ok) return false;
    // The computed block goes back to where meet lies in the destination.
    return BltFast(scratch, meet.left, meet.top, &rect, false, false, nullptr);
}

bool Vellum::BltTransformed(ISURFACE* source, const RECT* destination, const RECT* sourceRect,
                            KvTransform* transform) {
    return BltEffect<KvTransform>(static_cast<Vellum*>(source), destination, sourceRect, transform,
                                  &Vellum::DrawTransformed);
}

bool Vellum::BltTransformedLit(ISURFACE* source, const RECT* destination, const RECT* sourceRect,
                               KvLightingEffect* effect) {
    // The lit path also drops this surface's pixel cache before drawing; the transform path does
    // not.
    if (effect) effect->ResetRegion();
    DropPixelCache();
    return BltEffect<KvLightingEffect>(static_cast<Vellum*>(source), destination, sourceRect, effect,
                                       &Vellum::DrawTransformedLit);
}

// Reads the cached source pixel at (x, y) in source coordinates. False outside s, or for a
// colour-keyed source when the pixel's low 24 bits equal the key, its alpha ignored; texel is
// written even then.
bool Vellum::Pass::Source(int64_t x, int64_t y, uint32_t& texel) const {
    if (x < s.left || x >= s.right || y < s.top || y >= s.bottom) return false;
    texel = cache[y * pitch + x];
    return !(keyed && (texel & 0x00FFFFFFu) == key);
}

// Locks this scratch surface into pass.locked and points pass at the source's cached pixels; if
// the cache cannot be filled it unlocks again. bounds is rect clipped to this surface, so later
// writes stay inside it.
bool Vellum::BeginPass(Vellum* source, const RECT& rect, const RECT& s, Pass& pass) {
    DropPixelCache();
    if (!Lock(pass.locked)) return false;
    if (!source->FillPixelCache()) {
        Unlock(false);
        return false;
    }
    pass.cache = source->m_pixels.data();
    pass.pitch = source->m_width;
    pass.keyed = source->m_colorKeyed;
    pass.key = source->m_colorKey;
    pass.s = s;
    // These take scratch coordinates to source ones: rect (0,0)-(100,100) with s (50,50)-(150,150)
    // gives 50 and 50, so scratch (0,0) reads source (50,50).
    pass.shiftX = int64_t(s.left) - rect.left;
    pass.shiftY = int64_t(s.top) - rect.top;
    pass.bounds.IntersectRect(rect, RECT{0, 0, m_width, m_height});
    // Every pass starts from a transparent rectangle: nothing of an earlier pass shows through.
    for (int y = pass.bounds.top; y < pass.bounds.bottom; ++y)
        for (int x = pass.bounds.left; x < pass.bounds.right; ++x) pass.locked.At(x, y) = 0;
    return true;
}

// Calls column(r, c) for every column c of every rectangle r of the effect's region within bounds,
// between the effect's two notifications.
template <class Effect, class Column>
static void ForEachColumn(Effect* effect, const KvRect& bounds, Column column) {
    effect->OnPassBegin();
    for (POSITION pos = effect->region.GetHeadPosition(); pos;) {
        KvRect r;
        if (!r.IntersectRect(effect->region.GetNext(pos), bounds)) continue;
        for (int c = r.left; c < r.right; ++c) column(r, c);
    }
    effect->OnPassEnd();
}

// Fills each pixel of the effect's region from the source pixel the transform maps it to, using a
// whole column of mapped points from GetValue when one is given and calling Transform per pixel
// otherwise.
bool Vellum::DrawTransformed(Vellum* source, const RECT& rect, const RECT& s, KvTransform* transform) {
    transform->ResetRegion();
    Pass pass;
    if (!BeginPass(source, rect, s, pass)) return false;
    ForEachColumn(transform, pass.bounds, [&](const KvRect& r, int c) {
        const CPoint* column = nullptr;
        CPoint offset(0, 0);
        const bool precomputed = transform->GetValue(c, r.top, r.bottom, &column, &offset) && column;
        for (int y = r.top; y < r.bottom; ++y) {
            CPoint p;
            bool visible;
            if (precomputed) {
                p = column[y - r.top];
                // A precomputed point with a negative coordinate marks the pixel invisible; the
                // test comes before the offset is added.
                visible = p.x >= 0 && p.y >= 0;
                p += offset;
            } else {
                visible = transform->Transform(c, y, p);
            }
            uint32_t& out = pass.locked.At(c, y);
            uint32_t texel = 0;
            if (visible && pass.Source(p.x + pass.shiftX, p.y + pass.shiftY, texel)) {
                out = texel;
            } else {
                out &= 0x00FFFFFFu; // invisible: transparent
            }
        }
    });
    return Unlock(true);
}

// Lights each pixel of the region: the source pixel is read at the same position, not moved, and
// its alpha byte is kept.
bool Vellum::DrawTransformedLit(Vellum* source, const RECT& rect, const RECT& s, KvLightingEffect* effect) {
    effect->ResetRegion();
    Pass pass;
    if (!BeginPass(source, rect, s, pass)) return false;
    ForEachColumn(effect, pass.bounds, [&](const KvRect& r, int c) {
        const int* column = nullptr;
        CPoint offset(0, 0);
        const bool precomputed = effect->GetValue(c, r.top, r.bottom, &column, &offset) && column;
        int percent = 100;
        // A percentage from GetIntensity applies only with a precomputed column; otherwise light
        // is added at full strength.
        const bool scaled = precomputed && effect->GetIntensity(c, r.top, percent);
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t from = 0;
            // Pixels outside s or matching the colour key keep the zero BeginPass wrote.
            if (!pass.Source(c + pass.shiftX, y + pass.shiftY, from)) continue;
            int red = (from >> 16) & 0xFF, green = (from >> 8) & 0xFF, blue = from & 0xFF;
            if (precomputed) {
                const int light = column[y - r.top];
                const int sum = (red + green + blue) / 2;
                // Light is weighted by half the channel sum, so a black pixel (sum 0) is skipped
                // rather than divided by, and a light value of 0 or below adds nothing.
                if (light > 0 && sum != 0) {
                    // The light's low byte is for red, the next for green, the next for blue.
                    auto lit = [&](int channel, int lightByte) {
                        // Example: red 100, green 50, blue 50 give sum 100; a red light byte of 40
                        // adds 40 × 100 / 100 = 40, so red becomes 140, or 120 at 50 percent;
                        // anything above 255 is clamped.
                        int add = lightByte * channel / sum;
                        if (scaled) add = add * percent / 100;
                        return std::clamp(channel + add, 0, 255);
                    };
                    red = lit(red, light & 0xFF);
                    green = lit(green, (light >> 8) & 0xFF);
                    blue = lit(blue, (light >> 16) & 0xFF);
                }
            } else {
                // Without a precomputed column LightPixel changes the colour itself, pixel by
                // pixel.
                COLORREF colour = RGB(red, green, blue);
                effect->LightPixel(c, y, colour);
                red = GetRValue(colour);
                green = GetGValue(colour);
                blue = GetBValue(colour);
            }
            pass.locked.At(c, y) = (from & 0xFF000000u) | (static_cast<uint32_t>(red) << 16) |
                                   (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
        }
    });
    return Unlock(true);
}
