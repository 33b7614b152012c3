// Drawing: placement, mirroring, rotation, stretching, blending, copies, rectangles, pixels,
// transformed and lit drawing, saving.
#include "vellum_fixture.h"

#include <fstream>
#include <iterator>

namespace {

// The clear colour in COLORREF form and as the opaque ARGB value read back from the screen, so
// untouched pixels can be recognised.
constexpr COLORREF kGrey = RGB(0x30, 0x30, 0x30);
constexpr uint32_t kGreyArgb = 0xFF303030u;

// Opaque, every pixel different.
Image Numbered(int width, int height) {
    Image image{width, height, {}};
    // Red holds x, green holds y and blue is 0x80, so pixels stay distinct up to 256 x 256; for
    // example, (5, 14) is 0xFF050E80.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x80);
    return image;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A transform callback that maps each destination pixel to the same source position. Nothing
// answers false for every pixel, and such pixels are left undrawn.
bool Identity(int x, int y, CPoint& source) {
    source = CPoint(x, y);
    return true;
}
bool Nothing(int, int, CPoint&) {
    return false;
}

} // namespace

TEST_F(VellumTest, MirroredStripDrawsTheFrameReflected) {
    const Image strip = Numbered(64, 16);
    ISURFACE* s = Picture(strip);
    ClearScreen(kGrey);
    const RECT frame = {0, 0, 16, 16};
    // mirrorX is set, mirrorY is clear, and there is no rotation.
    ASSERT_TRUE(back->BltFast(s, 100, 50, &frame, true, false, nullptr));
    const Image screen = Screen();
    // Mirroring reflects across the whole 64-wide strip. Screen column k therefore shows strip
    // column 63 - k, which is the last frame reversed rather than column 15 - k of the first.
    for (int j = 0; j < 16; ++j)
        for (int k = 0; k < 16; ++k)
            ASSERT_EQ(screen.At(100 + k, 50 + j), strip.At(63 - k, j)) << k << "," << j;
    // One pixel past each side of the 16-wide frame stays grey.
    EXPECT_EQ(screen.At(116, 50), kGreyArgb);
    EXPECT_EQ(screen.At(99, 50), kGreyArgb);
    // mirrorY alike: rows counted from the bottom of the whole picture.
    ClearScreen(kGrey);
    const RECT top = {0, 0, 64, 4};
    ASSERT_TRUE(back->BltFast(s, 100, 50, &top, false, true, nullptr));
    // Row 1 of the drawn top band comes from row 16 - 1 - 1 = 14.
    EXPECT_EQ(Screen().At(100 + 5, 50 + 1), strip.At(5, 14));
}

TEST_F(VellumTest, QuarterTurnIsCounterClockwiseAndStaysInItsBox) {
    const Image square = Numbered(16, 16);
    ISURFACE* s = Picture(square);
    ClearScreen(kGrey);
    const RECT all = {0, 0, 16, 16};
    // 90000 turns by a quarter, about (8, 8), the square's centre.
    ROTATION_PARAMS turn = {8.0f, 8.0f, 90000, all};
    ASSERT_TRUE(back->BltFast(s, 200, 100, &all, false, false, &turn));
    Image screen = Screen();
    // Screen (x, y) shows source (15 - y, x), so screen (0, 0) holds the source's top-right pixel
    // and the turn is counter-clockwise.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(screen.At(200 + x, 100 + y), square.At(15 - y, x)) << x << "," << y;

    // A wide picture turned upright reaches beyond its box; only the box is drawn.
    ISURFACE* wide = Picture(Solid(20, 6, 0xFFFF0000u));
    ClearScreen(kGrey);
    const RECT w = {0, 0, 20, 6};
    ROTATION_PARAMS upright = {10.0f, 3.0f, 90000, w};
    ASSERT_TRUE(back->BltFast(wide, 300, 300, &w, false, false, &upright));
    screen = Screen();
    // Turned about (10, 3), the band is 6 wide and 20 high, covering box columns 7 to 12 and rows
    // -7 to 12. Only rows 0 to 5 lie inside the 20 x 6 box, which gives 36 pixels.
    int drawn = 0;
    for (int y = 280; y < 330; ++y)
        for (int x = 280; x < 340; ++x)
            if (screen.At(x, y) != kGreyArgb) {
                ++drawn;
                EXPECT_TRUE(x >= 300 && x < 320 && y >= 300 && y < 306) << x << "," << y;
            }
    EXPECT_EQ(drawn, 6 * 6) << "the upright band meets the box in a 6 x 6 square";
}

TEST_F(VellumTest, RotationAtZeroStillClipsAndTheEdgesOfTheScreenClip) {
    const Image square = Numbered(16, 16);
    ISURFACE* s = Picture(square);
    ClearScreen(kGrey);
    const RECT half = {0, 0, 8, 8};
    const RECT all = {0, 0, 16, 16};
    ROTATION_PARAMS none = {8.0f, 8.0f, 0, all};
    // The box takes the 8 x 8 size of half, from (10, 10) to (17, 17), even though the rotation
    // centre belongs to the full square.
    ASSERT_TRUE(back->BltFast(s, 10, 10, &half, false, false, &none));
    Image screen = Screen();
    EXPECT_EQ(screen.At(17, 17), square.At(7, 7));
    EXPECT_EQ(screen.At(18, 10), kGreyArgb) << "clipped to the box of the source rectangle's size";

    // Over the right and the bottom edge: drawn, clipped.
    ClearScreen(kGrey);
    ROTATION_PARAMS turn = {8.0f, 8.0f, 90000, all};
    // The top-left quarter of the box still shows the turned picture, unshifted.
    ASSERT_TRUE(back->BltFast(s, 792, 592, &all, false, false, &turn));
    screen = Screen();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(screen.At(792 + x, 592 + y), square.At(15 - y, x));
    // Over the left and top edge: clipped to the true box, not a shifted one.
    ClearScreen(kGrey);
    // The box spans -8 to 7, so screen (x, y) is box pixel (x + 8, y + 8) and screen column 8 lies
    // outside the box.
    ASSERT_TRUE(back->BltFast(s, -8, -8, &all, false, false, &turn));
    screen = Screen();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(screen.At(x, y), square.At(15 - (y + 8), x + 8));
    EXPECT_EQ(screen.At(8, 0), kGreyArgb);
}

TEST_F(VellumTest, StretchBlt) {
    const Image picture = Numbered(8, 4);
    ISURFACE* s = Picture(picture);
    const RECT src = {0, 0, 8, 4};
    ClearScreen(kGrey);
    // A plain draw of the same picture, to compare with a stretch to the identical size.
    ASSERT_TRUE(back->BltFast(s, 40, 40, &src, false, false, nullptr));
    const Image plain = Screen();
    ClearScreen(kGrey);
    const RECT same = {40, 40, 48, 44};
    ASSERT_TRUE(back->StretchBlt(s, &same, &src));
    EXPECT_EQ(Screen().pixels, plain.pixels);
    ClearScreen(kGrey);
    const RECT wide = {40, 40, 56, 44};
    // Doubling the width to 16 repeats each source column twice, so screen column x shows picture
    // column x / 2.
    ASSERT_TRUE(back->StretchBlt(s, &wide, &src));
    const Image screen = Screen();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(screen.At(40 + x, 40 + y), picture.At(x / 2, y));
    ISURFACE* t = NewSurface();
    ASSERT_TRUE(t->Create(16, 4));
    const RECT small = {0, 0, 4, 2};
    const RECT to = {0, 0, 16, 4};
    EXPECT_FALSE(t->StretchBlt(back, &to, &small)) << "scaled from the back buffer";
}

TEST_F(VellumTest, BlendingOntoTheScreen) {
    const struct {
        uint32_t texel;
        uint32_t want;
    } cases[] = {{0x00FF0000u, kGreyArgb}, {0xFFFF0000u, 0xFFFF0000u}, {0x80FF0000u, 0xFF981818u}};
    // Alpha 0 leaves the grey and alpha 0xFF replaces it. Alpha 0x80 mixes about half: red is
    // 255*128/255 + 48*127/255 ≈ 152 = 0x98, and green and blue are 48*127/255 ≈ 24 = 0x18.
    for (const auto& c : cases) {
        ISURFACE* s = Picture(Solid(1, 1, c.texel));
        ClearScreen(kGrey);
        const RECT one = {0, 0, 1, 1};
        ASSERT_TRUE(back->BltFast(s, 5, 5, &one, false, false, nullptr));
        const uint32_t got = Screen().At(5, 5);
        // Only the three colour bytes are compared, each within 1 to allow for rounding.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(double((got >> shift) & 0xFF), double((c.want >> shift) & 0xFF), 1.0)
                << std::hex << c.texel;
    }
}

TEST_F(VellumTest, CopyPixelsKeepsTheDestinationAlpha) {
    ISURFACE* to = Picture(Solid(4, 4, 0x4D000000u)); // alpha 77
    ISURFACE* from = Picture(Solid(4, 4, 0xFFFF0000u));
    const RECT r = {0, 0, 2, 2};
    // Copies the 2 x 2 red square to (1, 1), covering (1, 1) to (2, 2).
    ASSERT_TRUE(to->CopyPixels(from, 1, 1, &r));
    const Image read = Read(to);
    EXPECT_EQ(read.At(1, 1), 0x4DFF0000u);
    EXPECT_EQ(read.At(2, 2), 0x4DFF0000u);
    EXPECT_EQ(read.At(3, 3), 0x4D000000u);
    const RECT outside = {2, 2, 6, 6};
    // A source rectangle reaching 6 exceeds the 4 x 4 source. Placing the copy at (3, 3) would
    // reach column 4 of the destination.
    EXPECT_FALSE(to->CopyPixels(from, 0, 0, &outside));
    EXPECT_FALSE(to->CopyPixels(from, 3, 3, &r)) << "placed beyond the destination";
    EXPECT_TRUE(to->CopyPixels(to, 0, 0, &r)) << "within one surface";
}

TEST_F(VellumTest, DrawRectOnTheScreenBordersOutside) {
    ClearScreen(kGrey);
    const RECT r = {10, 10, 20, 20};
    back->DrawRect(&r, RGB(255, 0, 0), RGB(0, 0, 255));
    const Image screen = Screen();
    // The fill covers [10, 20), and the border lies one pixel outside it, on rows and columns 9
    // and 20.
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 25; ++x) {
            uint32_t want = kGreyArgb;
            if (x >= 10 && x < 20 && y >= 10 && y < 20) {
                want = 0xFFFF0000u;
            } else if (x >= 9 && x <= 20 && y >= 9 && y <= 20) {
                want = 0xFF0000FFu;
            }
            EXPECT_EQ(screen.At(x, y), want) << x << "," << y;
        }
    // Off the screen: clipped, no harm.
    const RECT off = {-100, 590, 5000, 9000};
    back->DrawRect(&off, RGB(0, 255, 0), RGB(0, 255, 0));
    // Row 599 at the left edge shows the clipped fill.
    EXPECT_EQ(Screen().At(0, 599), 0xFF00FF00u);
}

TEST_F(VellumTest, DrawRectAndDrawFrameOnATextureKeepAlpha) {
    // The same checks run for a filled rectangle and for a frame only.
    for (bool frameOnly : {false, true}) {
        ISURFACE* s = Picture(Solid(30, 30, 0x64000000u));
        const RECT r = {10, 10, 20, 20};
        if (frameOnly) {
            s->DrawFrame(&r, RGB(0, 0, 255));
        } else {
            s->DrawRect(&r, RGB(255, 0, 0), RGB(0, 0, 255));
        }
        const Image read = Read(s);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                uint32_t want = 0x64000000u;
                const bool inRect = x >= 10 && x < 20 && y >= 10 && y < 20;
                // On a texture the border lies inside the rectangle, on its first and last row and
                // column, unlike on the screen.
                const bool edge = inRect && (x == 10 || x == 19 || y == 10 || y == 19);
                if (edge) {
                    want = 0x640000FFu;
                } else if (inRect && !frameOnly) {
                    want = 0x64FF0000u;
                }
                EXPECT_EQ(read.At(x, y), want) << frameOnly << " " << x << "," << y;
            }
        const RECT huge = {-5, -5, 100, 100};
        s->DrawRect(&huge, RGB(1, 1, 1), RGB(1, 1, 1)); // clipped to the texture
        // Alpha 0x64 survives even where the clipped rectangle is drawn.
        EXPECT_EQ(Read(s).At(29, 29), 0x64010101u);
    }
}

TEST_F(VellumTest, PixelReadsAndWrites) {
    ISURFACE* s = Picture(Image{4, 1, {0xFF000001u, 0xFE000002u, 0x01000003u, 0x00000004u}});
    const RECT row = {0, 0, 4, 1};
    KvPixel p[4];
    ASSERT_TRUE(s->GetPixels(&row, p, false, false));
    // Opaque reads as 0 and alpha 0 reads as 256; colour holds the RGB bits without alpha.
    const int transparency[] = {0, 2, 255, 256};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].transparency, transparency[i]) << i;
        EXPECT_EQ(p[i].colour, uint32_t(i + 1)) << i;
    }
    const RECT outside = {2, 0, 5, 1};
    // Columns 2 to 4 overrun the 4-wide surface, so the read fails.
    EXPECT_FALSE(s->GetPixels(&outside, p, false, false));

    const Image grid = Numbered(4, 3);
    ISURFACE* g = Picture(grid);
    const RECT part = {1, 0, 3, 2};
    KvPixel m[4];
    // With both flips the rectangle is reflected across the whole picture. Columns 1..2 read
    // columns 2..1 and rows 0..1 read rows 2..1, so m[0] is grid (2, 2).
    ASSERT_TRUE(g->GetPixels(&part, m, true, true));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(m[i * 2 + j].colour, grid.At(4 - 1 - j - 1, 3 - 0 - i - 1) & 0xFFFFFF) << i << "," << j;

    ISURFACE* w = Picture(Solid(4, 4, 0x80000000u));
    // The fields are colour, x and y. The writes at x = 4 and x = -1 fall outside the surface and
    // are skipped, while the call still succeeds.
    const PIXEL_WRITE writes[] = {{RGB(255, 0, 0), 4, 0}, {RGB(255, 0, 0), -1, 0}, {0x0000FF, 1, 2}};
    ASSERT_TRUE(w->SetPixels(writes, 3));
    const Image read = Read(w);
    EXPECT_EQ(read.At(1, 2), 0x80FF0000u) << "COLORREF 0x0000FF is red; alpha unchanged";
    // (3, 0) and (0, 0), next to the skipped writes, stay as they were.
    EXPECT_EQ(read.At(3, 0), 0x80000000u);
    EXPECT_EQ(read.At(0, 0), 0x80000000u);
}

TEST_F(VellumTest, TransformedDrawingRefusesAndFallsBack) {
    const Image picture = Numbered(32, 32);
    ISURFACE* s = Picture(picture);
    const RECT src = {0, 0, 32, 32};
    const RECT dest = {100, 100, 132, 132};
    // The area from (110, 110) to (120, 125) lies inside dest; passes counts how often the
    // transform ran.
    FunctionTransform identity(RECT{110, 110, 120, 125}, Identity);
    ISURFACE* offscreen = NewSurface();
    ASSERT_TRUE(offscreen->Create(64, 64));
    EXPECT_FALSE(offscreen->BltTransformed(s, &dest, &src, &identity)) << "only onto the back buffer";
    const RECT unequal = {100, 100, 140, 132};
    // A destination 40 wide against a 32-wide source is refused.
    EXPECT_FALSE(back->BltTransformed(s, &unequal, &src, &identity));
    const RECT beyond = {0, 0, 40, 40};
    EXPECT_FALSE(back->BltTransformed(s, &dest, &beyond, &identity)) << "source rectangle outside the source";

    ClearScreen(kGrey);
    ASSERT_TRUE(back->BltFast(s, 100, 100, &src, false, false, nullptr));
    const Image plain = Screen();
    ClearScreen(kGrey);
    ASSERT_TRUE(back->BltTransformed(s, &dest, &src, &identity));
    EXPECT_EQ(Screen().pixels, plain.pixels) << "the identity is a plain draw";
    EXPECT_EQ(identity.passes, 1);
    FunctionTransform away(RECT{500, 500, 520, 520}, Nothing);
    ClearScreen(kGrey);
    ASSERT_TRUE(back->BltTransformed(s, &dest, &src, &away));
    EXPECT_EQ(Screen().pixels, plain.pixels) << "an area outside the destination is a plain draw";
    EXPECT_EQ(away.passes, 0);
    // Invisible pixels show what lies below.
    FunctionTransform hole(RECT{110, 110, 120, 120}, Nothing);
    ClearScreen(kGrey);
    ASSERT_TRUE(back->BltTransformed(s, &dest, &src, &hole));
    const Image screen = Screen();
    EXPECT_EQ(screen.At(115, 115), kGreyArgb);
    // dest starts at 100, so (105, 115) lies outside the hole and shows picture (5, 15).
    EXPECT_EQ(screen.At(105, 115), picture.At(5, 15));
}

TEST_F(VellumTest, ALockedEffectIsNotLeftDisplaced) {
    ISURFACE* s = Picture(Numbered(32, 32));
    const RECT src = {0, 0, 32, 32};
    const RECT dest = {100, 100, 132, 132};
    FunctionTransform t(RECT{110, 110, 120, 120}, Identity);
    t.SetLocked(true);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(back->BltTransformed(s, &dest, &src, &t));
        // With the lock set, the area is neither moved nor left moved after a draw, on each of two
        // calls.
        EXPECT_EQ(KvRect(t), KvRect(110, 110, 120, 120)) << "after call " << i;
        EXPECT_TRUE(t.locked);
        EXPECT_FALSE(t.moved);
    }
    EXPECT_EQ(t.passes, 2);
}

TEST_F(VellumTest, LightingAddsLightInProportionToTheColour) {
    const struct {
        const char* what;
        uint32_t colour;
        int light;
        int percent;
        bool column;
        uint32_t want;
    } cases[] = {
        {"red light 90", 0xFF643200u | 30, 90, -1, true, 0xFFC8321Eu},
        {"at 50 %", 0xFF643200u | 30, 90, 50, true, 0xFF96321Eu},
        {"capped", 0xFFC80A0Au, 200, -1, true, 0xFFFF0A0Au},
        {"black stays black", 0xFF000000u, 200, -1, true, 0xFF000000u},
        {"no light", 0xFF643200u | 30, 0, -1, true, 0xFF64321Eu},
        {"blue byte", 0xFF0000C8u, 200 << 16, -1, true, 0xFF0000FFu},
        {"per pixel", 0xFF643200u | 30, 0, -1, false, 0xFF010203u},
    };
    // The light's low byte lights red and 200 << 16 lights blue, in COLORREF order. Only the lit
    // channel changes, in proportion to its value: red 100 becomes 200 at full light and 150 at 50
    // percent, 200 is capped at 255, and 0 stays 0.
    for (const auto& c : cases) {
        ISURFACE* s = Picture(Solid(8, 8, c.colour));
        // The light covers exactly the drawn destination.
        ConstantLight light(RECT{400, 300, 408, 308}, c.light, c.percent, c.column);
        ClearScreen(kGrey);
        const RECT src = {0, 0, 8, 8};
        const RECT dest = {400, 300, 408, 308};
        ASSERT_TRUE(back->BltTransformedLit(s, &dest, &src, &light)) << c.what;
        // (403, 303) lies inside the 8 x 8 destination.
        EXPECT_EQ(Screen().At(403, 303), c.want) << c.what;
    }
}

TEST_F(VellumTest, TransformedKeyedPixelsShowWhatLiesBelow) {
    Image image = Solid(8, 8, 0xFF808080u);
    // Index 3 * 8 + 3 repeats the keyed colour at pixel (3, 3), which lands on screen (403, 303).
    image.pixels[0] = 0xFF00FF00u; // the key
    image.pixels[3 * 8 + 3] = 0xFF00FF00u;
    ISURFACE* s = Picture(image, true);
    ClearScreen(kGrey);
    const RECT src = {0, 0, 8, 8};
    const RECT dest = {400, 300, 408, 308};
    FunctionTransform identity(dest, Identity);
    ASSERT_TRUE(back->BltTransformed(s, &dest, &src, &identity));
    const Image screen = Screen();
    EXPECT_EQ(screen.At(403, 303), kGreyArgb) << "a keyed pixel inside the transformed area";
    EXPECT_EQ(screen.At(404, 303), 0xFF808080u) << "its neighbour is drawn";
    EXPECT_EQ(identity.passes, 1);
}

TEST_F(VellumTest, LitKeyedPixelsShowWhatLiesBelow) {
    Image image = Solid(8, 8, 0xFF808080u);
    image.pixels[0] = 0xFF00FF00u; // the key
    image.pixels[3 * 8 + 3] = 0xFF00FF00u;
    ISURFACE* s = Picture(image, true);
    ClearScreen(kGrey);
    const RECT src = {0, 0, 8, 8};
    const RECT dest = {400, 300, 408, 308};
    // The screen is not cleared between passes, so the second draw over the first must also leave
    // the keyed pixel grey.
    for (int pass = 0; pass < 2; ++pass) {
        ConstantLight light(dest, 0x10, -1, true);
        ASSERT_TRUE(back->BltTransformedLit(s, &dest, &src, &light));
        EXPECT_EQ(Screen().At(403, 303), kGreyArgb) << "pass " << pass;
    }
}

TEST_F(VellumTest, SaveToFileChoosesTheFormatByExtension) {
    ISURFACE* s = Picture(Numbered(4, 4));
    const struct {
        const char* name;
        std::string magic;
    } cases[] = {{"a.jpg", "\xFF\xD8\xFF"}, {"b.JPG", "\xFF\xD8\xFF"}, {"c.gif", "BM"},
                 {"d.png", "\x89PNG"},      {"e.bmp", "BM"},           {"f.Tga", std::string("\0\0\2", 3)}};
    // Relative names land in the data folder and are read back through DataPath. Extensions match
    // in any case, and a .gif name is expected to start with the same bytes as .bmp.
    for (const auto& c : cases) {
        ASSERT_TRUE(s->SaveToFile(c.name)) << c.name;
        const auto bytes = ReadAll(DataPath(c.name));
        ASSERT_GE(bytes.size(), c.magic.size()) << c.name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + c.magic.size()), c.magic) << c.name;
    }
    ASSERT_TRUE(back->SaveToFile(DataPath("screen.png").c_str())) << "absolute names as they are";
    EXPECT_FALSE(ReadAll(DataPath("screen.png")).empty());
    ISURFACE* empty = NewSurface();
    // A surface that was never created has nothing to save.
    EXPECT_FALSE(empty->SaveToFile("g.png"));
}

TEST_F(VellumTest, PolygonFillsThroughTheDeviceContext) {
    ISURFACE* s = Picture(Solid(10, 10, 0x80000000u));
    const POINT square[] = {{2, 2}, {7, 2}, {7, 7}, {2, 7}};
    // The first colour fills and the second outlines.
    ASSERT_TRUE(s->Polygon(square, 4, RGB(255, 0, 0), RGB(0, 255, 0)));
    const Image read = Read(s);
    EXPECT_EQ(read.At(4, 4), 0x80FF0000u) << "filled, alpha kept";
    EXPECT_EQ(read.At(2, 4), 0x8000FF00u) << "outlined";
    EXPECT_EQ(read.At(0, 0), 0x80000000u);
    // Refused on the back buffer and with a single point.
    EXPECT_FALSE(back->Polygon(square, 4, 0, 0));
    EXPECT_FALSE(s->Polygon(square, 1, 0, 0));
}
