#include "d3d8/sprite_rasteriser.h"

#include "d3d8/direct3d_texture8.h"
#include "d3d8/span_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3d8::detail {

namespace {

// Two channels per 32-bit lane: each 16-bit field holds at most 255·255 + 127, and
// (x + 1 + (x >> 8)) >> 8 equals x / 255 on that range, so nothing crosses a field.
D3D8_SPAN_LOOP inline uint32_t Blend(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    const uint32_t ia = 255u - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia + 0x007F007Fu;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * ia + 0x007F007Fu;
    ag = (ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// (c·m + 127) / 255 per channel: the sprite colour modulates the texel.
inline uint32_t Modulate(uint32_t texel, uint32_t colour) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = (texel >> shift) & 0xFFu;
        uint32_t m = (colour >> shift) & 0xFFu;
        out |= ((c * m + 127u) / 255u) << shift;
    }
    return out;
}

inline bool IsWhole(float value) {
    return std::floor(value) == value && std::fabs(value) < 1.0e8f;
}

// [lo, hi) of integers n with lo0 <= a + b·n < hi0 for b != 0, widened by one on each side; the
// caller tests every candidate exactly.
void Candidates(double a, double b, double lo0, double hi0, long& lo, long& hi) {
    double n1 = (lo0 - a) / b;
    double n2 = (hi0 - a) / b;
    if (n1 > n2) std::swap(n1, n2);
    n1 = std::max(n1, -1.0e9);
    n2 = std::min(n2, 1.0e9);
    lo = static_cast<long>(std::floor(n1)) - 1;
    hi = static_cast<long>(std::ceil(n2)) + 2;
}

// A rectangle drawn straight from the source: `count` pixels on each of `rows` rows. Source rows
// are `srcPitch` apart (negative when flipped vertically); with the source read backwards, `src`
// is the texel drawn first, the last of its row.
struct Rows {
    uint32_t* dst;
    long dstPitch;
    const uint32_t* src;
    long srcPitch;
    long rows;
    int count;
};

void CopyRows(const Rows& r);
void BlendRows(const Rows& r);
void BlendRowsReversed(const Rows& r);

// Scale ±1, no rotation, whole-pixel translation: rows copied or blended straight from the source.
void DrawUnscaled(IDirect3DSurface8& target, const RECT& clip, const IDirect3DSurface8& source,
                  const RECT& src, const SpriteTransform& t) {
    const long tx = static_cast<long>(t.translateX);
    const long ty = static_cast<long>(t.translateY);
    const bool flipX = t.scaleX < 0;
    const bool flipY = t.scaleY < 0;
    const long w = static_cast<long>(src.right) - src.left;
    const long h = static_cast<long>(src.bottom) - src.top;
    // Destination columns: u = (X + 0.5 − tx) / sx must lie in [0, w); the texel column
    // src.left + floor(u) must lie inside the source.
    long x0, x1, y0, y1;
    if (!flipX) {
        x0 = std::max(tx, tx - src.left);
        x1 = std::min(tx + w, tx - src.left + source.Width());
    } else {
        x0 = std::max(tx - w, static_cast<long>(src.left) + tx - source.Width());
        x1 = std::min(tx, static_cast<long>(src.left) + tx);
    }
    if (!flipY) {
        y0 = std::max(ty, ty - src.top);
        y1 = std::min(ty + h, ty - src.top + source.Height());
    } else {
        y0 = std::max(ty - h, static_cast<long>(src.top) + ty - source.Height());
        y1 = std::min(ty, static_cast<long>(src.top) + ty);
    }
    x0 = std::max(x0, static_cast<long>(clip.left));
    x1 = std::min(x1, static_cast<long>(clip.right));
    y0 = std::max(y0, static_cast<long>(clip.top));
    y1 = std::min(y1, static_cast<long>(clip.bottom));
    if (x0 >= x1 || y0 >= y1) return;

    const long count = x1 - x0;
    // The first row's texels (the one drawn at x0 is the last of the row when flipped), and the
    // step to the next row, backwards when flipped vertically.
    const long sy0 = flipY ? src.top + ty - y0 - 1 : src.top + (y0 - ty);
    const long sx0 = flipX ? src.left + tx - x0 - 1 : src.left + (x0 - tx);
    const Rows rows{target.Bits() + y0 * target.Pitch() + x0,
                    static_cast<long>(target.Pitch()),
                    source.Bits() + sy0 * source.Pitch() + sx0,
                    flipY ? -static_cast<long>(source.Pitch()) : static_cast<long>(source.Pitch()),
                    y1 - y0,
                    static_cast<int>(count)};
    if (flipX)
        BlendRowsReversed(rows);
    else if (source.IsOpaque())
        CopyRows(rows);
    else
        BlendRows(rows);
}

} // namespace

// Also built for AVX2 and AVX-512 machines; the variant is chosen once, when the library loads.
#if defined(__x86_64__) && !defined(__clang__)
#define BLEND_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define BLEND_CLONES
#endif

// Clang will not clone a function that opts out of a sanitizer, so there the AVX2 variant of the
// blend loops is chosen by hand, when the library loads.
#if defined(__x86_64__) && defined(__clang__)
#define D3D8_BLEND_AVX2 1
#endif

namespace {

D3D8_SPAN_LOOP inline __attribute__((always_inline)) void
BlendLoop(uint32_t* __restrict dst, const uint32_t* __restrict src, int count) {
    for (int i = 0; i < count; ++i) dst[i] = Blend(src[i], dst[i]);
}

D3D8_SPAN_LOOP inline __attribute__((always_inline)) void
BlendLoopReversed(uint32_t* __restrict dst, const uint32_t* __restrict srcLast, int count) {
    for (int i = 0; i < count; ++i) dst[i] = Blend(srcLast[-i], dst[i]);
}

#ifdef D3D8_BLEND_AVX2
D3D8_SPAN_LOOP __attribute__((target("avx2"))) void BlendLoopAvx2(uint32_t* __restrict dst,
                                                                  const uint32_t* __restrict src, int count) {
    BlendLoop(dst, src, count);
}

D3D8_SPAN_LOOP __attribute__((target("avx2"))) void
BlendLoopReversedAvx2(uint32_t* __restrict dst, const uint32_t* __restrict srcLast, int count) {
    BlendLoopReversed(dst, srcLast, count);
}

const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
#endif

} // namespace

namespace {

// Checks every row of a rectangle with one span: from the lowest first pixel of a row to the
// highest last one. The rows lie in one surface, so what lies between them may be touched too.
void CheckRows(const uint32_t* first, long pitch, long rows, long count) {
    const long lastRow = (rows - 1) * pitch;
    const uint32_t* low = first + std::min(0L, lastRow);
    CheckSpan(low, static_cast<size_t>((rows - 1) * std::labs(pitch) + count) * sizeof(uint32_t));
}

// Copies by hand: the sanitizer would check the spans of a library copy again on every row.
#ifdef __clang__
#define D3D8_NO_COPY_CALL __attribute__((no_builtin("memcpy", "memmove")))
#else
#define D3D8_NO_COPY_CALL
#endif

D3D8_SPAN_LOOP D3D8_NO_COPY_CALL inline __attribute__((always_inline)) void
CopyLoop(uint32_t* __restrict dst, const uint32_t* __restrict src, int count) {
    for (int i = 0; i < count; ++i) dst[i] = src[i];
}

#ifdef D3D8_BLEND_AVX2
D3D8_SPAN_LOOP D3D8_NO_COPY_CALL __attribute__((target("avx2"))) void
CopyLoopAvx2(uint32_t* __restrict dst, const uint32_t* __restrict src, int count) {
    CopyLoop(dst, src, count);
}
#endif

// Runs a row loop over every row of a rectangle, after checking the rectangle's spans once; the
// source rows start `srcBack` texels before `src` (the loop reads them backwards).
using RowLoop = void (*)(uint32_t* __restrict, const uint32_t* __restrict, int);

D3D8_SPAN_LOOP inline __attribute__((always_inline)) void EachRow(const Rows& r, long srcBack, RowLoop loop) {
    CheckRows(r.dst, r.dstPitch, r.rows, r.count);
    CheckRows(r.src - srcBack, r.srcPitch, r.rows, r.count);
    uint32_t* dst = r.dst;
    const uint32_t* src = r.src;
    for (long y = 0; y < r.rows; ++y, dst += r.dstPitch, src += r.srcPitch) loop(dst, src, r.count);
}

#ifdef D3D8_BLEND_AVX2
#define D3D8_PICK(loop) (kHasAvx2 ? loop##Avx2 : loop)
#else
#define D3D8_PICK(loop) (loop)
#endif

BLEND_CLONES D3D8_SPAN_LOOP D3D8_NO_COPY_CALL void CopyRows(const Rows& r) {
    EachRow(r, 0, D3D8_PICK(CopyLoop));
}

BLEND_CLONES D3D8_SPAN_LOOP void BlendRows(const Rows& r) {
    EachRow(r, 0, D3D8_PICK(BlendLoop));
}

BLEND_CLONES D3D8_SPAN_LOOP void BlendRowsReversed(const Rows& r) {
    EachRow(r, r.count - 1, D3D8_PICK(BlendLoopReversed));
}

} // namespace

// One row is a rectangle one row high.
void BlendRow(uint32_t* dst, const uint32_t* src, int count) {
    if (count > 0) BlendRows(Rows{dst, 0, src, 0, 1, count});
}

void BlendRowReversed(uint32_t* dst, const uint32_t* srcLast, int count) {
    if (count > 0) BlendRowsReversed(Rows{dst, 0, srcLast, 0, 1, count});
}

// Texels for a run of pixels that all lie in the quad, with the rectangle inside the source:
// texel (floor(u), floor(v)) for u = uRow + du·x, v = vRow + dv·x, x = first, first + 1, ...
static BLEND_CLONES void GatherRow(uint32_t* __restrict out, const uint32_t* __restrict texels, int pitch,
                                   double uRow, double du, double vRow, double dv, int first, int count,
                                   int maxU, int maxV) {
    for (int i = 0; i < count; ++i) {
        const double x = static_cast<double>(first + i);
        int tu = static_cast<int>(uRow + du * x);
        int tv = static_cast<int>(vRow + dv * x);
        tu = tu < 0 ? 0 : (tu > maxU ? maxU : tu); // the span is exact; this only guards memory
        tv = tv < 0 ? 0 : (tv > maxV ? maxV : tv);
        out[i] = texels[tv * pitch + tu];
    }
}

void DrawSprite(IDirect3DSurface8& target, const RECT& clip, const IDirect3DSurface8& source, const RECT& src,
                const SpriteTransform& t, D3DCOLOR colour, std::vector<uint32_t>& row) {
    const long w = static_cast<long>(src.right) - src.left;
    const long h = static_cast<long>(src.bottom) - src.top;
    if (w <= 0 || h <= 0 || clip.left >= clip.right || clip.top >= clip.bottom) return;
    if (!std::isfinite(t.scaleX) || !std::isfinite(t.scaleY) || !std::isfinite(t.angle) ||
        !std::isfinite(t.translateX) || !std::isfinite(t.translateY) || !std::isfinite(t.centreX) ||
        !std::isfinite(t.centreY) || t.scaleX == 0.0f || t.scaleY == 0.0f)
        return;

    if (t.angle == 0.0f && std::fabs(t.scaleX) == 1.0f && std::fabs(t.scaleY) == 1.0f &&
        IsWhole(t.translateX) && IsWhole(t.translateY) && colour == 0xFFFFFFFFu) {
        DrawUnscaled(target, clip, source, src, t);
        return;
    }

    // Inverse mapping of a pixel centre (X + 0.5, Y + 0.5) into the quad:
    // q = d − t − c; s = c + R⁻¹q; (u, v) = (s.x / sx, s.y / sy); u = u0 + du/dX·X + du/dY·Y.
    const double cs = t.angle == 0.0f ? 1.0 : std::cos(static_cast<double>(t.angle));
    const double sn = t.angle == 0.0f ? 0.0 : std::sin(static_cast<double>(t.angle));
    const double sx = t.scaleX, sy = t.scaleY;
    const double cx = t.angle == 0.0f ? 0.0 : t.centreX;
    const double cy = t.angle == 0.0f ? 0.0 : t.centreY;
    const double qx0 = 0.5 - t.translateX - cx;
    const double qy0 = 0.5 - t.translateY - cy;
    const double u0 = (cx + qx0 * cs - qy0 * sn) / sx;
    const double v0 = (cy + qx0 * sn + qy0 * cs) / sy;
    const double dudX = cs / sx, dudY = -sn / sx;
    const double dvdX = sn / sy, dvdY = cs / sy;

    // Bounding box of the quad's corners, clipped.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    const double corners[4][2] = {{0, 0},
                                  {static_cast<double>(w), 0},
                                  {0, static_cast<double>(h)},
                                  {static_cast<double>(w), static_cast<double>(h)}};
    for (const auto& c : corners) {
        double px = c[0] * sx - cx, py = c[1] * sy - cy;
        double dx = cx + px * cs + py * sn + t.translateX;
        double dy = cy - px * sn + py * cs + t.translateY;
        minX = std::min(minX, dx);
        maxX = std::max(maxX, dx);
        minY = std::min(minY, dy);
        maxY = std::max(maxY, dy);
    }
    long bx0 =
        std::max(static_cast<long>(clip.left), static_cast<long>(std::floor(std::max(minX, -1e9))) - 1);
    long bx1 = std::min(static_cast<long>(clip.right), static_cast<long>(std::ceil(std::min(maxX, 1e9))) + 1);
    long by0 = std::max(static_cast<long>(clip.top), static_cast<long>(std::floor(std::max(minY, -1e9))) - 1);
    long by1 =
        std::min(static_cast<long>(clip.bottom), static_cast<long>(std::ceil(std::min(maxY, 1e9))) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;

    if (row.size() < static_cast<size_t>(bx1 - bx0)) row.resize(static_cast<size_t>(bx1 - bx0));
    const uint32_t* sbits = source.Bits();
    const long texW = source.Width(), texH = source.Height();
    const double fw = static_cast<double>(w), fh = static_cast<double>(h);
    uint32_t* dbits = target.Bits();
    // The common case: the rectangle lies in the source and the colour leaves texels alone.
    const bool plainTexels =
        colour == 0xFFFFFFFFu && src.left >= 0 && src.top >= 0 && src.right <= texW && src.bottom <= texH;

    for (long y = by0; y < by1; ++y) {
        const double uRow = u0 + dudY * static_cast<double>(y);
        const double vRow = v0 + dvdY * static_cast<double>(y);
        long xa = bx0, xb = bx1;
        if (dudX != 0.0) {
            long lo, hi;
            Candidates(uRow, dudX, 0.0, fw, lo, hi);
            xa = std::max(xa, lo);
            xb = std::min(xb, hi);
        } else if (uRow < 0.0 || uRow >= fw) {
            continue;
        }
        if (dvdX != 0.0) {
            long lo, hi;
            Candidates(vRow, dvdX, 0.0, fh, lo, hi);
            xa = std::max(xa, lo);
            xb = std::min(xb, hi);
        } else if (vRow < 0.0 || vRow >= fh) {
            continue;
        }
        // Trim the candidates to the pixels whose centres really lie in the quad.
        auto inside = [&](long x) {
            double u = uRow + dudX * static_cast<double>(x);
            double v = vRow + dvdX * static_cast<double>(x);
            return u >= 0.0 && u < fw && v >= 0.0 && v < fh;
        };
        while (xa < xb && !inside(xa)) ++xa;
        while (xb > xa && !inside(xb - 1)) --xb;
        if (xa >= xb) continue;

        if (plainTexels) {
            GatherRow(row.data(), sbits + static_cast<long>(src.top) * source.Pitch() + src.left,
                      source.Pitch(), uRow, dudX, vRow, dvdX, static_cast<int>(xa), static_cast<int>(xb - xa),
                      static_cast<int>(w - 1), static_cast<int>(h - 1));
        } else {
            // Anything not drawn becomes alpha 0, which blending leaves alone.
            for (long x = xa; x < xb; ++x) {
                double u = uRow + dudX * static_cast<double>(x);
                double v = vRow + dvdX * static_cast<double>(x);
                uint32_t texel = 0;
                if (u >= 0.0 && u < fw && v >= 0.0 && v < fh) {
                    long tu = src.left + static_cast<long>(u);
                    long tv = src.top + static_cast<long>(v);
                    if (tu >= 0 && tu < texW && tv >= 0 && tv < texH) {
                        texel = sbits[tv * source.Pitch() + tu];
                        if (colour != 0xFFFFFFFFu) texel = Modulate(texel, colour);
                    }
                }
                row[static_cast<size_t>(x - xa)] = texel;
            }
        }
        BlendRow(dbits + y * target.Pitch() + xa, row.data(), static_cast<int>(xb - xa));
    }
}

} // namespace d3d8::detail
