/*
 * Draws into and transforms the RGBA canvas, whose pixels are stored row-major with straight, not
 * premultiplied, alpha. The shape rasterisers test each pixel centre against the shape and
 * composite through Blend or FillRect. Effects work on the whole canvas, blits copy between
 * canvases, and transforms return a new canvas. Per-pixel shapes rely on Blend to drop off-canvas
 * pixels, while rectangles, glows and blits clip their loop ranges once before looping.
 */
#include "canvas.h"

#include "rng.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace datagen {

namespace {
uint8_t Clamp8(double v) {
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v + 0.5);
}
} // namespace

Rgba Mix(Rgba a, Rgba b, double t) {
    return Rgba{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
                Clamp8(a.a + (b.a - a.a) * t)};
}

Rgba Shade(Rgba c, double f) {
    return Rgba{Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a};
}

Rgba WithAlpha(Rgba c, int a) {
    c.a = Clamp8(a);
    return c;
}

Canvas::Canvas(int w, int h, Unset)
    : m_w(std::max(0, w)), m_h(std::max(0, h)), m_px(static_cast<size_t>(m_w) * static_cast<size_t>(m_h)) {}

// Exactly one branch initialises the unset pixels, and an all-zero colour takes the memset.
Canvas::Canvas(int w, int h, Rgba fill) : Canvas(w, h, Unset{}) {
    // Clear is a bulk clear; only another colour is filled pixel by pixel.
    if (fill.r || fill.g || fill.b || fill.a)
        std::fill(m_px.begin(), m_px.end(), fill);
    else if (!m_px.empty())
        std::memset(m_px.data(), 0, m_px.size() * sizeof(Rgba));
}

Canvas::Canvas(const Canvas& other) : Canvas(other.m_w, other.m_h, Unset{}) {
    if (!m_px.empty()) std::memcpy(m_px.data(), other.m_px.data(), m_px.size() * sizeof(Rgba));
}

// The copy is built before it is moved in, so a failed allocation leaves *this unchanged.
Canvas& Canvas::operator=(const Canvas& other) {
    if (this != &other) *this = Canvas(other);
    return *this;
}

Rgba Canvas::Over(Rgba c, Rgba d) {
    // Source-over for straight alpha: the result alpha is sa + da(1 - sa), and each channel is the
    // alpha-weighted sum divided by it. E.g. red 255 at half alpha over opaque black gives red 128
    // and alpha 255. Every caller skips a clear c, so oa is never 0.
    const double sa = c.a / 255.0, da = d.a / 255.0;
    const double oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t t) { return Clamp8((s * sa + t * da * (1 - sa)) / oa); };
    return Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa * 255)};
}

void Canvas::Fill(Rgba c) {
    std::fill(m_px.begin(), m_px.end(), c);
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(m_w, x + w), y1 = std::min(m_h, y + h);
    // A clear colour draws nothing; an empty column range returns here, and an empty row range
    // just skips the loop.
    if (c.a == 0 || x0 >= x1) return;
    for (int yy = y0; yy < y1; ++yy) {
        Rgba* row = Row(yy);
        // An opaque colour replaces: a plain fill of the span.
        if (c.a == 255) {
            std::fill(row + x0, row + x1, c);
            continue;
        }
        for (int xx = x0; xx < x1; ++xx) row[xx] = row[xx].a == 0 ? c : Over(c, row[xx]);
    }
}

// The top and bottom bars span the full width and the side bars only the height between them, so
// no corner is drawn twice, which would double a translucent colour.
void Canvas::FrameRect(int x, int y, int w, int h, Rgba c, int t) {
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    FillRect(x, y + t, t, h - 2 * t, c);
    FillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::FillRoundRect(int x, int y, int w, int h, int r, Rgba c) {
    // The radius is capped at half the shorter side so opposite corners never overlap.
    r = std::min(r, std::min(w, h) / 2);
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            const double px = xx + 0.5, py = yy + 0.5;
            double dx = 0, dy = 0;
            // dx and dy measure how far the pixel centre lies beyond the rectangle inset by r.
            // Both are nonzero only in a corner square, where the pixel is kept if it lies within
            // r of the corner centre. E.g. r = 4 and centre (0.5, 0.5) give dx = dy = 3.5, and
            // 24.5 > 16 drops that pixel.
            if (px < r) dx = r - px;
            if (px > w - r) dx = px - (w - r);
            if (py < r) dy = r - py;
            if (py > h - r) dy = py - (h - r);
            if (dx * dx + dy * dy <= static_cast<double>(r) * r) Blend(x + xx, y + yy, c);
        }
    }
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Blend(x, y, c);
        }
    }
}

void Canvas::Ring(double cx, double cy, double r0, double r1, Rgba c) {
    const int y0 = static_cast<int>(std::floor(cy - r1)), y1 = static_cast<int>(std::ceil(cy + r1));
    const int x0 = static_cast<int>(std::floor(cx - r1)), x1 = static_cast<int>(std::ceil(cx + r1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= r0 && d <= r1) Blend(x, y, c);
        }
    }
}

// For each row the centre line y + 0.5 is crossed with every edge; the crossings are sorted and
// taken in pairs, and the pixels between each pair are filled.
void Canvas::FillPolygon(const std::vector<Pt>& pts, Rgba c) {
    if (pts.size() < 3) return;
    double minY = pts[0].y, maxY = pts[0].y;
    for (const Pt& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<double> xs;
    for (int y = std::max(0, static_cast<int>(std::floor(minY)));
         y <= std::min(m_h - 1, static_cast<int>(maxY)); ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            // The half-open test counts a vertex shared by two edges once and skips horizontal
            // edges, which would divide by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Takes the pixels whose centres lie between the two crossings, e.g. crossings 2.3 and
            // 5.7 fill x = 2 to 5.
            const int xa = static_cast<int>(std::ceil(xs[i] - 0.5));
            const int xb = static_cast<int>(std::floor(xs[i + 1] - 0.5));
            for (int x = xa; x <= xb; ++x) Blend(x, y, c);
        }
    }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double thickness, Rgba c) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    // The radius never drops below 0.5, so a hairline still covers the pixel centres on it.
    const double r = std::max(0.5, thickness / 2);
    if (len < 1e-9) {
        FillCircle(x0, y0, r, c);
        return;
    }
    const int xa = static_cast<int>(std::floor(std::min(x0, x1) - r)),
              xb = static_cast<int>(std::ceil(std::max(x0, x1) + r));
    const int ya = static_cast<int>(std::floor(std::min(y0, y1) - r)),
              yb = static_cast<int>(std::ceil(std::max(y0, y1) + r));
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // t projects the pixel centre onto the segment; clamping it to 0..1 gives round caps,
            // making the shape a capsule of radius r.
            double t = (px * dx + py * dy) / (len * len);
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) Blend(x, y, c);
        }
    }
}

void Canvas::VGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int yy = 0; yy < h; ++yy) {
        // t runs from 0 to 1 over the rows, e.g. h = 5 gives 0, 0.25, 0.5, 0.75 and 1; a single
        // row uses top.
        const Rgba c = Mix(top, bottom, h > 1 ? yy / static_cast<double>(h - 1) : 0.0);
        FillRect(x, y + yy, w, 1, c);
    }
}

void Canvas::HGradient(int x, int y, int w, int h, Rgba left, Rgba right) {
    for (int xx = 0; xx < w; ++xx) {
        const Rgba c = Mix(left, right, w > 1 ? xx / static_cast<double>(w - 1) : 0.0);
        FillRect(x + xx, y, 1, h, c);
    }
}

void Canvas::Glow(double cx, double cy, double r, Rgba c, double power) {
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const double r2 = r * r;
    // Unlike the shape loops, these bounds are clipped to the canvas, so off-canvas pixels are
    // never visited.
    for (int y = std::max(0, y0); y <= std::min(m_h - 1, y1); ++y) {
        const double dy = y + 0.5 - cy;
        for (int x = std::max(0, x0); x <= std::min(m_w - 1, x1); ++x) {
            const double dx = x + 0.5 - cx;
            const double d2 = dx * dx + dy * dy;
            if (d2 >= r2) continue;
            // t is 1 at the centre and 0 at radius r; e.g. halfway out with power 2 gives f =
            // 0.25, so alpha 200 becomes 50.
            const double t = 1 - std::sqrt(d2) / r;
            // The usual falloffs without a pow per pixel.
            const double f = power == 1.0   ? t
                             : power == 2.0 ? t * t
                             : power == 1.5 ? t * std::sqrt(t)
                                            : std::pow(t, power);
            Blend(x, y, WithAlpha(c, static_cast<int>(c.a * f)));
        }
    }
}

void Canvas::Outline(Rgba c) {
    // Edges are collected before any is painted, so a newly painted pixel never counts as a
    // neighbour and the outline stays one pixel wide.
    std::vector<size_t> edge;
    for (int y = 0; y < m_h; ++y) {
        const Rgba* row = Row(y);
        const Rgba* above = y > 0 ? Row(y - 1) : nullptr;
        const Rgba* below = y + 1 < m_h ? Row(y + 1) : nullptr;
        for (int x = 0; x < m_w; ++x) {
            if (row[x].a != 0) continue;
            const bool near = (x > 0 && row[x - 1].a >= 128) || (x + 1 < m_w && row[x + 1].a >= 128) ||
                              (above && above[x].a >= 128) || (below && below[x].a >= 128);
            if (near) edge.push_back(Index(x, y));
        }
    }
    for (size_t i : edge) m_px[i] = c;
}

void Canvas::Noise(uint64_t seed, double amplitude) {
    // Signed() is drawn for every pixel, clear ones included, so the factor a pixel gets does not
    // depend on which other pixels are clear.
    Rng rng(seed);
    for (Rgba& p : m_px) {
        const double f = 1.0 + amplitude * rng.Signed();
        if (p.a) p = Shade(p, f);
    }
}

void Canvas::Bevel(double light, double dark) {
    // The tests read this canvas while the writes go to the copy, so earlier writes never change
    // later tests; the copy's pixels are swapped in at the end.
    Canvas out(*this);
    for (int y = 0; y < m_h; ++y) {
        const Rgba* row = Row(y);
        const Rgba* above = y > 0 ? Row(y - 1) : nullptr;
        const Rgba* below = y + 1 < m_h ? Row(y + 1) : nullptr;
        for (int x = 0; x < m_w; ++x) {
            const Rgba p = row[x];
            // A pixel that is both a top-left and a bottom-right edge is lit, since the first test
            // wins.
            if (p.a < 128) continue;
            // Outside the canvas counts as clear.
            if (x == 0 || row[x - 1].a < 128 || !above || above[x].a < 128)
                out.m_px[Index(x, y)] = Shade(p, light);
            else if (x + 1 == m_w || row[x + 1].a < 128 || !below || below[x].a < 128)
                out.m_px[Index(x, y)] = Shade(p, dark);
        }
    }
    m_px.swap(out.m_px);
}

void Canvas::Blit(const Canvas& src, int dx, int dy) {
    BlitRect(src, 0, 0, src.m_w, src.m_h, dx, dy);
}

void Canvas::BlitRect(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    // Only where both the source and the destination pixel exist does anything happen
    // (a pixel outside the source is clear): clip once, then walk rows.
    const int xa = std::max({0, -sx, -dx}), xb = std::min({w, src.m_w - sx, m_w - dx});
    const int ya = std::max({0, -sy, -dy}), yb = std::min({h, src.m_h - sy, m_h - dy});
    for (int y = ya; y < yb; ++y) {
        const Rgba* from = src.Row(sy + y);
        Rgba* to = Row(dy + y);
        for (int x = xa; x < xb; ++x) {
            const Rgba c = from[sx + x];
            if (c.a == 0) continue;
            Rgba& d = to[dx + x];
            d = c.a == 255 || d.a == 0 ? c : Over(c, d);
        }
    }
}

void Canvas::CopyFrom(const Canvas& src, int dx, int dy) {
    // Clipped like a BlitRect of the whole source, but rows are copied as they are, alpha
    // included.
    const int xa = std::max(0, -dx), xb = std::min(src.m_w, m_w - dx);
    const int ya = std::max(0, -dy), yb = std::min(src.m_h, m_h - dy);
    if (xa >= xb) return;
    for (int y = ya; y < yb; ++y) std::copy(src.Row(y) + xa, src.Row(y) + xb, Row(dy + y) + dx + xa);
}

// The transforms below write every pixel of their result once, row by row: no clear fill first.

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h, Unset{});
    // The part inside is copied; the rest is clear.
    const int x0 = std::max(0, x), x1 = std::min(m_w, x + out.m_w);
    for (int yy = 0; yy < out.m_h; ++yy) {
        Rgba* to = out.Row(yy);
        const int sy = y + yy;
        if (sy < 0 || sy >= m_h || x0 >= x1) {
            std::fill(to, to + out.m_w, kClear);
            continue;
        }
        // e.g. x = -2 and w = 5 on a 10-wide canvas give x0 = 0 and x1 = 3, so output columns 0
        // and 1 are clear and columns 2 to 4 come from source columns 0 to 2.
        std::fill(to, to + (x0 - x), kClear);
        std::memcpy(to + (x0 - x), Row(sy) + x0, static_cast<size_t>(x1 - x0) * sizeof(Rgba));
        std::fill(to + (x1 - x), to + out.m_w, kClear);
    }
    return out;
}

Canvas Canvas::MirrorX() const {
    Canvas out(m_w, m_h, Unset{});
    for (int y = 0; y < m_h; ++y) {
        const Rgba* from = Row(y);
        Rgba* to = out.Row(y);
        for (int x = 0; x < m_w; ++x) to[m_w - 1 - x] = from[x];
    }
    return out;
}

Canvas Canvas::MirrorY() const {
    Canvas out(m_w, m_h, Unset{});
    for (int y = 0; y < m_h; ++y)
        std::memcpy(out.Row(m_h - 1 - y), Row(y), static_cast<size_t>(m_w) * sizeof(Rgba));
    return out;
}

Canvas Canvas::Scaled(int w, int h) const {
    // An empty source or size gives a clear canvas of the requested size, which is empty when w or
    // h is not positive.
    if (m_w == 0 || m_h == 0 || w <= 0 || h <= 0) return Canvas(w, h);
    Canvas out(w, h, Unset{});
    for (int y = 0; y < h; ++y) {
        // Integer nearest neighbour: output row y reads source row y·m_h/h, truncated; e.g. 3 rows
        // doubled to 6 read rows 0, 0, 1, 1, 2 and 2.
        const Rgba* from = Row(y * m_h / h);
        Rgba* to = out.Row(y);
        for (int x = 0; x < w; ++x) to[x] = from[x * m_w / w];
    }
    return out;
}

Canvas Canvas::SquashX(double f) const {
    // A factor at or below 0.02 gives an all-clear canvas.
    if (f <= 0.02) return Canvas(m_w, m_h);
    Canvas out(m_w, m_h, Unset{});
    const double c = m_w / 2.0;
    for (int y = 0; y < m_h; ++y) {
        const Rgba* from = Row(y);
        Rgba* to = out.Row(y);
        for (int x = 0; x < m_w; ++x) {
            // An output centre is mapped back by dividing its distance from the middle by f; e.g.
            // width 10 and f = 0.5 map x = 7 to 10.0, which is off the source, so that pixel is
            // clear.
            const double sx = c + (x + 0.5 - c) / f;
            const int ix = static_cast<int>(std::floor(sx));
            to[x] = ix >= 0 && ix < m_w ? from[ix] : kClear;
        }
    }
    return out;
}

Canvas Canvas::Rotated(double deg) const {
    Canvas out(m_w, m_h, Unset{});
    // The result keeps the source size, so corners turned outside are cut off and areas with no
    // source come out clear through Get.
    const double a = deg * 3.14159265358979323846 / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const double cx = m_w / 2.0, cy = m_h / 2.0;
    for (int y = 0; y < m_h; ++y) {
        Rgba* to = out.Row(y);
        for (int x = 0; x < m_w; ++x) {
            const double px = x + 0.5 - cx, py = y + 0.5 - cy;
            // Inverse of a counter-clockwise turn on a y-down screen.
            const double sx = px * ca - py * sa + cx, sy = px * sa + py * ca + cy;
            to[x] = Get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)));
        }
    }
    return out;
}

void Canvas::FadeAlpha(double f) {
    // Clamp8 rounds, so f = 0.5 on alpha 255 gives 128, and an f above 1 saturates at 255.
    for (Rgba& p : m_px) p.a = Clamp8(p.a * f);
}

void Canvas::HardenAlpha() {
    for (Rgba& p : m_px) p.a = p.a >= 128 ? 255 : 0;
}

bool Canvas::AnyOpaque() const {
    // Any nonzero alpha counts, not only 255.
    for (const Rgba& p : m_px)
        if (p.a) return true;
    return false;
}

} // namespace datagen
