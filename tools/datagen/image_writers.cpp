/*
 * Turns a Canvas into PNG, JPEG, 24-bit BMP or 8-bit mask BMP bytes held in memory. Every encoder
 * reads its rows through Rows, which hands out canvas rows directly or, when a RowMap is given,
 * passes each row through the map into one reused buffer. PNG and JPEG go through libpng and
 * libjpeg with in-memory output. The BMP writers build the header with BmpHeader and fill
 * pre-sized rows, bottom row first.
 */
#include "image_writers.h"

#include "byte_order.h"

#include <png.h>

#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace datagen {

namespace {

// libpng output callback: appends each chunk to the Bytes vector registered as the io pointer.
void PngWrite(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}
// Nothing to flush, as output only goes to memory.
void PngFlush(png_structp) {}

// BITMAPFILEHEADER + BITMAPINFOHEADER for an uncompressed bottom-up picture.
void BmpHeader(Bytes& b, int w, int h, int bpp, uint32_t paletteEntries, uint32_t imageBytes) {
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry; for the mask this is 14 + 40 + 256 * 4 = 1078.
    const uint32_t offBits = 14 + 40 + paletteEntries * 4;
    b.push_back('B');
    b.push_back('M');
    PutLe32(b, offBits + imageBytes);
    PutLe32(b, 0);
    PutLe32(b, offBits);
    PutLe32(b, 40);
    PutLe32(b, static_cast<uint32_t>(w));
    // A positive height marks the rows as stored bottom-up.
    PutLe32(b, static_cast<uint32_t>(h));
    PutLe16(b, 1);
    PutLe16(b, static_cast<uint32_t>(bpp));
    PutLe32(b, 0); // BI_RGB
    PutLe32(b, imageBytes);
    PutLe32(b, 2835); // 72 dpi
    PutLe32(b, 2835);
    PutLe32(b, paletteEntries);
    PutLe32(b, 0);
}

// The rows of a picture as stored: straight from the canvas, or through the map.
class Rows {
public:
    Rows(const Canvas& c, RowMap map) : m_c(c), m_map(map) {
        if (map) m_row.resize(static_cast<size_t>(c.Width()));
    }
    // With a map, the returned pointer is the shared row buffer and holds only until the next
    // call.
    const Rgba* operator[](int y) {
        if (!m_map) return m_c.Row(y);
        m_map(m_c.Row(y), m_row.data(), m_c.Width(), y);
        return m_row.data();
    }

private:
    const Canvas& m_c;
    RowMap m_map;
    PixelVector m_row;
};

} // namespace

Bytes EncodePng(const Canvas& c, bool withAlpha, RowMap map) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("png: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("png: out of memory");
    }
    const int ch = withAlpha ? 4 : 3;
    std::vector<uint8_t> row(static_cast<size_t>(c.Width()) * ch);
    Rows rows(c, map);
    // libpng reports errors by jumping back here; the structs are freed and the failure becomes an
    // exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png: encoder failed");
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(c.Width()), static_cast<png_uint_32>(c.Height()), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.Height(); ++y) {
        const Rgba* from = rows[y];
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = from[x];
            uint8_t* d = &row[static_cast<size_t>(x) * ch];
            d[0] = p.r;
            d[1] = p.g;
            d[2] = p.b;
            if (withAlpha) d[3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes EncodeJpeg(const Canvas& c, int quality, RowMap map) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // libjpeg allocates the output buffer into mem and sets memSize; the bytes are copied into out
    // and the buffer released with std::free.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(c.Width());
    cinfo.image_height = static_cast<JDIMENSION>(c.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(c.Width()) * 3);
    Rows rows(c, map);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        const Rgba* from = rows[y];
        for (int x = 0; x < c.Width(); ++x) {
            // Shade gets the alpha as a fraction, e.g. a = 128 gives 128 / 255 ≈ 0.502.
            const Rgba p = Shade(from[x], from[x].a / 255.0);
            row[static_cast<size_t>(x) * 3] = p.r;
            row[static_cast<size_t>(x) * 3 + 1] = p.g;
            row[static_cast<size_t>(x) * 3 + 2] = p.b;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

namespace {

// The BMP writers size the file once (padding bytes start as 0) and fill the rows in place, bottom
// row first; put(from, to) writes one row of pixels.
template <class Put> void AppendBmpRows(Bytes& b, const Canvas& c, RowMap map, size_t stride, Put put) {
    size_t at = b.size();
    b.resize(at + stride * static_cast<size_t>(c.Height()));
    Rows rows(c, map);
    // y counts down while at moves forward one stride, so the canvas's last row lands right after
    // the header or palette.
    for (int y = c.Height() - 1; y >= 0; --y, at += stride) put(rows[y], b.data() + at);
}

} // namespace

Bytes EncodeBmp24(const Canvas& c, RowMap map) {
    // Rows are rounded up to a multiple of 4 bytes: width 5 gives 15 bytes and a stride of 16.
    const int stride = (c.Width() * 3 + 3) & ~3;
    Bytes b;
    BmpHeader(b, c.Width(), c.Height(), 24, 0, static_cast<uint32_t>(stride * c.Height()));
    AppendBmpRows(b, c, map, static_cast<size_t>(stride), [&](const Rgba* from, uint8_t* to) {
        for (int x = 0; x < c.Width(); ++x, to += 3) {
            // BMP stores each pixel as blue, green, red.
            to[0] = from[x].b;
            to[1] = from[x].g;
            to[2] = from[x].r;
        }
    });
    return b;
}

Bytes EncodeMaskBmp(const Canvas& c, RowMap map) {
    // One byte per pixel, padded the same way: width 5 gives a stride of 8.
    const int stride = (c.Width() + 3) & ~3;
    Bytes b;
    BmpHeader(b, c.Width(), c.Height(), 8, 256, static_cast<uint32_t>(stride * c.Height()));
    // Entry i is grey level i (blue, green, red, then a reserved 0), so each alpha index displays
    // as that grey.
    for (int i = 0; i < 256; ++i) {
        b.push_back(static_cast<uint8_t>(i));
        b.push_back(static_cast<uint8_t>(i));
        b.push_back(static_cast<uint8_t>(i));
        b.push_back(0);
    }
    AppendBmpRows(b, c, map, static_cast<size_t>(stride), [&](const Rgba* from, uint8_t* to) {
        for (int x = 0; x < c.Width(); ++x) to[x] = from[x].a;
    });
    return b;
}

} // namespace datagen
