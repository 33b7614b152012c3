// Small scenes compared pixel for pixel with committed pictures in golden/.
// HOVERFARE_UPDATE_GOLDEN=1 writes the pictures anew (look at every one before committing).
#include "vellum_fixture.h"

#include "testing/golden_picture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// A 64x48 area, a multiple of the 8-pixel checker cell in both directions.
const RECT kView = {96, 96, 160, 144}; // the part of the screen the scenes use

// CompareWithGoldenPicture returns an empty string on a match. Otherwise it returns a report,
// printed with the scene's name; the file name it is given for the actual picture is
// name.actual.png.
void ExpectGolden(const std::string& name, const Image& image) {
    const std::string path = std::string(HOVERFARE_SOURCE_DIR) + "/tests/vellum/golden/" + name + ".png";
    EXPECT_EQ(kvtesting::CompareWithGoldenPicture(image.pixels.data(), image.width, image.height, path,
                                                  name + ".actual.png", true),
              "")
        << name;
}

// A mask whose alpha falls from the top-left corner to the bottom-right one.
uint8_t Diagonal(int x, int y) {
    // Alpha is 255 - 7(x + y). For example, (0, 0) gives 255 and (10, 5) gives 150.
    return static_cast<uint8_t>(std::min(255, 255 - (x + y) * 7));
}

// Rows shifted sideways by a wave: pixels leave the area and come back in.
bool Wave(int x, int y, CPoint& source) {
    // Each row is shifted by round(3 sin(0.7y)), between -3 and 3. Row 2 gives sin(1.4) ≈ 0.985,
    // so it reads from x + 3.
    source = CPoint(x + static_cast<int>(std::lround(3.0 * std::sin(y * 0.7))), y);
    return true;
}

// Halves the picture horizontally around the area's left edge; a hole in the middle.
bool Squeeze(int x, int y, CPoint& source) {
    // Returning false leaves the 3x3 block from 6 to 8 without a source. Every other pixel reads
    // from twice its x.
    if (x >= 6 && x < 9 && y >= 6 && y < 9) return false;
    source = CPoint(x * 2, y);
    return true;
}

class VellumGolden : public VellumTest {
protected:
    // A checkerboard on the scene's part of the screen, so that transparency shows.
    void Checker() {
        for (int y = kView.top; y < kView.bottom; y += 8)
            for (int x = kView.left; x < kView.right; x += 8) {
                // The shade alternates with ((x + y) / 8) % 2. The first cell at (96, 96) gives
                // 24, which is even, so it is the light 0xA0.
                const COLORREF c = ((x + y) / 8) % 2 ? RGB(0x50, 0x50, 0x50) : RGB(0xA0, 0xA0, 0xA0);
                const RECT cell = {x, y, x + 8, y + 8};
                back->DrawRect(&cell, c, c);
            }
    }
    // Every scene is compared only within kView.
    Image View() { return Crop(Screen(), kView); }
};

} // namespace

TEST_F(VellumGolden, AlphaMask) {
    WritePng("sprite.png", TestSprite(32, 24));
    // The mask is as large as the sprite, so LoadWithMask accepts it.
    WriteMask("sprite_mask.bmp", 32, 24, Diagonal);
    ISURFACE* s = NewSurface();
    ASSERT_TRUE(s->LoadWithMask("sprite.png", "sprite_mask.bmp", false));
    Checker();
    const RECT all = {0, 0, 32, 24};
    ASSERT_TRUE(back->BltFast(s, 110, 106, &all, false, false, nullptr));
    ExpectGolden("alpha_mask", View());
}

TEST_F(VellumGolden, ColourKey) {
    Image image = TestSprite(32, 24);
    // A 3-pixel border and diagonal lines are set to magenta. Picture(image, true) then keys by
    // the top-left pixel, which is magenta.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            if (x < 3 || y < 3 || (x + y) % 9 == 0) image.pixels[y * 32 + x] = 0xFFFF00FFu;
    ISURFACE* s = Picture(image, true);
    Checker();
    const RECT all = {0, 0, 32, 24};
    ASSERT_TRUE(back->BltFast(s, 110, 106, &all, false, false, nullptr));
    ExpectGolden("colour_key", View());
}

TEST_F(VellumGolden, MirrorXAndY) {
    ISURFACE* s = Picture(TestSprite(24, 16));
    Checker();
    const RECT frame = {0, 0, 20, 14};
    // Same frame four times: plain, then the first mirror flag, the second, and both.
    ASSERT_TRUE(back->BltFast(s, 100, 100, &frame, false, false, nullptr));
    ASSERT_TRUE(back->BltFast(s, 128, 100, &frame, true, false, nullptr));
    ASSERT_TRUE(back->BltFast(s, 100, 120, &frame, false, true, nullptr));
    ASSERT_TRUE(back->BltFast(s, 128, 120, &frame, true, true, nullptr));
    ExpectGolden("mirror", View());
}

TEST_F(VellumGolden, RotationBy90And30Degrees) {
    ISURFACE* s = Picture(TestSprite(24, 16));
    const RECT all = {0, 0, 24, 16};
    // The angle is given in thousandths of a degree: 90000 is the 90-degree scene and 30000 the
    // 30-degree one.
    for (int angle : {90000, 30000}) {
        Checker();
        // The centre (12, 8) is the middle of the 24x16 sprite.
        ROTATION_PARAMS turn = {12.0f, 8.0f, angle, all};
        ASSERT_TRUE(back->BltFast(s, 116, 112, &all, false, false, &turn));
        ROTATION_PARAMS mirrored = {12.0f, 8.0f, angle, all};
        ASSERT_TRUE(back->BltFast(s, 104, 100, &all, true, false, &mirrored));
        ExpectGolden(angle == 90000 ? "rotate_90" : "rotate_30", View());
    }
}

TEST_F(VellumGolden, Stretch) {
    ISURFACE* s = Picture(TestSprite(8, 6));
    Checker();
    const RECT src = {0, 0, 8, 6};
    // The 8x6 source is stretched to 24x12 (three times in both directions), to 8x18 (only
    // taller), and to 55x23 (not a whole multiple).
    const RECT wide = {100, 100, 124, 112};
    const RECT tall = {130, 100, 138, 118};
    const RECT odd = {100, 118, 155, 141};
    ASSERT_TRUE(back->StretchBlt(s, &wide, &src));
    ASSERT_TRUE(back->StretchBlt(s, &tall, &src));
    ASSERT_TRUE(back->StretchBlt(s, &odd, &src));
    ExpectGolden("stretch", View());
}

TEST_F(VellumGolden, TransformedBlits) {
    ISURFACE* s = Picture(TestSprite(40, 32));
    const RECT src = {0, 0, 40, 32};
    Checker();
    const RECT dest = {104, 104, 144, 136};
    // The transform applies Wave only inside its rectangle, which lies within dest.
    FunctionTransform wave(RECT{112, 108, 136, 132}, Wave);
    ASSERT_TRUE(back->BltTransformed(s, &dest, &src, &wave));
    ExpectGolden("transformed_wave", View());
    Checker();
    // This rectangle reaches up to the view's top-left corner, so the squeeze reads toward the
    // sprite's left edge.
    FunctionTransform squeeze(RECT{96, 96, 130, 120}, Squeeze);
    ASSERT_TRUE(back->BltTransformed(s, &dest, &src, &squeeze));
    ExpectGolden("transformed_squeeze", View());
}

TEST_F(VellumGolden, LitBlits) {
    ISURFACE* s = Picture(TestSprite(40, 32));
    const RECT src = {0, 0, 40, 32};
    const RECT dest = {104, 104, 144, 136};
    Checker();
    ConstantLight warm(RECT{110, 100, 130, 140}, 0x104080, 70, true);
    ASSERT_TRUE(back->BltTransformedLit(s, &dest, &src, &warm));
    ExpectGolden("lit", View());
}

TEST_F(VellumGolden, DrawRectAndFrameOnTheScreen) {
    Checker();
    const RECT a = {104, 104, 124, 120};
    const RECT b = {130, 108, 150, 130};
    const RECT c = {98, 126, 110, 150};
    back->DrawRect(&a, RGB(200, 40, 40), RGB(250, 250, 0));
    back->DrawFrame(&b, RGB(0, 200, 255));
    back->DrawRect(&c, RGB(0, 120, 0), RGB(0, 0, 0));
    ExpectGolden("drawrect_screen", View());
}

TEST_F(VellumGolden, DrawRectAndFrameOnATexture) {
    ISURFACE* s = Picture(TestSprite(40, 30));
    const RECT a = {4, 4, 20, 16};
    const RECT b = {18, 10, 36, 26};
    // The rectangle starts at x = -3 and runs to y = 40 on a 40x30 texture, so it has to be
    // clipped on two sides.
    const RECT c = {-3, 22, 8, 40};
    s->DrawRect(&a, RGB(200, 40, 40), RGB(250, 250, 0));
    s->DrawFrame(&b, RGB(0, 200, 255));
    s->DrawRect(&c, RGB(0, 120, 0), RGB(0, 0, 0));
    ExpectGolden("drawrect_texture", Read(s));
}

TEST_F(VellumGolden, Polygon) {
    ISURFACE* s = Picture(Solid(40, 30, 0xC0203040u));
    const POINT triangle[] = {{3, 26}, {18, 2}, {28, 20}};
    // A ten-point star; its fill has concave corners.
    const POINT star[] = {{30, 2},  {33, 12}, {39, 12}, {34, 17}, {37, 28},
                          {30, 21}, {23, 28}, {26, 17}, {21, 12}, {27, 12}};
    ASSERT_TRUE(s->Polygon(triangle, 3, RGB(255, 200, 0), RGB(255, 255, 255)));
    ASSERT_TRUE(s->Polygon(star, 10, RGB(0, 160, 255), RGB(0, 0, 128)));
    ExpectGolden("polygon", Read(s));
}
