/*
 * Writes three uncompressed formats by hand into a byte vector: TGA, binary PPM and DDS. Each one
 * replaces the contents of out, writes a fixed header, then writes the pixels row by row, moving
 * pitch pixels per row. Only TGA can refuse, when a side does not fit its 16-bit fields.
 */
#include "d3d8/picture_codec.h"

#include "d3d8/byte_writer.h"

#include <cstdio>

namespace d3d8 {

using detail::Put16;
using detail::Put32;

bool EncodeTga(const uint32_t* pixels, int width, int height, int pitch, bool opaque,
               std::vector<uint8_t>& out) {
    // TGA stores width and height in 16 bits each.
    if (width > 0xFFFF || height > 0xFFFF) return false;
    out.clear();
    out.reserve(18 + static_cast<size_t>(width) * height * 4);
    out.push_back(0); // no image id
    out.push_back(0); // no colour map
    out.push_back(2); // uncompressed true colour
    // Five zero bytes of colour map description, unused without a colour map.
    for (int i = 0; i < 5; ++i) out.push_back(0);
    // The x and y origins are both 0.
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    out.push_back(32);
    out.push_back(0x28); // eight alpha bits, top row first
    for (int y = 0; y < height; ++y) {
        const uint32_t* p = pixels + static_cast<size_t>(y) * pitch;
        // With opaque set, every alpha is forced to 255.
        for (int x = 0; x < width; ++x) Put32(out, opaque ? (p[x] | 0xFF000000u) : p[x]);
    }
    return true;
}

bool EncodePpm(const uint32_t* pixels, int width, int height, int pitch, std::vector<uint8_t>& out) {
    char header[64];
    // For example, 640 by 480 gives a 15-byte header.
    int n = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", width, height);
    out.assign(header, header + n);
    out.reserve(out.size() + static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint32_t* p = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // The bytes go out in R, G, B order, and alpha is dropped.
            out.push_back(static_cast<uint8_t>(p[x] >> 16));
            out.push_back(static_cast<uint8_t>(p[x] >> 8));
            out.push_back(static_cast<uint8_t>(p[x]));
        }
    }
    return true;
}

bool EncodeDds(const uint32_t* pixels, int width, int height, int pitch, bool opaque,
               std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(128 + static_cast<size_t>(width) * height * 4);
    // The 4-byte magic plus the 124-byte header make the 128 bytes reserved above.
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    Put32(out, 124);                            // header size
    Put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000); // caps, height, width, pitch, pixel format
    Put32(out, static_cast<uint32_t>(height));
    Put32(out, static_cast<uint32_t>(width));
    // Rows are written packed, so the pitch is width times 4; for example, width 100 gives 400
    // whatever the source pitch is.
    Put32(out, static_cast<uint32_t>(width) * 4); // pitch
    Put32(out, 0);                                // depth
    Put32(out, 0);                                // mip levels
    // Eleven reserved 32-bit fields.
    for (int i = 0; i < 11; ++i) Put32(out, 0);
    // Pixel format: 32-bit RGB with alpha, bytes B, G, R, A.
    Put32(out, 32);
    Put32(out, 0x40 | 0x1);
    Put32(out, 0);
    Put32(out, 32);
    Put32(out, 0x00FF0000u);
    Put32(out, 0x0000FF00u);
    Put32(out, 0x000000FFu);
    Put32(out, 0xFF000000u);
    Put32(out, 0x1000); // a texture
    // Four more fields end the header exactly at 124 bytes after the magic.
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    for (int y = 0; y < height; ++y) {
        const uint32_t* p = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) Put32(out, opaque ? (p[x] | 0xFF000000u) : p[x]);
    }
    return true;
}

} // namespace d3d8
