// The canvas's row-wise blits, copies, crops and fills clip once instead of testing every
// pixel; each must give what the plain per-pixel definition gives, also where the rectangle
// hangs over any edge of the source or the destination.
#include "canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using datagen::Canvas;
using datagen::Rgba;

// Opaque, clear and partly transparent pixels mixed, so that every blending case occurs.
Canvas Pattern(int w, int h, uint32_t seed) {
    // Each pixel takes one step of a linear congruential generator, so the same seed always gives
    // the same canvas, and the canvas under test and its reference start from identical pixels.
    Canvas c(w, h);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            // Bits 4 and 5 of the state pick the alpha, so clear, opaque and two partial values
            // all occur; the colour channels come from the upper three bytes of the state.
            const uint8_t alphas[4] = {0, 255, 90, 200};
            c.Set(x, y, datagen::Rgb(s >> 24, (s >> 16) & 255, (s >> 8) & 255, alphas[(s >> 4) & 3]));
        }
    return c;
}

// Compares the sizes first, then every channel in row order, and writes the first differing pixel
// as "x, y" (or "size") into where for the failure message.
bool Same(const Canvas& a, const Canvas& b, std::string& where) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        where = "size";
        return false;
    }
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba p = a.Get(x, y), q = b.Get(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) {
                where = std::to_string(x) + ", " + std::to_string(y);
                return false;
            }
        }
    return true;
}

// One case serves all four operations: BlitRect and Crop read the w by h rectangle at sx, sy of
// the source; BlitRect and FillRect place it at dx, dy; CopyFrom uses only dx, dy.
struct Rect {
    int sx, sy, w, h, dx, dy;
};

// Inside, over each edge of the source, over each edge of the destination, outside, empty.
const Rect kRects[] = {
    {0, 0, 7, 5, 3, 2},   {2, 1, 4, 3, 0, 0}, {-3, -2, 8, 6, 1, 1},   {4, 3, 9, 9, 2, 2},
    {0, 0, 7, 5, -4, -3}, {0, 0, 7, 5, 9, 8}, {-2, 1, 12, 3, -1, 10}, {0, 0, 7, 5, 20, 0},
    {10, 10, 3, 3, 0, 0}, {0, 0, 0, 4, 1, 1}, {0, 0, 4, -2, 1, 1},    {1, 1, 5, 4, -10, 2},
};

TEST(Canvas, RowWiseDrawingMatchesThePerPixelDefinition) {
    const Canvas src = Pattern(7, 5, 1);
    for (const Rect& r : kRects) {
        SCOPED_TRACE(std::to_string(r.sx) + " " + std::to_string(r.sy) + " " + std::to_string(r.w) + " " +
                     std::to_string(r.h) + " -> " + std::to_string(r.dx) + " " + std::to_string(r.dy));
        std::string where;

        // The reference calls Blend, Set and Get at coordinates that may lie outside either
        // canvas, so the per-pixel accessors define what the clipped row-wise code must match; for
        // {-3, -2, 8, 6, 1, 1} the reference reads source columns -3 to 4 and writes destination
        // columns -2 to 5.
        Canvas blit = Pattern(12, 11, 2), blitRef = blit;
        blit.BlitRect(src, r.sx, r.sy, r.w, r.h, r.dx, r.dy);
        // A zero or negative w or h, as in {0, 0, 0, 4, 1, 1} and {0, 0, 4, -2, 1, 1}, runs no
        // iteration, so the row-wise code must leave the destination exactly as it was.
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) blitRef.Blend(r.dx + x, r.dy + y, src.Get(r.sx + x, r.sy + y));
        EXPECT_TRUE(Same(blit, blitRef, where)) << "BlitRect differs at " << where;

        Canvas copy = Pattern(12, 11, 3), copyRef = copy;
        // CopyFrom places the whole 7 by 5 source and overwrites with Set rather than blending, so
        // clear source pixels replace destination pixels instead of leaving them.
        copy.CopyFrom(src, r.dx, r.dy);
        for (int y = 0; y < src.Height(); ++y)
            for (int x = 0; x < src.Width(); ++x) copyRef.Set(r.dx + x, r.dy + y, src.Get(x, y));
        EXPECT_TRUE(Same(copy, copyRef, where)) << "CopyFrom differs at " << where;

        const Canvas crop = src.Crop(r.sx, r.sy, r.w, r.h);
        // For a negative size the reference is whatever Canvas(r.w, r.h) builds, so Crop must give
        // the same size as the constructor does for those arguments.
        Canvas cropRef(r.w, r.h);
        for (int y = 0; y < cropRef.Height(); ++y)
            for (int x = 0; x < cropRef.Width(); ++x) cropRef.Set(x, y, src.Get(r.sx + x, r.sy + y));
        EXPECT_TRUE(Same(crop, cropRef, where)) << "Crop differs at " << where;

        for (const Rgba colour :
             {datagen::Rgb(10, 200, 30), datagen::Rgb(200, 30, 10, 120), datagen::kClear}) {
            // Each fill colour starts again from the same fresh pattern, so one colour's result
            // cannot mask another's.
            Canvas fill = Pattern(12, 11, 4), fillRef = fill;
            fill.FillRect(r.dx, r.dy, r.w, r.h, colour);
            for (int y = r.dy; y < r.dy + r.h; ++y)
                for (int x = r.dx; x < r.dx + r.w; ++x) fillRef.Blend(x, y, colour);
            EXPECT_TRUE(Same(fill, fillRef, where))
                << "FillRect (alpha " << int(colour.a) << ") differs at " << where;
        }
    }
}

TEST(Canvas, TransformsAndEdgeEffectsMatchThePerPixelDefinition) {
    const Canvas src = Pattern(9, 6, 5);
    std::string where;
    // The mirrors are built by hand for the 9 by 6 source: column x goes to 8 - x, and row y goes
    // to 5 - y.
    Canvas mirrorX(9, 6), mirrorY(9, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            mirrorX.Set(8 - x, y, src.Get(x, y));
            mirrorY.Set(x, 5 - y, src.Get(x, y));
        }
    EXPECT_TRUE(Same(src.MirrorX(), mirrorX, where)) << "MirrorX differs at " << where;
    EXPECT_TRUE(Same(src.MirrorY(), mirrorY, where)) << "MirrorY differs at " << where;
    // The reference is nearest-neighbour sampling by integer division: width 4 takes source
    // columns 0, 2, 4 and 6 (x * 9 / 4), width 17 maps column 16 to 144 / 17 = 8, and 9 by 6 must
    // copy the source unchanged; 0 and -2 run no loop and test only the size.
    for (const auto& [w, h] : {std::pair<int, int>{4, 3}, {17, 13}, {9, 6}, {0, 5}, {-2, 3}}) {
        Canvas scaled(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) scaled.Set(x, y, src.Get(x * 9 / w, y * 6 / h));
        EXPECT_TRUE(Same(src.Scaled(w, h), scaled, where)) << "Scaled " << w << " x " << h << " at " << where;
    }
    // An edge pixel has clear neighbours outside the canvas: the outline and the bevel reach the border.
    Canvas edges = Pattern(9, 6, 6), outline = edges, bevel = edges;
    outline.Outline(datagen::Rgb(1, 2, 3));
    bevel.Bevel(1.3, 0.6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            // Neighbours are read from edges, the untouched copy, so the reference decides from
            // the original pixels even though outline and bevel are changed in place; a pixel
            // counts as opaque from alpha 128, so the 90-alpha pixels never cause an outline or a
            // bevel.
            const auto opaque = [&](int px, int py) { return edges.Get(px, py).a >= 128; };
            const Rgba p = edges.Get(x, y);
            Rgba want = p;
            // Only fully clear pixels (alpha 0) beside an opaque pixel take the outline colour;
            // partly transparent pixels keep their own.
            if (p.a == 0 && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
                want = datagen::Rgb(1, 2, 3);
            const Rgba got = outline.Get(x, y);
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
                << "Outline at " << x << ", " << y;
            want = p;
            // Left and top edges win: an opaque pixel with a non-opaque neighbour on the left or
            // top is lightened by 1.3 even when its right or bottom neighbour is also non-opaque.
            if (p.a >= 128 && (!opaque(x - 1, y) || !opaque(x, y - 1)))
                want = datagen::Shade(p, 1.3);
            else if (p.a >= 128 && (!opaque(x + 1, y) || !opaque(x, y + 1)))
                want = datagen::Shade(p, 0.6);
            const Rgba b = bevel.Get(x, y);
            EXPECT_TRUE(b.r == want.r && b.g == want.g && b.b == want.b && b.a == want.a)
                << "Bevel at " << x << ", " << y;
        }
}

} // namespace
