// RGBA drawing surface of the generator. Shapes are drawn without anti-aliasing
// so that pictures of colliding objects keep hard edges; soft effects use the
// explicit glow and gradient helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace datagen {

// A trivial type, so that pixel buffers clear and copy in bulk (memset, memcpy) instead of a
// loop that the sanitizers check per pixel; Rgba{} is clear, a plain "Rgba p;" holds nothing.
struct Rgba {
    uint8_t r, g, b, a;
};
static_assert(std::is_trivial<Rgba>::value, "pixels clear and copy in bulk");

// Allocates pixels without setting them: each canvas clears or writes its pixels itself, once.
template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
    // New elements are left as they are; any other construction is the usual one.
    template <class U> void construct(U*) noexcept {}
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const PixelAllocator<U>&) const noexcept { return false; }
};
using PixelVector = std::vector<Rgba, PixelAllocator<Rgba>>;

constexpr Rgba Rgb(int r, int g, int b, int a = 255) {
    return Rgba{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                static_cast<uint8_t>(a)};
}
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kKey = Rgb(255, 0, 255);

// Mixes two colours, t = 0 gives a, t = 1 gives b (alpha mixed too).
Rgba Mix(Rgba a, Rgba b, double t);
// Scales the colour channels (not alpha) by f, clamped.
Rgba Shade(Rgba c, double f);
Rgba WithAlpha(Rgba c, int a);

struct Pt {
    double x = 0, y = 0;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, Rgba fill = kClear);
    // A canvas whose every pixel the caller writes (through Row) before any is read: a picture
    // built row by row is not cleared first.
    struct Unset {};
    Canvas(int w, int h, Unset);
    // Copies are one memcpy.
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas& other);
    Canvas(Canvas&&) noexcept = default;
    Canvas& operator=(Canvas&&) noexcept = default;

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
    Rgba Get(int x, int y) const { return Inside(x, y) ? m_px[Index(x, y)] : kClear; }
    // Replaces the pixel.
    void Set(int x, int y, Rgba c) {
        if (Inside(x, y)) m_px[Index(x, y)] = c;
    }
    // Draws c over the pixel ("over" compositing). Inline: the drawing loops call it per pixel,
    // and only a partly transparent pixel over a partly covered one needs the mixing.
    void Blend(int x, int y, Rgba c) {
        if (!Inside(x, y) || c.a == 0) return;
        Rgba& d = m_px[Index(x, y)];
        d = c.a == 255 || d.a == 0 ? c : Over(c, d);
    }

    void Fill(Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);
    void FrameRect(int x, int y, int w, int h, Rgba c, int thickness = 1);
    // Rounded rectangle, corners of radius r.
    void FillRoundRect(int x, int y, int w, int h, int r, Rgba c);
    void FillEllipse(double cx, double cy, double rx, double ry, Rgba c);
    void FillCircle(double cx, double cy, double r, Rgba c) { FillEllipse(cx, cy, r, r, c); }
    void Ring(double cx, double cy, double r0, double r1, Rgba c);
    // Even-odd fill of the pixels whose centres lie inside.
    void FillPolygon(const std::vector<Pt>& pts, Rgba c);
    void Line(double x0, double y0, double x1, double y1, double thickness, Rgba c);
    void VGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    void HGradient(int x, int y, int w, int h, Rgba left, Rgba right);
    // Soft radial glow: alpha falls from c.a at the centre to 0 at radius r.
    void Glow(double cx, double cy, double r, Rgba c, double power = 1.5);
    // Gives every transparent pixel next to an opaque one (4-neighbours) the colour c.
    void Outline(Rgba c);
    // Darkens or lightens colour channels by seeded noise of the given amplitude (0..1).
    void Noise(uint64_t seed, double amplitude);
    // Lights the top-left edge and shades the bottom-right edge of the opaque shape.
    void Bevel(double light, double dark);

    void Blit(const Canvas& src, int dx, int dy);
    void BlitRect(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
    // Copies without compositing (replaces the destination pixels).
    void CopyFrom(const Canvas& src, int dx, int dy);
    Canvas Crop(int x, int y, int w, int h) const;
    Canvas MirrorX() const;
    Canvas MirrorY() const;
    // Nearest-neighbour resize.
    Canvas Scaled(int w, int h) const;
    // Squashes horizontally about the centre by factor f (0..1), nearest neighbour.
    Canvas SquashX(double f) const;
    // Rotates about the centre by deg (counter-clockwise on screen), nearest neighbour.
    Canvas Rotated(double deg) const;
    // Multiplies every alpha by f.
    void FadeAlpha(double f);
    // Alpha becomes 0 or 255 (threshold 128); no faint fringe around colliding shapes.
    void HardenAlpha();
    bool AnyOpaque() const;

    const PixelVector& Pixels() const { return m_px; }
    // The pixels of row y (0 <= y < Height()), for loops that walk whole rows.
    const Rgba* Row(int y) const { return m_px.data() + Index(0, y); }
    Rgba* Row(int y) { return m_px.data() + Index(0, y); }

private:
    // c drawn over d, both partly transparent.
    static Rgba Over(Rgba c, Rgba d);

    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(m_w) + static_cast<size_t>(x);
    }

    int m_w = 0, m_h = 0;
    PixelVector m_px;
};

} // namespace datagen
