// Surfaces: loading, colour keys, uniform alpha, alpha masks, the pixel cache, GDI access,
// byte counts, loss and reload.
#include "vellum_fixture.h"

#include "tessel/kv_log.h"
#include "win32/gdi.h"

#include <cstring>

namespace {

// The key is opaque in the picture, but reads back with alpha zero once keyed.
constexpr uint32_t kKey = 0xFF203040u;

// A picture whose top-left colour (the key) appears again at (2, 1).
Image KeyedPicture() {
    Image image = TestSprite(6, 4);
    image.pixels[0] = kKey;
    // Index 1 * 6 + 2 is pixel (2, 1) of the 6-wide sprite.
    image.pixels[1 * 6 + 2] = kKey;
    return image;
}

uint8_t MaskValue(int x, int y) {
    // Alpha is 10x + y, so (2, 5) gives 25. The one exception is (3, 4), which gives 128.
    return static_cast<uint8_t>(x == 3 && y == 4 ? 128 : 10 * x + y);
}
uint8_t Opaque(int, int) {
    return 255;
}

// Pixels are ARGB, so the alpha is the top byte.
uint32_t AlphaOf(uint32_t p) {
    return p >> 24;
}

} // namespace

TEST_F(VellumTest, ColourKeyFromTheTopLeftPixel) {
    ISURFACE* s = Picture(KeyedPicture(), true);
    EXPECT_TRUE(s->IsColorKeyed());
    // The key is reported with its alpha cleared. Every pixel of the key colour then reads back
    // fully transparent.
    EXPECT_EQ(s->GetColorKey(), 0x00203040u);
    const Image read = Read(s);
    EXPECT_EQ(read.At(0, 0), 0x00203040u);
    EXPECT_EQ(read.At(2, 1), 0x00203040u);
    EXPECT_EQ(AlphaOf(read.At(1, 0)), 255u);
}

TEST_F(VellumTest, SetColorKeyKeysByTheGivenColourAndLeavesThePixels) {
    Image image = TestSprite(4, 4);
    image.pixels[5] = 0xFF112233u;
    ISURFACE* s = Picture(image);
    const uint32_t topLeft = image.pixels[0];
    ASSERT_TRUE(s->SetColorKey(0x00112233u)); // a COLORREF: blue 0x11, green 0x22, red 0x33
    // The COLORREF 0x112233 is reported as the pixel colour 0x332211.
    EXPECT_EQ(s->GetColorKey(), 0x00332211u);
    const Image read = Read(s);
    EXPECT_EQ(read.At(0, 0), topLeft) << "the top-left pixel is not overwritten";
    // Pixel 5 holds 0x112233 as ARGB, which has red 0x11, so it does not match the key and stays
    // opaque.
    EXPECT_EQ(AlphaOf(read.At(1, 1)), 255u) << "0x112233 is not the key colour";
    image.pixels[6] = 0xFF332211u;
    ISURFACE* t = Picture(image);
    ASSERT_TRUE(t->SetColorKey(0x00112233u));
    // Pixel (2, 1) is set to 0x332211, the key's ARGB form, so on the second picture it becomes
    // transparent.
    EXPECT_EQ(Read(t).At(2, 1), 0x00332211u);
}

TEST_F(VellumTest, SetAlphaTakesATransparencyPercent) {
    const struct {
        int percent;
        bool ok;
        uint32_t alpha;
    } cases[] = {{0, true, 255}, {1, true, 252}, {50, true, 127}, {80, true, 50},
                 {99, true, 1},  {100, true, 0}, {-1, false, 0},  {101, false, 0}};
    for (const auto& c : cases) {
        ISURFACE* s = Picture(Solid(3, 3, 0xFF808080u));
        EXPECT_EQ(s->SetAlpha(c.percent), c.ok) << c.percent;
        // A refused percent leaves the picture opaque and gives it no alpha mask.
        const uint32_t want = c.ok ? c.alpha : 255u;
        for (uint32_t p : Read(s).pixels) EXPECT_EQ(AlphaOf(p), want) << c.percent;
        EXPECT_EQ(s->HasAlphaMask(), c.ok) << c.percent;
    }
}

TEST_F(VellumTest, SetAlphaKeepsKeyedPixelsTransparent) {
    ISURFACE* s = Picture(KeyedPicture(), true);
    ASSERT_TRUE(s->SetAlpha(0));
    const RECT keyPixel = {2, 1, 3, 2};
    KvPixel p{};
    ASSERT_TRUE(s->GetPixels(&keyPixel, &p, false, false));
    // After SetAlpha(0), the keyed pixel's cached transparency is 256, while the unkeyed pixel (1,
    // 0) stays opaque.
    EXPECT_EQ(p.transparency, 256) << "the cache agrees with the texture";
    EXPECT_EQ(AlphaOf(Read(s).At(1, 0)), 255u);
}

TEST_F(VellumTest, AlphaMaskIndicesBecomeAlpha) {
    // The widths include values that are not multiples of four, so the mask rows need padding in
    // the BMP.
    for (int width : {1, 2, 3, 5, 8}) {
        const int height = 6;
        WriteMask("m.bmp", width, height, MaskValue, width == 5 ? 6 : 0); // the pixels where bfOffBits says
        WritePng("p.png", Solid(width, height, 0xFF445566u));
        ISURFACE* s = NewSurface();
        ASSERT_TRUE(s->LoadWithMask("p.png", "m.bmp", false)) << width;
        EXPECT_TRUE(s->HasAlphaMask());
        const Image read = Read(s);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(AlphaOf(read.At(x, y)), MaskValue(x, y)) << width << ": " << x << "," << y;
                // The mask changes only alpha; the colour is kept.
                EXPECT_EQ(read.At(x, y) & 0xFFFFFF, 0x445566u);
            }
    }
}

TEST_F(VellumTest, BadMasksAreRefusedAndChangeNothing) {
    WritePng("p.png", Solid(4, 3, 0xFF445566u));
    WriteMask("good.bmp", 4, 3, Opaque);
    WriteMask("narrow.bmp", 3, 3, Opaque);
    std::vector<uint8_t> good;
    {
        WriteMask("tmp.bmp", 4, 3, MaskValue);
        FILE* f = std::fopen(DataPath("tmp.bmp").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // Reads at most 2000 bytes, then shrinks the buffer to what was actually read.
        good.resize(2000);
        good.resize(std::fread(good.data(), 1, good.size(), f));
        std::fclose(f);
    }
    auto variant = [&](const char* name, void (*change)(std::vector<uint8_t>&)) {
        std::vector<uint8_t> b = good;
        change(b);
        WriteFile(name, b);
    };
    // Standard BMP header offsets. Offset 28 is the bit count. Offsets 22 to 25 are the height; -3
    // makes the mask top-down, and zeroing byte 22 makes the height zero. Byte 0 is the 'B' of the
    // signature. Offset 30 is the compression, where 1 means RLE8. Offsets 10 and 11 are the pixel
    // data offset.
    variant("24bit.bmp", [](std::vector<uint8_t>& b) { b[28] = 24; });
    variant("topdown.bmp", [](std::vector<uint8_t>& b) { b[22] = 0xFD, b[23] = b[24] = b[25] = 0xFF; });
    variant("zeroheight.bmp", [](std::vector<uint8_t>& b) { b[22] = 0; });
    variant("truncated.bmp", [](std::vector<uint8_t>& b) { b.resize(b.size() - 5); });
    variant("nobm.bmp", [](std::vector<uint8_t>& b) { b[0] = 'X'; });
    variant("rle8.bmp", [](std::vector<uint8_t>& b) { b[30] = 1; });
    variant("offset.bmp", [](std::vector<uint8_t>& b) { b[10] = 0xF0, b[11] = 0xFF; });
    ISURFACE* s = NewSurface();
    ASSERT_TRUE(s->LoadWithMask("p.png", "good.bmp", false));
    // Every pixel now has alpha 127, and each refused mask must leave it that way.
    ASSERT_TRUE(s->SetAlpha(50));
    for (const char* name : {"narrow.bmp", "24bit.bmp", "topdown.bmp", "zeroheight.bmp", "truncated.bmp",
                             "nobm.bmp", "rle8.bmp", "offset.bmp", "missing.bmp"}) {
        KvLogCapture log;
        EXPECT_FALSE(s->LoadAlphaMask(name)) << name;
        for (uint32_t p : Read(s).pixels) EXPECT_EQ(AlphaOf(p), 127u) << name << ": alpha unchanged";
        // A missing file is not checked for a warning. Every other refused file must log exactly
        // one warning that names it.
        if (std::strcmp(name, "missing.bmp") != 0) {
            EXPECT_EQ(log.WarningsContaining(name), 1) << name;
        }
    }
    ISURFACE* fresh = NewSurface();
    // A mask narrower than the picture also makes LoadWithMask fail.
    EXPECT_FALSE(fresh->LoadWithMask("p.png", "narrow.bmp", false));
}

TEST_F(VellumTest, AnEmptySurfaceReadsOpaqueBlack) {
    ISURFACE* s = NewSurface();
    // Size is zero both before and right after Create, until the first read.
    EXPECT_EQ(s->Size(), 0) << "no description before a texture exists";
    ASSERT_TRUE(s->Create(64, 32));
    EXPECT_EQ(s->Size(), 0);
    EXPECT_FALSE(s->IsLost());
    const Image read = Read(s);
    ASSERT_EQ(read.pixels.size(), 64u * 32);
    for (uint32_t p : read.pixels) EXPECT_EQ(p, 0xFF000000u);
    // Reading creates the texture: 64 * 32 * 4 = 8192 bytes.
    EXPECT_EQ(s->Size(), 64 * 32 * 4);
    EXPECT_FALSE(s->Create(-1, 4));
}

TEST_F(VellumTest, ScreenSurfacesRefusePictureOperations) {
    WritePng("p.png", Solid(2, 2, 0xFF000000u));
    WriteMask("m.bmp", 2, 2, Opaque);
    for (ISURFACE* s : {primary, back}) {
        EXPECT_FALSE(s->Load("p.png", false, false));
        EXPECT_FALSE(s->LoadWithMask("p.png", "m.bmp", false));
        EXPECT_FALSE(s->LoadAlphaMask("m.bmp"));
        const RECT r = {0, 0, 1, 1};
        KvPixel p;
        EXPECT_FALSE(s->GetPixels(&r, &p, false, false));
        const PIXEL_WRITE w = {0, 0, 0};
        EXPECT_FALSE(s->SetPixels(&w, 1));
        HDC dc = nullptr;
        EXPECT_FALSE(s->GetDC(&dc));
        EXPECT_FALSE(s->SetAlpha(10));
        EXPECT_FALSE(s->ColorKeyFromTopLeft());
        EXPECT_FALSE(s->Create(4, 4));
    }
    // None of the refused calls marked the back buffer lost.
    EXPECT_FALSE(back->IsLost());
}

TEST_F(VellumTest, FailedLoads) {
    ISURFACE* s = NewSurface();
    EXPECT_FALSE(s->Load("nowhere.png", false, false));
    // A load that fails marks the surface lost.
    EXPECT_TRUE(s->IsLost());
    WriteFile("junk.png", std::vector<uint8_t>(64, 0x55));
    {
        KvLogCapture log;
        EXPECT_FALSE(s->Load("junk.png", false, false));
        EXPECT_EQ(log.WarningsContaining("junk.png"), 1);
    }
    const int before = engine->GetSurfaceMemory();
    WritePng("big.png", Solid(64, 64, 0xFF000000u));
    // A budget of 100 bytes is below the 64 * 64 * 4 = 16384 that the picture needs.
    d3d8test::SetBudget(100);
    bool caught = false;
    try {
        s->Load("big.png", false, false);
    } catch (const char* text) {
        caught = true;
        EXPECT_STREQ(text, "Out of video memory!");
    }
    EXPECT_TRUE(caught) << "the module's throw reaches its caller";
    EXPECT_TRUE(s->IsLost());
    // The texture that failed to fit is not counted.
    EXPECT_EQ(engine->GetSurfaceMemory(), before);
}

TEST_F(VellumTest, ByteCountsFollowTheTextures) {
    const int screen = 800 * 600 * 4;
    EXPECT_EQ(engine->GetSurfaceMemory(), screen);
    ISURFACE* a = Picture(Solid(10, 10, 0xFF000000u));
    ISURFACE* b = Picture(Solid(4, 5, 0xFF000000u));
    EXPECT_EQ(a->Size(), 400);
    // 10 * 10 * 4 = 400 and 4 * 5 * 4 = 80, on top of the back buffer.
    EXPECT_EQ(engine->GetSurfaceMemory(), screen + 400 + 80);
    // Attaching the back buffer again counts it once, without dropping the others.
    ASSERT_TRUE(primary->AttachBackBuffer(back));
    EXPECT_EQ(engine->GetSurfaceMemory(), screen + 480);
    EXPECT_FALSE(a->Load("missing.png", false, false));
    // The failed load frees a's 400 bytes.
    EXPECT_EQ(engine->GetSurfaceMemory(), screen + 80);
    b->ReleaseResources();
    // Calling ReleaseResources twice subtracts b's 80 bytes only once.
    b->ReleaseResources();
    EXPECT_EQ(engine->GetSurfaceMemory(), screen);
}

// Covers four kinds of alpha: a mask from a file, a uniform SetAlpha, the picture's own alpha, and
// a key combined with SetAlpha.
TEST_F(VellumTest, RestoreMaskBringsBackMaskAndAlpha) {
    WritePng("p.png", Solid(4, 6, 0xFF102030u));
    WriteMask("m.bmp", 4, 6, MaskValue);
    ISURFACE* masked = NewSurface();
    ASSERT_TRUE(masked->LoadWithMask("p.png", "m.bmp", false));
    ISURFACE* faded = Picture(Solid(4, 6, 0xFF102030u));
    ASSERT_TRUE(faded->SetAlpha(50));
    Image half = Solid(4, 6, 0x80102030u);
    ISURFACE* plain = Picture(half);
    ISURFACE* keyed = Picture(KeyedPicture(), true);
    ASSERT_TRUE(keyed->SetAlpha(80));

    d3d8test::SetDeviceLost(true);
    ASSERT_TRUE(primary->Flip());
    d3d8test::SetReadyForReset();
    ASSERT_TRUE(primary->Restore());
    // The mask is read again from the file: a changed file shows it was.
    WriteMask("m.bmp", 4, 6, Opaque);
    for (ISURFACE* s : {masked, faded, plain, keyed}) ASSERT_TRUE(s->Restore());
    ASSERT_TRUE(masked->Load("p.png", false, false));
    ASSERT_TRUE(faded->Load("p.png", false, false));
    WritePng("half.png", half);
    ASSERT_TRUE(plain->Load("half.png", false, false));
    WritePng("keyed.png", KeyedPicture());
    ASSERT_TRUE(keyed->Load("keyed.png", true, false));
    // Each surface's alpha is rebuilt after its picture has been reloaded.
    for (ISURFACE* s : {masked, faded, plain, keyed}) s->RestoreMask();
    // The mask file now holds an opaque mask, so 255 shows that the file was read again.
    for (uint32_t p : Read(masked).pixels) EXPECT_EQ(AlphaOf(p), 255u);
    for (uint32_t p : Read(faded).pixels) EXPECT_EQ(AlphaOf(p), 127u);
    for (uint32_t p : Read(plain).pixels) EXPECT_EQ(AlphaOf(p), 0x80u) << "the picture's own alpha";
    const Image k = Read(keyed);
    EXPECT_EQ(AlphaOf(k.At(2, 1)), 0u);
    // The keyed pixel stays at 0. The others get 50, the value SetAlpha(80) gives.
    EXPECT_EQ(AlphaOf(k.At(1, 1)), 50u);
}

TEST_F(VellumTest, ANewPictureStartsWithoutTheOldKeyAndMask) {
    WritePng("first.png", KeyedPicture());
    WriteMask("m.bmp", 6, 4, Opaque);
    ISURFACE* s = NewSurface();
    ASSERT_TRUE(s->Load("first.png", true, false));
    ASSERT_TRUE(s->LoadAlphaMask("m.bmp"));
    WritePng("second.png", KeyedPicture());
    // The second picture is loaded without the key flag.
    ASSERT_TRUE(s->Load("second.png", false, false));
    EXPECT_FALSE(s->IsColorKeyed());
    EXPECT_FALSE(s->HasAlphaMask());
    ASSERT_TRUE(s->SetAlpha(50));
    // The pixel in the first picture's key colour also gets 127, so no key is left over.
    for (uint32_t p : Read(s).pixels) EXPECT_EQ(AlphaOf(p), 127u) << "the old key colour included";
}

// The DC shows the surface's current pixels. On release, only pixels drawn through the DC are
// written back, and the key and mask alpha are applied to them.
TEST_F(VellumTest, DeviceContextsShowTheSurfaceAndWriteBackOnlyChanges) {
    Image image = KeyedPicture();
    WritePng("k.png", image);
    WriteMask("m.bmp", 6, 4, MaskValue);
    ISURFACE* s = NewSurface();
    ASSERT_TRUE(s->LoadWithMask("k.png", "m.bmp", false));
    ASSERT_TRUE(s->SetColorKey(RGB(0x20, 0x30, 0x40)));
    const Image before = Read(s);
    HDC dc = nullptr;
    ASSERT_TRUE(s->GetDC(&dc));
    HDC second = nullptr;
    EXPECT_FALSE(s->GetDC(&second)) << "in use";
    // An address that GetDC did not return is refused.
    EXPECT_FALSE(s->ReleaseDC(reinterpret_cast<HDC>(&second))) << "not this surface's DC";
    ASSERT_TRUE(s->ReleaseDC(dc));
    EXPECT_EQ(Read(s).pixels, before.pixels) << "no drawing, no change (mask alpha included)";

    // A change between two uses is what the next DC shows, and it survives the release.
    const PIXEL_WRITE w = {RGB(1, 2, 3), 4, 2};
    ASSERT_TRUE(s->SetPixels(&w, 1));
    ASSERT_TRUE(s->GetDC(&dc));
    EXPECT_EQ(GetPixel(dc, 4, 2), RGB(1, 2, 3));
    SetPixel(dc, 5, 3, RGB(9, 9, 9));
    // A pixel drawn in the key colour becomes transparent.
    SetPixel(dc, 1, 1, RGB(0x20, 0x30, 0x40)); // drawn in the key colour
    ASSERT_TRUE(s->ReleaseDC(dc));
    const Image after = Read(s);
    EXPECT_EQ(after.At(4, 2) & 0xFFFFFF, 0x010203u);
    EXPECT_EQ(after.At(5, 3), 0x00090909u | (255u << 24))
        << "a drawn pixel of a keyed picture takes the surface alpha";
    EXPECT_EQ(AlphaOf(after.At(1, 1)), 0u);
    EXPECT_EQ(AlphaOf(after.At(3, 2)), AlphaOf(before.At(3, 2))) << "untouched pixels keep their mask alpha";
}

TEST_F(VellumTest, CacheFollowsDrawingIntoTextures) {
    ISURFACE* target = Picture(Solid(8, 8, 0xFF000000u));
    ISURFACE* red = Picture(Solid(4, 4, 0xFFFF0000u));
    // Reading fills the processor-side pixel cache. The checks that follow show each blit updates
    // it.
    EXPECT_EQ(Read(target).At(1, 1), 0xFF000000u); // fills the cache
    const RECT all = {0, 0, 4, 4};
    ASSERT_TRUE(target->BltFast(red, 0, 0, &all, false, false, nullptr));
    EXPECT_EQ(Read(target).At(1, 1), 0xFFFF0000u);
    // A processor change afterwards keeps what the card drew.
    ASSERT_TRUE(target->SetAlpha(0));
    EXPECT_EQ(Read(target).At(1, 1), 0xFFFF0000u);
    // The scaled path, CopyPixels and DrawFrame keep the cache in step too.
    const RECT twice = {0, 4, 8, 8};
    ISURFACE* blue = Picture(Solid(4, 4, 0xFF0000FFu));
    // The 4x4 blue picture is stretched to 8x4 in the lower half, so (7, 7) is blue.
    ASSERT_TRUE(target->StretchBlt(blue, &twice, &all));
    EXPECT_EQ(Read(target).At(7, 7), 0xFF0000FFu);
    ISURFACE* green = Picture(Solid(4, 4, 0xFF00FF00u));
    ASSERT_TRUE(target->CopyPixels(green, 4, 0, &all));
    EXPECT_EQ(Read(target).At(5, 1), 0xFF00FF00u);
    const RECT frame = {0, 0, 8, 8};
    // The frame runs along the border, so (0, 3) on the left edge is white.
    target->DrawFrame(&frame, RGB(255, 255, 255));
    EXPECT_EQ(Read(target).At(0, 3), 0xFFFFFFFFu);
}

TEST_F(VellumTest, GrabbingTheScreenGivesOpaquePixels) {
    ClearScreen(RGB(0x10, 0x20, 0x30));
    ISURFACE* s = NewSurface();
    ASSERT_TRUE(s->Create(4, 4));
    const RECT r = {100, 100, 104, 104};
    ASSERT_TRUE(s->BltFast(back, 0, 0, &r, false, false, nullptr));
    // The screen's pixels read back opaque.
    for (uint32_t p : Read(s).pixels) EXPECT_EQ(p, 0xFF102030u);
    // Then a processor change elsewhere keeps the grab.
    const PIXEL_WRITE w = {RGB(1, 1, 1), 0, 0};
    ASSERT_TRUE(s->SetPixels(&w, 1));
    EXPECT_EQ(Read(s).At(3, 3), 0xFF102030u);
    // A grab partly off the screen copies what is on it.
    ClearScreen(RGB(0xAA, 0, 0));
    // The rectangle reaches 2 pixels past the 800x600 screen in each direction. Only the on-screen
    // 2x2 part is copied; pixel (3, 3) keeps the earlier grab.
    const RECT corner = {798, 598, 802, 602};
    ASSERT_TRUE(s->BltFast(back, 0, 0, &corner, false, false, nullptr));
    EXPECT_EQ(Read(s).At(1, 1), 0xFFAA0000u);
    EXPECT_EQ(Read(s).At(3, 3), 0xFF102030u);
    // A blit from the back buffer onto itself is refused.
    EXPECT_FALSE(back->BltFast(back, 0, 0, &r, false, false, nullptr)) << "the screen onto itself";
}
