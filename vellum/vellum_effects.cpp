// Transformed and lit drawing: the parts of the destination outside the effect are drawn
// plainly; the part inside is computed pixel by pixel into the source's scratch surface.
#include "vellum.h"

#include "library_state.h"
#include "swap_colour.h"

#include "engine_headers/kv_region.h"
#include "lumen/kv_lighting_effect.h"
#include "lumen/kv_transform.h"

#include <algorithm>

namespace {

bool Inside(const RECT& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
           r.bottom <= height;
}

} // namespace

Vellum* Vellum::Scratch(int width, int height) {
    if (m_scratch && m_scratch->m_texture && m_scratch->m_width == width && m_scratch->m_height == height)
        return m_scratch;
    if (!m_scratch) m_scratch = new Vellum;
    m_scratch->Create(width, height);
    m_scratch->EnsureTexture(false);
    return m_scratch->m_texture ? m_scratch : nullptr;
}

template <class Effect>
bool Vellum::BltEffect(Vellum* source, const RECT* destination, const RECT* sourceRect, Effect* effect,
                       PassFn<Effect> pass) {
    if (!m_isBackBuffer || !effect) return false;
    effect->ResetRegion();
    if (!destination || !sourceRect || !source) return false;
    if (int64_t(destination->right) - destination->left != int64_t(sourceRect->right) - sourceRect->left ||
        int64_t(destination->bottom) - destination->top != int64_t(sourceRect->bottom) - sourceRect->top)
        return false;
    if (!Device() || source->IsScreen() || source == this) return false;
    if (source->m_lost || m_lost || !source->m_sprite) return true;
    if (!Inside(*sourceRect, source->m_width, source->m_height)) return false;

    const KvRect dest(*destination);
    KvRect& area = *effect;
    KvRect meet;
    if (!meet.IntersectRect(area, dest)) return StretchBlt(source, destination, sourceRect);
    const int shiftX = sourceRect->left - dest.left;
    const int shiftY = sourceRect->top - dest.top;
    auto plain = [&](const RECT& r) {
        const RECT from = {r.left + shiftX, r.top + shiftY, r.right + shiftX, r.bottom + shiftY};
        return BltFast(source, r.left, r.top, &from, false, false, nullptr);
    };
    const KvRegion outside(dest, area);
    for (POSITION pos = outside.GetHeadPosition(); pos;)
        if (!plain(outside.GetNext(pos))) return false;
    for (POSITION pos = effect->region2.GetHeadPosition(); pos;) {
        KvRect part;
        if (!part.IntersectRect(effect->region2.GetNext(pos), dest)) continue;
        if (!plain(part)) return false;
        if (part == dest) return true;
    }
    if (!effect->region.Intersects(dest)) return true;

    Vellum* scratch =
        source->Scratch(std::min(area.Width(), source->m_width), std::min(area.Height(), source->m_height));
    if (!scratch) return false;
    // During the pass the area lies in the scratch surface's coordinates. It is set and put back
    // directly, so a locked effect is not left displaced and its flags stay as they were.
    const KvRect saved = area;
    const bool changed = effect->changed;
    const bool locked = effect->locked;
    const bool moved = effect->moved;
    area.OffsetRect(-meet.left, -meet.top);
    const RECT rect = {0, 0, meet.Width(), meet.Height()};
    const RECT from = {meet.left + shiftX, meet.top + shiftY, meet.right + shiftX, meet.bottom + shiftY};
    const bool ok = (scratch->*pass)(source, rect, from, effect);
    area = saved;
    effect->ResetRegion();
    effect->changed = changed;
    effect->locked = locked;
    effect->moved = moved;
    if (!ok) return false;
    return BltFast(scratch, meet.left, meet.top, &rect, false, false, nullptr);
}

bool Vellum::BltTransformed(ISURFACE* source, const RECT* destination, const RECT* sourceRect,
                            KvTransform* transform) {
    return BltEffect<KvTransform>(static_cast<Vellum*>(source), destination, sourceRect, transform,
                                  &Vellum::DrawTransformed);
}

bool Vellum::BltTransformedLit(ISURFACE* source, const RECT* destination, const RECT* sourceRect,
                               KvLightingEffect* effect) {
    if (effect) effect->ResetRegion();
    DropPixelCache();
    return BltEffect<KvLightingEffect>(static_cast<Vellum*>(source), destination, sourceRect, effect,
                                       &Vellum::DrawTransformedLit);
}

bool Vellum::BeginPass(Vellum* source, const RECT& rect, Locked& locked) {
    DropPixelCache();
    if (!Lock(locked)) return false;
    if (!source->FillPixelCache()) {
        Unlock(false);
        return false;
    }
    // Every pass starts from a transparent rectangle: nothing of an earlier pass shows through.
    const int x0 = std::max<int>(rect.left, 0), x1 = std::min<int>(rect.right, m_width);
    const int y0 = std::max<int>(rect.top, 0), y1 = std::min<int>(rect.bottom, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) locked.At(x, y) = 0;
    return true;
}

bool Vellum::DrawTransformed(Vellum* source, const RECT& rect, const RECT& s, KvTransform* transform) {
    transform->ResetRegion();
    Locked locked;
    if (!BeginPass(source, rect, locked)) return false;
    const uint32_t* cache = source->m_pixels.data();
    const int pitch = source->m_width;
    const bool keyed = source->m_colorKeyed;
    const DWORD key = source->m_colorKey;
    const int64_t shiftX = int64_t(s.left) - rect.left;
    const int64_t shiftY = int64_t(s.top) - rect.top;
    KvRect bounds;
    if (!bounds.IntersectRect(rect, RECT{0, 0, m_width, m_height})) return Unlock(false);
    transform->OnPassBegin();
    for (POSITION pos = transform->region.GetHeadPosition(); pos;) {
        KvRect r;
        if (!r.IntersectRect(transform->region.GetNext(pos), bounds)) continue;
        for (int c = r.left; c < r.right; ++c) {
            const CPoint* column = nullptr;
            CPoint offset(0, 0);
            const bool precomputed = transform->GetValue(c, r.top, r.bottom, &column, &offset) && column;
            for (int y = r.top; y < r.bottom; ++y) {
                CPoint p;
                bool visible;
                if (precomputed) {
                    p = column[y - r.top];
                    visible = p.x >= 0 && p.y >= 0;
                    p += offset;
                } else {
                    visible = transform->Transform(c, y, p);
                }
                uint32_t& out = locked.At(c, y);
                if (visible) {
                    const int64_t sx = p.x + shiftX;
                    const int64_t sy = p.y + shiftY;
                    visible = sx >= s.left && sx < s.right && sy >= s.top && sy < s.bottom;
                    if (visible) {
                        const uint32_t from = cache[sy * pitch + sx];
                        visible = !(keyed && (from & 0x00FFFFFFu) == key);
                        if (visible) out = from;
                    }
                }
                if (!visible) out &= 0x00FFFFFFu;
            }
        }
    }
    transform->OnPassEnd();
    return Unlock(true);
}

bool Vellum::DrawTransformedLit(Vellum* source, const RECT& rect, const RECT& s, KvLightingEffect* effect) {
    effect->ResetRegion();
    Locked locked;
    if (!BeginPass(source, rect, locked)) return false;
    const uint32_t* cache = source->m_pixels.data();
    const int pitch = source->m_width;
    const bool keyed = source->m_colorKeyed;
    const DWORD key = source->m_colorKey;
    const int64_t shiftX = int64_t(s.left) - rect.left;
    const int64_t shiftY = int64_t(s.top) - rect.top;
    KvRect bounds;
    if (!bounds.IntersectRect(rect, RECT{0, 0, m_width, m_height})) return Unlock(false);
    effect->OnPassBegin();
    for (POSITION pos = effect->region.GetHeadPosition(); pos;) {
        KvRect r;
        if (!r.IntersectRect(effect->region.GetNext(pos), bounds)) continue;
        for (int c = r.left; c < r.right; ++c) {
            const int* column = nullptr;
            CPoint offset(0, 0);
            const bool precomputed = effect->GetValue(c, r.top, r.bottom, &column, &offset) && column;
            int percent = 100;
            const bool scaled = precomputed && effect->GetIntensity(c, r.top, percent);
            for (int y = r.top; y < r.bottom; ++y) {
                const int64_t sx = c + shiftX;
                const int64_t sy = y + shiftY;
                if (sx < s.left || sx >= s.right || sy < s.top || sy >= s.bottom) continue;
                const uint32_t from = cache[sy * pitch + sx];
                if (keyed && (from & 0x00FFFFFFu) == key) continue;
                int red = (from >> 16) & 0xFF, green = (from >> 8) & 0xFF, blue = from & 0xFF;
                if (precomputed) {
                    const int light = column[y - r.top];
                    const int sum = (red + green + blue) / 2;
                    if (light > 0 && sum != 0) {
                        // The light's low byte is for red, the next for green, the next for blue.
                        auto lit = [&](int channel, int lightByte) {
                            int add = lightByte * channel / sum;
                            if (scaled) add = add * percent / 100;
                            return std::clamp(channel + add, 0, 255);
                        };
                        red = lit(red, light & 0xFF);
                        green = lit(green, (light >> 8) & 0xFF);
                        blue = lit(blue, (light >> 16) & 0xFF);
                    }
                } else {
                    COLORREF colour = RGB(red, green, blue);
                    effect->LightPixel(c, y, colour);
                    red = GetRValue(colour);
                    green = GetGValue(colour);
                    blue = GetBValue(colour);
                }
                locked.At(c, y) = (from & 0xFF000000u) | (static_cast<uint32_t>(red) << 16) |
                                  (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
            }
        }
    }
    effect->OnPassEnd();
    return Unlock(true);
}
