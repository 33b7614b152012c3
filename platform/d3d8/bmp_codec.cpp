/*
 * Reads and writes Windows BMP pictures as 32-bit ARGB pixels. ReadLayout checks every header
 * field it uses against the file size and fills a BmpLayout, which both ProbeBmp and DecodeBmp
 * start from, so no palette or pixel read falls outside the data. DecodeBmp turns 8-bit palette,
 * 24-bit and 32-bit rows into top-down ARGB; EncodeBmp writes 24-bit bottom-up files with no
 * alpha.
 */
#include "d3d8/picture_codec.h"

#include "d3d8/byte_writer.h"

#include <climits>

namespace d3d8 {

using detail::Put16;
using detail::Put32;

namespace {

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p) {
    return static_cast<int32_t>(U32(p));
}

constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;

// Every field of the headers, checked against the file before a pixel is read.
struct BmpLayout {
    int width = 0;
    int height = 0; // always positive; topDown tells the row order
    bool topDown = false;
    int bits = 0;
    uint32_t compression = 0;
    uint64_t pixelOffset = 0;
    uint64_t rowSize = 0;
    uint64_t paletteOffset = 0;
    uint32_t paletteCount = 0;
    bool alphaFromData = false;
};

bool ReadLayout(const uint8_t* data, size_t size, BmpLayout& l, std::string& error) {
    // 54 bytes is the 14-byte file header plus the smallest, 40-byte info header; the error tells
    // a cut-short BM file from one that is not BMP at all.
    if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M') {
        error =
            size >= 2 && data[0] == 'B' && data[1] == 'M' ? "the BMP header is cut short" : "not a BMP file";
        return false;
    }
    const uint32_t headerSize = U32(data + 14);
    // The info header must be at least the 40-byte form and lie wholly inside the file.
    if (headerSize < 40 || headerSize > 1024 || 14ull + headerSize > size) {
        error = "unsupported or truncated BMP info header";
        return false;
    }
    const int32_t width = I32(data + 18);
    const int32_t height = I32(data + 22);
    l.bits = U16(data + 28);
    l.compression = U32(data + 30);
    // A negative height means rows are stored top-down; INT32_MIN is refused because its negation
    // does not fit in int32_t.
    if (width <= 0 || height == 0 || height == INT32_MIN || width > kMaxPictureSide ||
        (height < 0 ? -height : height) > kMaxPictureSide) {
        error = "BMP size out of range";
        return false;
    }
    l.width = width;
    l.topDown = height < 0;
    l.height = height < 0 ? -height : height;
    if (l.bits != 8 && l.bits != 24 && l.bits != 32) {
        error = "only 8-, 24- and 32-bit BMP pictures are read";
        return false;
    }
    if (l.compression == kBitFields && l.bits == 32) {
        // Only the plain layout: red, green, blue (and alpha) in whole bytes.
        const uint64_t masksAt = 14ull + 40;
        // Headers of 56 bytes or more carry a fourth, alpha mask after the three colour masks at
        // byte 54.
        const bool withAlpha = headerSize >= 56;
        if (masksAt + (withAlpha ? 16 : 12) > size) {
            error = "truncated BMP colour masks";
            return false;
        }
        if (U32(data + masksAt) != 0x00FF0000u || U32(data + masksAt + 4) != 0x0000FF00u ||
            U32(data + masksAt + 8) != 0x000000FFu) {
            error = "unsupported BMP colour masks";
            return false;
        }
        // Alpha comes from the pixels only when the alpha mask is the top byte; otherwise
        // DecodeBmp makes every pixel opaque.
        l.alphaFromData = withAlpha && U32(data + masksAt + 12) == 0xFF000000u;
    } else if (l.compression != kRgb) {
        error = "compressed BMP pictures are not read";
        return false;
    }
    l.pixelOffset = U32(data + 10);
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    l.rowSize = ((static_cast<uint64_t>(l.width) * l.bits + 31) / 32) * 4;
    // Summed in 64 bits; the pixels must also start after the headers.
    if (l.pixelOffset < 14ull + headerSize || l.pixelOffset + l.rowSize * l.height > size) {
        error = "BMP pixel data lies outside the file";
        return false;
    }
    if (l.bits == 8) {
        const uint32_t used = U32(data + 46);
        // A used count of 0 or above 256 means a full 256-entry palette.
        l.paletteCount = used == 0 || used > 256 ? 256 : used;
        l.paletteOffset = 14ull + headerSize;
        // The palette may be shorter than announced; only entries inside the file are used.
        if (l.paletteOffset + 4ull * l.paletteCount > size)
            l.paletteCount =
                static_cast<uint32_t>(l.paletteOffset >= size ? 0 : (size - l.paletteOffset) / 4);
    }
    return true;
}

} // namespace

bool ProbeBmp(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
    BmpLayout l;
    if (!ReadLayout(data, size, l, error)) return false;
    width = l.width;
    height = l.height;
    return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, Picture& picture, std::string& error) {
    BmpLayout l;
    if (!ReadLayout(data, size, l, error)) return false;
    uint32_t palette[256] = {};
    for (uint32_t i = 0; i < l.paletteCount; ++i) {
        const uint8_t* e = data + l.paletteOffset + 4ull * i;
        palette[i] =
            0xFF000000u | (static_cast<uint32_t>(e[2]) << 16) | (static_cast<uint32_t>(e[1]) << 8) | e[0];
    }
    // Indices past the palette's end read as opaque black, so any 8-bit value is a valid index.
    for (uint32_t i = l.paletteCount; i < 256; ++i) palette[i] = 0xFF000000u;
    picture.width = l.width;
    picture.height = l.height;
    picture.pixels.assign(static_cast<size_t>(l.width) * l.height, 0u);
    for (int y = 0; y < l.height; ++y) {
        // Output is always top-down: for a bottom-up file, output row 0 is the file's last row.
        const int fileRow = l.topDown ? y : l.height - 1 - y;
        const uint8_t* in = data + l.pixelOffset + l.rowSize * static_cast<uint64_t>(fileRow);
        uint32_t* out = picture.pixels.data() + static_cast<size_t>(y) * l.width;
        for (int x = 0; x < l.width; ++x) {
            if (l.bits == 8) {
                out[x] = palette[in[x]];
            } else if (l.bits == 24) {
                const uint8_t* p = in + 3 * x;
                // File pixels are blue, green, red; they are packed as 0xAARRGGBB with alpha 255.
                out[x] = 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) |
                         (static_cast<uint32_t>(p[1]) << 8) | p[0];
            } else {
                const uint32_t v = U32(in + 4 * x);
                out[x] = l.alphaFromData ? v : (v | 0xFF000000u);
            }
        }
    }
    return true;
}

bool EncodeBmp(const uint32_t* pixels, int width, int height, int pitch, std::vector<uint8_t>& out) {
    // Encoded rows hold 3 bytes a pixel padded to 4 bytes; width 5 gives 15 bytes padded to 16.
    const uint32_t rowSize = ((static_cast<uint32_t>(width) * 24 + 31) / 32) * 4;
    const uint32_t dataSize = rowSize * static_cast<uint32_t>(height);
    out.clear();
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A positive height marks the file bottom-up, so the loop below writes from the last picture
    // row upwards.
    Put32(out, static_cast<uint32_t>(height)); // bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, kRgb);
    Put32(out, dataSize);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        // pitch is counted in 32-bit pixels here, since it offsets a uint32_t pointer.
        const uint32_t* p = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // Low byte first: blue, green, red; the alpha byte is dropped.
            out.push_back(static_cast<uint8_t>(p[x]));
            out.push_back(static_cast<uint8_t>(p[x] >> 8));
            out.push_back(static_cast<uint8_t>(p[x] >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowSize; ++pad) out.push_back(0);
    }
    return true;
}

} // namespace d3d8
