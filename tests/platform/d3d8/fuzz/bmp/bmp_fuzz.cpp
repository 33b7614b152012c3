// libFuzzer target: one BMP file, read by the picture codec as a picture and by the back-end as an
// alpha mask over a picture of the mask's own size (and of a size it does not have), the mask's
// rows then read the way the back-end copies them into the picture's alpha.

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
    if (d3d8::DecodePicture(data, size, picture, error))
        Check(picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height);
    else
        Check(!error.empty());

    if (size < 26) return 0;
    const int width = I32(data + 18);
    const int height = I32(data + 22);
    size_t offset = 0, rowSize = 0;
    if (AlphaMask::Check(data, size, width, height, offset, rowSize, error)) {
        Check(width > 0 && height > 0 && rowSize >= static_cast<size_t>(width));
        unsigned sum = 0;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = data + offset + static_cast<size_t>(height - 1 - y) * rowSize;
            for (int x = 0; x < width; ++x) sum += row[x];
        }
        volatile unsigned kept = sum;
        (void)kept;
    }
    // A picture of another size refuses the mask.
    Check(!AlphaMask::Check(data, size, 3, 5, offset, rowSize, error) || (width == 3 && height == 5));
    return 0;
}
