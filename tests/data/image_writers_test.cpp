// Picture writers: the bytes are what the game's loaders expect.
#include "image_writers.h"
#include "output.h"
#include "picture_reader.h"
#include "pixel_font.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

using namespace datagen;

// Gives each pixel a colour and alpha derived from its position, so a flipped row or a lost
// channel shows up; at (1,2) the alpha is (7 + 26) % 256 = 33.
Canvas Pattern(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.Set(x, y, Rgb(x * 40 % 256, y * 60 % 256, (x + y) * 25 % 256, (x * 7 + y * 13) % 256));
    return c;
}

uint32_t Le32(const Bytes& b, size_t o) {
    // Reads a little-endian 32-bit field at offset o; the top byte is widened to uint32_t before
    // its 24-bit shift so a byte of 128 or more cannot land in the sign bit of int.
    return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | uint32_t(b[o + 3]) << 24;
}

TEST(MaskBmp, IndicesAreAlphaRowsBottomUpAndPaddedForEveryWidth) {
    // Widths 1, 2, 3 and 5 need 3, 2, 1 and 3 bytes of row padding; width 8 needs none.
    for (int w : {1, 2, 3, 5, 8}) {
        const Canvas c = Pattern(w, 3);
        const Bytes b = EncodeMaskBmp(c);
        EXPECT_EQ(b[28], 8) << "bits per pixel, width " << w;
        EXPECT_EQ(Le32(b, 30), 0u) << "BI_RGB";
        EXPECT_EQ(static_cast<int32_t>(Le32(b, 22)), 3) << "positive height = bottom-up";
        // Rows of an 8-bit BMP are padded to a multiple of 4 bytes: width 5 gives a stride of 8,
        // width 1 gives 4.
        const uint32_t stride = (w + 3) & ~3;
        // The file ends right after the pixel rows: the pixel offset stored at byte 10 plus three
        // padded rows.
        EXPECT_EQ(b.size(), Le32(b, 10) + stride * 3);
        // First stored row is the bottom one.
        EXPECT_EQ(b[Le32(b, 10)], c.Get(0, 2).a);
        Canvas back;
        std::string why;
        // Round trip: the mask decoder must give back the same alpha for every pixel, which also
        // shows it steps over the padding bytes.
        ASSERT_TRUE(DecodeMask(b, back, why)) << why;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(back.Get(x, y).a, c.Get(x, y).a) << w << ":" << x << "," << y;
    }
}

TEST(Pictures, PngKeepsAlphaAndBmpAndJpegDecodeToTheirSize) {
    const Canvas c = Pattern(7, 5);
    Canvas back;
    std::string why;
    ASSERT_TRUE(DecodePicture(EncodePng(c, true), back, why)) << why;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(back.Get(x, y).a, c.Get(x, y).a);
            EXPECT_EQ(back.Get(x, y).r, c.Get(x, y).r);
        }
    // A 24-bit BMP stores no alpha, so the decoder must report every pixel as opaque, 255.
    ASSERT_TRUE(DecodePicture(EncodeBmp24(c), back, why)) << why;
    EXPECT_EQ(back.Get(6, 4).g, c.Get(6, 4).g);
    EXPECT_EQ(back.Get(6, 4).a, 255);
    // JPEG is lossy, so only the size is compared; 33 and 17 are not multiples of the 8-pixel
    // block.
    ASSERT_TRUE(DecodePicture(EncodeJpeg(Canvas(33, 17, Rgb(200, 100, 50))), back, why)) << why;
    EXPECT_EQ(back.Width(), 33);
    EXPECT_EQ(back.Height(), 17);
}

TEST(Pictures, BrokenHeadersAreRefused) {
    Bytes b = EncodeBmp24(Pattern(4, 4));
    b.resize(b.size() - 10); // pixel data cut short
    Canvas c;
    std::string why;
    EXPECT_FALSE(DecodePicture(b, c, why));
    EXPECT_FALSE(DecodeMask(EncodeBmp24(Pattern(4, 4)), c, why)) << "a 24-bit BMP is no mask";
    EXPECT_FALSE(DecodePicture(Bytes{'x', 'y', 'z'}, c, why));
    // A header claiming a giant picture is refused before anything is allocated.
    Bytes png = EncodePng(Pattern(4, 4), false);
    // The width is stored big-endian in bytes 16 to 19; it was 4, so setting byte 17 to 1 makes it
    // 0x00010004 = 65540.
    png[17] = 0x01; // width 65540: IHDR data starts at byte 16
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12; rewriting it
    // at offset 29 keeps the chunk valid, so the refusal can only come from the size.
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    EXPECT_FALSE(DecodePicture(png, c, why));
    // The refusal's message must name 8192.
    EXPECT_NE(why.find("8192"), std::string::npos) << why;
}

TEST(Pictures, AJpegBrokenInItsPixelsIsRefusedWithoutLeaking) {
    // An unknown marker in the middle of the pixel data stops libjpeg after the picture has been
    // sized: what the decoder had allocated by then must still be freed (the leak checker sees).
    Canvas art(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) art.Set(x, y, Rgb(x * 37 % 256, y * 53 % 256, (x * y) % 256));
    Bytes b = EncodeJpeg(art);
    size_t scan = 0;
    // 0xFF 0xDA opens the scan; scan is set to the first byte after that marker, and stays 0 if
    // none is found.
    for (size_t i = 0; i + 1 < b.size() && !scan; ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) scan = i + 2;
    ASSERT_NE(scan, 0u) << "no scan in the encoded picture";
    size_t stuffed = 0;
    // Inside the scan every 0xFF data byte is followed by a stuffed 0x00; stuffed is the index of
    // that 0x00, so overwriting it turns the pair into a marker.
    for (size_t i = scan; i + 1 < b.size() && !stuffed; ++i)
        if (b[i] == 0xFF && b[i + 1] == 0x00) stuffed = i + 1;
    ASSERT_NE(stuffed, 0u) << "no stuffed byte in the pixel data";
    b[stuffed] = 0x15;
    Canvas c;
    std::string why;
    EXPECT_FALSE(DecodePicture(b, c, why));
    // The decoder's reason must mention JPEG.
    EXPECT_NE(why.find("JPEG"), std::string::npos) << why;
}

TEST(Output, KeyedPicturesHoldTheKeyOnlyWhereTransparent) {
    TempDir tmp;
    Output out(tmp.Path());
    Canvas c(4, 2);
    c.Set(1, 0, Rgb(255, 0, 255)); // art that happens to be the key colour
    c.Set(2, 0, Rgb(10, 20, 30));
    c.Set(3, 1, Rgb(10, 20, 30, 100)); // faint: becomes transparent
    // Writes the picture with the key colour standing for transparency; the checks read it back
    // and compare only the colour channels.
    out.Keyed("k.png", c);
    Canvas back;
    std::string why;
    const std::string file = ReadText(tmp / "k.png");
    ASSERT_TRUE(DecodePicture(Bytes(file.begin(), file.end()), back, why));
    const auto isKey = [&](int x, int y) {
        const Rgba p = back.Get(x, y);
        return p.r == 255 && p.g == 0 && p.b == 255;
    };
    // An untouched pixel of the canvas must come back as the key colour.
    EXPECT_TRUE(isKey(0, 0));
    EXPECT_FALSE(isKey(1, 0)) << "opaque art never takes the key colour";
    EXPECT_FALSE(isKey(2, 0));
    // Alpha 100 is too faint to stay, so this pixel turns into the key.
    EXPECT_TRUE(isKey(3, 1));
    EXPECT_THROW(out.Keyed("k.jpg", c), std::runtime_error) << "keyed pictures are never JPEG";
}

TEST(Output, OneSpellingPerFolderAndOneWritePerFile) {
    TempDir tmp;
    Output out(tmp.Path());
    out.WriteFile("Fonts\\a.bmp", Bytes{1});
    // Fonts was already written under that spelling, so the same folder spelled in another case is
    // refused.
    EXPECT_THROW(out.WriteFile("fonts\\b.bmp", Bytes{1}), std::runtime_error);
    // The same file in another case is refused as a second write of it.
    EXPECT_THROW(out.WriteFile("FONTS\\A.BMP", Bytes{1}), std::runtime_error);
}

TEST(Output, HardMasksHoldOnlyZeroAndFull) {
    TempDir tmp;
    Output out(tmp.Path());
    Canvas c(3, 1);
    c.Set(0, 0, Rgb(1, 2, 3, 127));
    c.Set(1, 0, Rgb(1, 2, 3, 128));
    // true asks for a hard mask, written as a separate BMP beside the picture.
    out.Masked("p.png", "p_mask.bmp", c, true);
    const std::string m = ReadText(tmp / "p_mask.bmp");
    Canvas back;
    std::string why;
    ASSERT_TRUE(DecodeMask(Bytes(m.begin(), m.end()), back, why));
    // The cut lies between 127 and 128: alpha 127 gives 0, 128 gives 255, and the untouched pixel
    // gives 0.
    EXPECT_EQ(back.Get(0, 0).a, 0);
    EXPECT_EQ(back.Get(1, 0).a, 255);
    EXPECT_EQ(back.Get(2, 0).a, 0);
}

TEST(PixelFont, EveryCharacterOfTheGameFontsHasAGlyph) {
    // The characters of the game's font texts, repeats included; each must have a glyph.
    const std::string lists = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ$[]!\"'@%&-+.,:;\\/"
                              ".:$!,()-'\";1234567890!@#$.*&HEY, TAXI!UPLSD1NK76342589";
    for (char c : lists) {
        EXPECT_TRUE(PixelFont::HasGlyph(c)) << c;
        unsigned lit = 0;
        // ORs every row of the glyph together; zero means no lit pixel anywhere in it.
        for (int r = 0; r < PixelFont::kGlyphH; ++r) lit |= PixelFont::Row(c, r);
        // The space, which occurs in these texts, is the one character allowed to be blank.
        if (c != ' ') {
            EXPECT_NE(lit, 0u) << "glyph of '" << c << "' is blank";
        }
    }
    // A character outside the set must report no glyph.
    EXPECT_FALSE(PixelFont::HasGlyph('\x7f'));
}

} // namespace
