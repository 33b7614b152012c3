// libFuzzer target body for one picture format (FUZZ_PICTURE_FORMAT): the header probed as the
// picture loader asks for the size, the whole picture decoded as a texture is made from it, and a
// decoded picture saved as PNG and read back, as a screenshot is.

#include "d3d8/d3dx8.h"
#include "d3d8/picture_codec.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef FUZZ_PICTURE_FORMAT
#error "FUZZ_PICTURE_FORMAT names the format this target reads"
#endif

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Other formats belong to the other targets.
    if (d3d8::SniffPicture(data, size) != d3d8::PictureFormat::FUZZ_PICTURE_FORMAT) return -1;
    D3DXIMAGE_INFO info{};
    const bool probed = D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info) == D3D_OK;
    d3d8::Picture picture;
    std::string error;
    if (!d3d8::DecodePicture(data, size, picture, error)) {
        Check(picture.pixels.empty() && !error.empty());
        return 0;
    }
    Check(probed && info.Width == static_cast<UINT>(picture.width) &&
          info.Height == static_cast<UINT>(picture.height));
    Check(picture.width > 0 && picture.height > 0 && picture.width <= d3d8::kMaxPictureSide &&
          picture.height <= d3d8::kMaxPictureSide);
    Check(picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height);
    // Small pictures only: the encoder is not what this target reads.
    if (picture.pixels.size() > 64 * 64) return 0;
    std::vector<uint8_t> png;
    Check(d3d8::EncodePicture(d3d8::SaveFormat::Png, picture.pixels.data(), picture.width, picture.height,
                              picture.width, false, png, error));
    d3d8::Picture again;
    Check(d3d8::DecodePicture(png.data(), png.size(), again, error));
    Check(again.width == picture.width && again.height == picture.height && again.pixels == picture.pixels);
    return 0;
}
