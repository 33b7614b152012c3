// libFuzzer target: one BMP file, read by the picture codec as a picture and by the back-end as an
// alpha mask over a picture of the mask's own size (and of a size it does not have). Where both
// take the file they read the same pixels: the mask's rows, read the way the back-end copies them
// into the picture's alpha, hold the palette indexes of the decoded picture's colours.

#include "d3d8/picture_codec.h"
#include "vellum/alpha_mask.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

int32_t I32(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (d3d8::SniffPicture(data, size) != d3d8::PictureFormat::Bmp) return -1;
    d3d8::Picture picture;
    std::string error;
    const bool decoded = d3d8::DecodePicture(data, size, picture, error);
    if (decoded)
        Check(picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height);
    else
        Check(!error.empty());

    if (size < 26) return 0;
    const int width = I32(data + 18);
    const int height = I32(data + 22);
    size_t offset = 0, rowSize = 0;
    error.clear();
    if (AlphaMask::Check(data, size, width, height, offset, rowSize, error)) {
        // What the check promises the back-end, which reads every (x, y) of the picture from the
        // rows: a picture of at least one pixel, rows as wide as it, the last pixel inside the file.
        Check(width > 0 && height > 0 && rowSize >= static_cast<size_t>(width) && offset <= size &&
              (size - offset) / rowSize >= static_cast<size_t>(height - 1) &&
              size - offset - static_cast<size_t>(height - 1) * rowSize >= static_cast<size_t>(width));
        // The mask reads the same pixels as the picture decoder: a picture of the same size, in
        // which every pixel of one mask value has the one colour the palette gives that value.
        if (decoded) {
            Check(picture.width == width && picture.height == height);
            uint32_t colourOf[256];
            bool seen[256] = {};
            for (int y = 0; y < height; ++y) {
                const uint8_t* row = data + offset + static_cast<size_t>(height - 1 - y) * rowSize;
                for (int x = 0; x < width; ++x) {
                    const uint32_t colour = picture.pixels[static_cast<size_t>(y) * width + x];
                    if (!seen[row[x]]) {
                        seen[row[x]] = true;
                        colourOf[row[x]] = colour;
                    }
                    Check(colourOf[row[x]] == colour);
                }
            }
        }
    } else {
        Check(!error.empty());
    }
    // A picture of another size refuses the mask.
    if (width != 3 || height != 5) {
        error.clear();
        Check(!AlphaMask::Check(data, size, 3, 5, offset, rowSize, error) && !error.empty());
    }
    return 0;
}
