// Picture codecs: decoding by content, hostile headers, and every save format.
#include "d3d8_fixture.h"

#include "d3d8/picture_codec.h"

#include <png.h>
#include <zlib.h>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Appends the low two bytes of v, least significant first, as BMP headers store them; 0x1234
// appends 0x34 then 0x12, and any higher bits are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// Writes four little-endian bytes as two halves, low half first: 0x00010028 becomes 28 00 01 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A BMP written byte by byte: header fields as given, rows as given (already padded).
std::vector<uint8_t> Bmp(int width, int height, int bits, uint32_t compression,
                         const std::vector<uint8_t>& palette, const std::vector<uint8_t>& rows,
                         uint32_t offsetAdjust = 0) {
    std::vector<uint8_t> out;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and the palette.
    // offsetAdjust raises the recorded offset without adding bytes: with no palette and 1000, the
    // offset is 1054 in a file of 58 bytes.
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) + offsetAdjust;
    out.push_back('B');
    out.push_back('M');
    // File size field is the offset plus the row bytes, so a nonzero offsetAdjust also overstates
    // the real length.
    Put32(out, offset + static_cast<uint32_t>(rows.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, compression);
    // Image size is taken from the rows as given, not computed from width and height, so a header
    // can claim far more rows than the data holds.
    Put32(out, static_cast<uint32_t>(rows.size()));
    Put32(out, 0);
    Put32(out, 0);
    // Each palette entry is four bytes (blue, green, red, reserved), so the colour count is the
    // byte count over 4.
    Put32(out, static_cast<uint32_t>(palette.size() / 4));
    Put32(out, 0);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// libpng write callbacks: Write appends each block to the vector set as the io pointer; Flush does
// nothing since the bytes are already in memory.
struct PngSink {
    static void Write(png_structp png, png_bytep data, png_size_t n) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
        out->insert(out->end(), data, data + n);
    }
    static void Flush(png_structp) {}
};

// A PNG of any colour type written directly with libpng.
std::vector<uint8_t> RawPng(int width, int height, int colourType, int depth,
                            const std::vector<uint8_t>& rows, const std::vector<png_color>& palette = {},
                            const std::vector<png_byte>& trns = {}) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngSink::Write, PngSink::Flush);
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PLTE and tRNS are written only when given. tRNS entries map by palette index, so {0} makes
    // index 0 fully transparent and leaves later indices opaque.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // The row stride is the total over the height, so rows must be unpadded and of equal length; a
    // 2x1 8-bit grey-alpha picture gives 4 bytes per row.
    const size_t rowBytes = rows.size() / height;
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rows.data() + y * rowBytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Compresses a picture in which every sample is 200 into memory; the caller picks the component
// count and colour space, so one helper makes the RGB, grey and CMYK files.
std::vector<uint8_t> Jpeg(int width, int height, int components, J_COLOR_SPACE space) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates and grows buffer while compressing; it is copied into the vector and
    // released with std::free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One row is reused for every scanline, so the picture is uniform and decoded samples should
    // stay near 200 despite lossy compression.
    std::vector<uint8_t> row(static_cast<size_t>(width) * components, 200);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Discards the error text; the result only says whether decoding succeeded.
bool Decode(const std::vector<uint8_t>& bytes, d3d8::Picture& picture) {
    std::string error;
    return d3d8::DecodePicture(bytes.data(), bytes.size(), picture, error);
}

// Makes one private directory per process on the first call and joins name onto it; TempPath("")
// yields the directory with a trailing slash.
std::string TempPath(const char* name) {
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/hoverfare-d3d8-XXXXXX";
        dir = mkdtemp(pattern);
    }
    return dir + "/" + name;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(D3d8Codec, PngColourTypesBecomeArgb) {
    // grey + alpha, palette with tRNS, 16-bit RGB.
    d3d8::Picture p;
    // Each (grey, alpha) pair becomes grey in red, green and blue under its alpha: (10, 20) gives
    // 0x140A0A0A and (30, 255) gives 0xFF1E1E1E.
    ASSERT_TRUE(Decode(RawPng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 255}), p));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0x140A0A0Au, 0xFF1E1E1Eu}));
    // Index 0 has tRNS value 0, so 0x00010203; index 1 lies beyond the single tRNS entry and stays
    // opaque, 0xFF040506.
    ASSERT_TRUE(Decode(RawPng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {{1, 2, 3}, {4, 5, 6}}, {0}), p));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0x00010203u, 0xFF040506u}));
    // Samples 0x1234, 0x5678, 0x9ABC: red must come out as 0x12, the high byte, and alpha opaque
    // because RGB carries none.
    ASSERT_TRUE(Decode(RawPng(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), p));
    EXPECT_EQ(p.width, 1);
    EXPECT_EQ(p.pixels[0] >> 24, 0xFFu);
    EXPECT_EQ((p.pixels[0] >> 16) & 0xFF, 0x12u);
}

TEST(D3d8Codec, PngRoundTripKeepsAlpha) {
    // Alpha values of 0, 0x80, 0xFF, 0x7F and 0x01 are chosen so any premultiplication or rounding
    // would change a pixel.
    const std::vector<uint32_t> pixels = {0x00000000u, 0x80FF0000u, 0xFF00FF00u,
                                          0x7F0000FFu, 0x01020304u, 0xFFFFFFFFu};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(d3d8::EncodePicture(d3d8::SaveFormat::Png, pixels.data(), 3, 2, 3, false, bytes, error));
    d3d8::Picture p;
    ASSERT_TRUE(Decode(bytes, p));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.pixels, pixels);
}

TEST(D3d8Codec, HostilePngsAreRefused) {
    // A valid 4x4 opaque PNG from the encoder serves as the baseline each hostile variant is cut
    // from.
    const std::vector<uint32_t> pixels(16, 0xFF336699u);
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(d3d8::EncodePicture(d3d8::SaveFormat::Png, pixels.data(), 4, 4, 4, false, good, error));
    d3d8::Picture p;
    ASSERT_TRUE(Decode(good, p));

    // Half the file must be refused and leave p.pixels empty, so nothing from the previous
    // successful decode remains.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    EXPECT_FALSE(Decode(truncated, p));
    EXPECT_TRUE(p.pixels.empty());

    // A width far beyond the file, with a correct checksum so that only the size refuses it.
    std::vector<uint8_t> huge = good;
    const uint32_t width = 100000;
    // After the 8-byte signature and the IHDR length and type, bytes 16 to 19 hold the width,
    // big-endian: 100000 becomes 00 01 86 A0.
    huge[16] = uint8_t(width >> 24);
    huge[17] = uint8_t(width >> 16);
    huge[18] = uint8_t(width >> 8);
    huge[19] = uint8_t(width);
    // The CRC covers the chunk type and the 13 data bytes, from offset 12 for 17 bytes, and is
    // stored right after them at 29 to 32.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, huge.data() + 12, 17));
    huge[29] = uint8_t(crc >> 24);
    huge[30] = uint8_t(crc >> 16);
    huge[31] = uint8_t(crc >> 8);
    huge[32] = uint8_t(crc);
    int w = 0, h = 0;
    d3d8::PictureFormat format;
    EXPECT_FALSE(d3d8::ProbePicture(huge.data(), huge.size(), w, h, format, error));
    EXPECT_FALSE(Decode(huge, p));

    // A text chunk after the header claiming 256 MiB: refused from its header alone, before
    // libpng would set aside (and clear) that much memory to read it.
    std::vector<uint8_t> claims(good.begin(), good.begin() + 33);
    // Length 0x1000000C is 268435468 bytes, 12 more than 256 MiB, for a zTXt chunk followed by
    // only two data bytes.
    const uint8_t tail[] = {0x10, 0x00, 0x00, 0x0C, 'z', 'T', 'X', 't', 'x', 0x9C};
    claims.insert(claims.end(), tail, tail + sizeof tail);
    EXPECT_FALSE(d3d8::ProbePicture(claims.data(), claims.size(), w, h, format, error));
    // The message must name the length check, so the refusal cannot come from some other error.
    EXPECT_NE(error.find("chunk runs past the end"), std::string::npos) << error;
    EXPECT_FALSE(Decode(claims, p));

    // 100 bytes match no known signature and must be refused, as must empty input, whose data
    // pointer may be null.
    std::vector<uint8_t> garbage(100, 0x42);
    EXPECT_FALSE(Decode(garbage, p));
    EXPECT_FALSE(Decode({}, p));
}

TEST(D3d8Codec, BmpLayoutsAreRead) {
    // 8-bit palettised, bottom-up, width 3 (rows padded to 4).
    const std::vector<uint8_t> palette = {0x30, 0x20, 0x10, 0, 0x03, 0x02, 0x01, 0};
    d3d8::Picture p;
    // Palette entries are blue, green, red: entry 0 gives 0xFF102030, entry 1 gives 0xFF010203.
    // The first stored row {0,1,0} is the bottom one, so output starts with the second row
    // {1,1,0}.
    ASSERT_TRUE(Decode(Bmp(3, 2, 8, 0, palette, {0, 1, 0, 0, 1, 1, 0, 0}), p));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF010203u, 0xFF010203u, 0xFF102030u, 0xFF102030u,
                                               0xFF010203u, 0xFF102030u}));
    // 24-bit, top-down (negative height).
    ASSERT_TRUE(Decode(Bmp(1, -2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0}), p));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF030201u, 0xFF060504u}));
    // 32-bit without alpha masks: opaque.
    ASSERT_TRUE(Decode(Bmp(1, 1, 32, 0, {}, {9, 8, 7, 0}), p));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF070809u}));
}

TEST(D3d8Codec, HostileBmpsAreRefused) {
    // One padded 24-bit row is reused; each case breaks a single header field and the "cut header"
    // case keeps only 4 bytes.
    const std::vector<uint8_t> row = {1, 2, 3, 0};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"rows beyond the file", Bmp(1, 100, 24, 0, {}, row)},
        {"pixel offset beyond the file", Bmp(1, 1, 24, 0, {}, row, 1000)},
        {"RLE8", Bmp(1, 1, 8, 1, {0, 0, 0, 0}, row)},
        {"16 bits", Bmp(1, 1, 16, 0, {}, row)},
        {"zero width", Bmp(0, 1, 24, 0, {}, row)},
        {"negative width", Bmp(-1, 1, 24, 0, {}, row)},
        {"beyond 8192", Bmp(9000, 1, 24, 0, {}, row)},
        {"cut header", std::vector<uint8_t>{'B', 'M', 0, 0}},
    };
    // A height of 100 claims 400 row bytes against 4 present, RLE8 is compression 1, and width
    // 9000 exceeds the 8192 limit.
    for (const Case& c : cases) {
        d3d8::Picture p;
        EXPECT_FALSE(Decode(c.bytes, p)) << c.what;
    }
}

TEST(D3d8Codec, JpegsAreReadAsOpaqueRgbAndCmykIsRefused) {
    d3d8::Picture p;
    ASSERT_TRUE(Decode(Jpeg(8, 8, 3, JCS_RGB), p));
    EXPECT_EQ(p.width, 8);
    for (uint32_t px : p.pixels) {
        EXPECT_EQ(px >> 24, 0xFFu);
        // JPEG is lossy, so red is allowed within 3 of 200; alpha must be exactly opaque.
        EXPECT_NEAR(double((px >> 16) & 0xFF), 200.0, 3.0);
    }
    ASSERT_TRUE(Decode(Jpeg(4, 2, 1, JCS_GRAYSCALE), p));
    EXPECT_EQ(p.pixels.size(), 8u);
    // Greyscale spreads one value over all channels, so red equals blue in a 4x2 picture of 8
    // pixels.
    EXPECT_EQ((p.pixels[0] >> 16) & 0xFF, p.pixels[0] & 0xFF);
    EXPECT_FALSE(Decode(Jpeg(4, 4, 4, JCS_CMYK), p));
    std::vector<uint8_t> cut = Jpeg(16, 16, 3, JCS_RGB);
    // Halving the file removes the end of the compressed data, which must be refused rather than
    // partly decoded.
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(Decode(cut, p));
}

using D3d8Save = D3d8Test;

TEST_F(D3d8Save, EveryFormatIsWrittenAndReadable) {
    // The fill colour has alpha 0; the decoded saves must come back as 0xFF405060, showing the
    // X8R8G8B8 back buffer is saved opaque.
    FillBackBuffer(0x00405060u);
    struct Case {
        D3DXIMAGE_FILEFORMAT format;
        const char* name;
        std::string magic;
    } cases[] = {
        {D3DXIFF_BMP, "a.bmp", "BM"},
        {D3DXIFF_DIB, "a.dib", "BM"},
        {D3DXIFF_PNG, "a.png", "\x89PNG"},
        {D3DXIFF_JPG, "a.jpg", "\xFF\xD8\xFF"},
        {D3DXIFF_PPM, "a.ppm", "P6\n64 48\n255\n"},
        {D3DXIFF_DDS, "a.dds", "DDS "},
        {D3DXIFF_TGA, "a.tga", std::string("\0\0\2", 3)},
    };
    // The PPM header carries the fixture's 64x48 size and a maximum of 255; the TGA header starts
    // with no ID, no colour map and image type 2.
    for (const Case& c : cases) {
        const std::string path = TempPath(c.name);
        ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), c.format, backBuffer, nullptr, nullptr), D3D_OK)
            << c.name;
        const auto bytes = ReadAll(path);
        ASSERT_GE(bytes.size(), c.magic.size()) << c.name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + c.magic.size()), c.magic) << c.name;
        d3d8::Picture p;
        // Only these three are decoded back; the other formats are checked by their leading bytes
        // alone.
        if (c.format == D3DXIFF_BMP || c.format == D3DXIFF_PNG || c.format == D3DXIFF_DIB) {
            ASSERT_TRUE(Decode(bytes, p)) << c.name;
            EXPECT_EQ(p.pixels[0], 0xFF405060u) << c.name << ": the screen is saved opaque";
        }
        // Each file is removed so the directory is empty for the rmdir at the end.
        std::remove(path.c_str());
    }
    // Backslashes are folder separators.
    const std::string dir = TempPath("");
    // Dropping the trailing slash and adding "\\b.bmp" gives a Windows-style path that must
    // produce b.bmp inside the same directory.
    const std::string windowsName = dir.substr(0, dir.size() - 1) + "\\b.bmp";
    ASSERT_EQ(D3DXSaveSurfaceToFileA(windowsName.c_str(), D3DXIFF_BMP, backBuffer, nullptr, nullptr), D3D_OK);
    EXPECT_FALSE(ReadAll(TempPath("b.bmp")).empty());
    std::remove(TempPath("b.bmp").c_str());
    // A folder that does not exist must make the save fail rather than report D3D_OK.
    EXPECT_NE(D3DXSaveSurfaceToFileA("/nonexistent-folder/x.bmp", D3DXIFF_BMP, backBuffer, nullptr, nullptr),
              D3D_OK);
    // rmdir only succeeds on an empty directory; its result is not checked.
    rmdir(dir.c_str());
}

TEST_F(D3d8Save, TexturesComeFromPicturesOfTheirOwnSize) {
    const std::vector<uint32_t> pixels = {0xFF000001u, 0x80000002u};
    std::vector<uint8_t> png;
    std::string error;
    // A 2x1 PNG whose second pixel has alpha 0x80, to see that alpha reaches the texture
    // unchanged.
    ASSERT_TRUE(d3d8::EncodePicture(d3d8::SaveFormat::Png, pixels.data(), 2, 1, 2, false, png, error));
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), static_cast<UINT>(png.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, 2u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    IDirect3DTexture8* t = nullptr;
    // D3DX_DEFAULT for width and height takes the picture's own 2x1 size, and level 0 must hold
    // the decoded pixel exactly.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  device, png.data(), static_cast<UINT>(png.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                  D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &t),
              D3D_OK);
    EXPECT_EQ(t->Level0()->Bits()[1], 0x80000002u);
    t->Release();
    // An explicit 4x4 size differs from the 2x1 picture and is refused instead of scaled, so no
    // texture is made and none is released.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), static_cast<UINT>(png.size()), 4, 4, 1,
                                                  0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &t),
              D3DERR_INVALIDCALL)
        << "pictures are never scaled";
    // The 2x1 texture needs 8 bytes, more than the 4-byte budget, so default-pool creation fails
    // for lack of video memory.
    d3d8test::SetBudget(4);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  device, png.data(), static_cast<UINT>(png.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                  D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &t),
              D3DERR_OUTOFVIDEOMEMORY);
}
