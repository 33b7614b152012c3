/*
 * Identifies and decodes pictures held in memory. SniffFormat picks PNG, JPEG or BMP from the
 * leading bytes, never from a name, and both ReadPictureInfo and DecodePicture branch on its
 * result. PNG is read through libpng's simplified API straight into an RGBA canvas and JPEG
 * through libjpeg with a longjmp error handler. Uncompressed BMPs go through local header and row
 * helpers that check offsets against the byte count before reading, and DecodeMask reuses those
 * helpers for 8-bit masks whose indices become alpha. Failure returns false with a reason in why,
 * and the output canvas is assigned only after a decode succeeds.
 */
#include "picture_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace datagen {

namespace {

// The game's loader refuses larger pictures; so do we, before allocating anything.
constexpr unsigned kMaxSide = 8192;

// Little-endian read at offset o. The top byte is widened to uint32_t before the 24-bit shift so
// its high bit does not reach int's sign bit; callers check the size before calling.
uint32_t Le32(const Bytes& b, size_t o) {
    return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24);
}
uint16_t Le16(const Bytes& b, size_t o) {
    return static_cast<uint16_t>(b[o] | (b[o + 1] << 8));
}
// Big-endian, the byte order of PNG header fields.
uint32_t Be32(const Bytes& b, size_t o) {
    return (static_cast<uint32_t>(b[o]) << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3];
}

// Fields from the 14-byte file header and from the info header that follows it at offset 14.
struct BmpHeader {
    uint32_t offBits = 0, compression = 0, colours = 0;
    int32_t width = 0, height = 0;
    uint16_t bpp = 0;
    uint32_t headerSize = 0;
};

bool ReadBmpHeader(const Bytes& b, BmpHeader& h, std::string& why) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header whose fields are read
    // below.
    if (b.size() < 54) {
        why = "BMP shorter than its headers";
        return false;
    }
    h.offBits = Le32(b, 10);
    h.headerSize = Le32(b, 14);
    // headerSize also places the palette at 14 + headerSize, so it must cover the 40 bytes read
    // here and must fit in the file.
    if (h.headerSize < 40 || 14 + h.headerSize > b.size()) {
        why = "BMP info header broken";
        return false;
    }
    h.width = static_cast<int32_t>(Le32(b, 18));
    h.height = static_cast<int32_t>(Le32(b, 22));
    h.bpp = Le16(b, 28);
    h.compression = Le32(b, 30);
    h.colours = Le32(b, 46);
    // A negative height marks a top-down BMP, so height may run from -8192 to 8192 but may not be
    // 0; width must be positive.
    if (h.width <= 0 || h.height == 0 || h.width > 8192 || h.height > 8192 || h.height < -8192) {
        why = "BMP size out of range";
        return false;
    }
    return true;
}

// Row stride of an uncompressed BMP; false when the pixel data runs past the file.
bool BmpRows(const Bytes& b, const BmpHeader& h, size_t& stride, std::string& why) {
    // Rows are padded to a multiple of four bytes: width 3 at 24 bpp gives 9 bytes, rounded up to
    // 12.
    const size_t rows = static_cast<size_t>(h.height < 0 ? -h.height : h.height);
    stride = (static_cast<size_t>(h.width) * h.bpp / 8 + 3) & ~static_cast<size_t>(3);
    // offBits is checked first so the subtraction cannot wrap; then all rows must fit in the bytes
    // after offBits.
    if (h.offBits > b.size() || stride * rows > b.size() - h.offBits) {
        why = "BMP pixel data runs past the end of the file";
        return false;
    }
    return true;
}

// libjpeg hands error_exit a pointer to mgr, and because mgr is the first member, the same address
// is the whole struct; that is how JpegFail reaches jump.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back to the setjmp in
// DecodePicture.
void JpegFail(j_common_ptr c) {
    longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

} // namespace

PictureFormat SniffFormat(const Bytes& b) {
    // PNG is matched on its eight-byte signature, JPEG on its start-of-image marker followed by
    // another marker byte, and BMP on "BM". Each test checks the length first, so empty input
    // falls through to Unknown.
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return PictureFormat::Png;
    if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return PictureFormat::Jpeg;
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

bool ReadPictureInfo(const Bytes& b, PictureInfo& info, std::string& why) {
    info = PictureInfo();
    info.format = SniffFormat(b);
    switch (info.format) {
    case PictureFormat::Png:
        // 24 bytes reach the IHDR width and height at offsets 16 and 20; nothing else in the PNG
        // is checked here.
        if (b.size() < 24) {
            why = "PNG shorter than its header";
            return false;
        }
        info.width = static_cast<int>(Be32(b, 16));
        info.height = static_cast<int>(Be32(b, 20));
        return true;
    case PictureFormat::Bmp: {
        BmpHeader h;
        if (!ReadBmpHeader(b, h, why)) return false;
        info.width = h.width;
        // Height is reported positive and its sign is kept in bottomUp: a positive BMP height
        // means the last row is stored first.
        info.height = h.height < 0 ? -h.height : h.height;
        info.bitsPerPixel = h.bpp;
        info.bottomUp = h.height > 0;
        info.compressed = h.compression != 0;
        return true;
    }
    case PictureFormat::Jpeg: {
        // JPEG keeps its size at no fixed offset, so the whole picture is decoded just to learn
        // the width and height.
        Canvas c;
        if (!DecodePicture(b, c, why)) return false;
        info.width = c.Width();
        info.height = c.Height();
        return true;
    }
    case PictureFormat::Unknown:
        break;
    }
    why = "not a PNG, JPEG or BMP picture";
    return false;
}

bool DecodePicture(const Bytes& b, Canvas& out, std::string& why) {
    switch (SniffFormat(b)) {
    case PictureFormat::Png: {
        png_image img;
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        // begin_read parses only the header, so the size limit is checked before finish_read
        // allocates and decodes the pixels.
        if (!png_image_begin_read_from_memory(&img, b.data(), b.size())) {
            why = std::string("PNG: ") + img.message;
            return false;
        }
        if (img.width > kMaxSide || img.height > kMaxSide) {
            png_image_free(&img);
            why = "PNG larger than 8192 x 8192";
            return false;
        }
        // PNG_FORMAT_RGBA is the canvas's own layout: the picture is read straight into it.
        static_assert(sizeof(Rgba) == 4, "Rgba is four bytes, r g b a");
        img.format = PNG_FORMAT_RGBA;
        // Unset skips clearing because finish_read writes every pixel. Stride 0 lets libpng
        // compute packed rows of width times four bytes, so the canvas rows must follow each other
        // from Row(0).
        Canvas c(static_cast<int>(img.width), static_cast<int>(img.height), Canvas::Unset{});
        if (!png_image_finish_read(&img, nullptr, c.Row(0), 0, nullptr)) {
            why = std::string("PNG: ") + img.message;
            // The message lives in img, so it is copied into why before the image is freed.
            png_image_free(&img);
            return false;
        }
        out = std::move(c);
        return true;
    }
    case PictureFormat::Jpeg: {
        jpeg_decompress_struct cinfo;
        JpegError err;
        // Everything that owns memory lives from before the jump point: a jump back from a
        // broken stream must not pass over a destructor.
        Canvas c;
        std::vector<uint8_t> row;
        cinfo.err = jpeg_std_error(&err.mgr);
        err.mgr.error_exit = JpegFail;
        // setjmp returns 0 on the first pass and nonzero when JpegFail jumps back from any libjpeg
        // call below.
        if (setjmp(err.jump)) {
            jpeg_destroy_decompress(&cinfo);
            why = "JPEG cannot be decoded";
            return false;
        }
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, b.data(), static_cast<unsigned long>(b.size()));
        jpeg_read_header(&cinfo, TRUE);
        // The size is checked after the header is read and before start_decompress allocates its
        // buffers.
        if (cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide) {
            jpeg_destroy_decompress(&cinfo);
            why = "JPEG larger than 8192 x 8192";
            return false;
        }
        // Requesting RGB output gives three bytes per pixel, which the row buffer size and the
        // copy loop below assume.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        // Every row is read (a broken stream jumps out above), so nothing is cleared first.
        c = Canvas(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   Canvas::Unset{});
        row.resize(static_cast<size_t>(cinfo.output_width) * 3);
        // output_scanline counts the rows already read, so it is also the canvas row the next
        // scanline lands in.
        while (cinfo.output_scanline < cinfo.output_height) {
            Rgba* to = c.Row(static_cast<int>(cinfo.output_scanline));
            JSAMPROW r = row.data();
            jpeg_read_scanlines(&cinfo, &r, 1);
            for (int x = 0; x < c.Width(); ++x) to[x] = Rgb(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        out = std::move(c);
        return true;
    }
    case PictureFormat::Bmp: {
        BmpHeader h;
        if (!ReadBmpHeader(b, h, why)) return false;
        // These depths are the only ones the two branches below handle: 8 bits read the palette,
        // and 24 and 32 bits read blue, green, red bytes.
        if (h.compression != 0 || (h.bpp != 8 && h.bpp != 24 && h.bpp != 32)) {
            why = "BMP is not uncompressed 8, 24 or 32 bits";
            return false;
        }
        const int w = h.width, ht = h.height < 0 ? -h.height : h.height;
        size_t stride = 0;
        if (!BmpRows(b, h, stride, why)) return false;
        // The palette starts right after the info header, one four-byte entry per index in blue,
        // green, red, reserved order.
        const size_t palette = 14 + h.headerSize;
        // Every pixel is written once: no clear fill first.
        Canvas c(w, ht, Canvas::Unset{});
        for (int y = 0; y < ht; ++y) {
            Rgba* to = c.Row(y);
            // Bottom-up files (positive height) store the last row first: with ht 4, canvas row 0
            // reads file row 3.
            const size_t row = h.offBits + stride * static_cast<size_t>(h.height > 0 ? ht - 1 - y : y);
            for (int x = 0; x < w; ++x) {
                if (h.bpp == 8) {
                    const size_t pe = palette + 4 * static_cast<size_t>(b[row + x]);
                    // An index whose entry lies past the end of the file gives black instead of a
                    // read out of range; the header's colour count is not consulted.
                    to[x] = pe + 3 < b.size() ? Rgb(b[pe + 2], b[pe + 1], b[pe]) : Rgb(0, 0, 0);
                } else {
                    // 32-bit pixels step four bytes and their fourth byte is dropped, so the
                    // result is opaque.
                    const size_t o = row + static_cast<size_t>(x) * (h.bpp / 8);
                    to[x] = Rgb(b[o + 2], b[o + 1], b[o]);
                }
            }
        }
        out = std::move(c);
        return true;
    }
    case PictureFormat::Unknown:
        break;
    }
    why = "not a PNG, JPEG or BMP picture";
    return false;
}

bool DecodeMask(const Bytes& b, Canvas& out, std::string& why) {
    if (SniffFormat(b) != PictureFormat::Bmp) {
        why = "mask is not a BMP";
        return false;
    }
    BmpHeader h;
    if (!ReadBmpHeader(b, h, why)) return false;
    // Top-down masks (negative height) are refused along with every other depth and compression.
    if (h.bpp != 8 || h.compression != 0 || h.height < 0) {
        why = "mask must be an uncompressed 8-bit bottom-up BMP";
        return false;
    }
    const int w = h.width, ht = h.height;
    size_t stride = 0;
    if (!BmpRows(b, h, stride, why)) return false;
    Canvas c(w, ht, Canvas::Unset{});
    for (int y = 0; y < ht; ++y) {
        const size_t row = h.offBits + stride * static_cast<size_t>(ht - 1 - y);
        Rgba* to = c.Row(y);
        // Each index byte becomes the alpha of a white pixel; no palette is looked up.
        for (int x = 0; x < w; ++x) to[x] = Rgba{255, 255, 255, b[row + x]};
    }
    out = std::move(c);
    return true;
}

} // namespace datagen
