#pragma once
// The one comparison of a picture with a committed golden PNG that every golden test uses.
// Header-only, so tests of any layer can use it; it needs kv_d3d8 linked.
// HOVERFARE_UPDATE_GOLDEN=1 writes the golden picture anew (look at it before committing).

#include "d3d8/picture_codec.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kvtesting {

// "" when the picture matches the golden one, else what differs; a differing picture is written
// to actualPath. Without compareAlpha only the colour counts (and pictures are written opaque).
inline std::string CompareWithGoldenPicture(const uint32_t* pixels, int width, int height,
                                            const std::string& goldenPath, const std::string& actualPath,
                                            bool compareAlpha) {
    std::vector<uint8_t> encoded;
    std::string error;
    if (!d3d8::EncodePicture(d3d8::SaveFormat::Png, pixels, width, height, width, !compareAlpha, encoded,
                             error))
        return "cannot encode the picture: " + error;
    const char* update = std::getenv("HOVERFARE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1")
        return d3d8::WriteFileAtomically(goldenPath, encoded, error)
                   ? ""
                   : "cannot write " + goldenPath + ": " + error;
    std::ifstream in(goldenPath, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    d3d8::Picture golden;
    if (!d3d8::DecodePicture(bytes.data(), bytes.size(), golden, error))
        return goldenPath + " is missing or unreadable (" + error + "); HOVERFARE_UPDATE_GOLDEN=1 writes it";
    if (golden.width != width || golden.height != height)
        return goldenPath + " is " + std::to_string(golden.width) + "x" + std::to_string(golden.height) +
               ", the picture " + std::to_string(width) + "x" + std::to_string(height);
    const uint32_t mask = compareAlpha ? 0xFFFFFFFFu : 0xFFFFFFu;
    int differing = 0;
    for (size_t i = 0; i < golden.pixels.size(); ++i)
        if ((golden.pixels[i] & mask) != (pixels[i] & mask)) ++differing;
    if (!differing) return "";
    d3d8::WriteFileAtomically(actualPath, encoded, error);
    return std::to_string(differing) + " pixels differ from " + goldenPath +
           " (this run's picture: " + actualPath + " in the test's folder)";
}

} // namespace kvtesting
