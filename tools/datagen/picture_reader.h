// Reads pictures the way the game's loader does (format chosen by the first bytes),
// for the data checks and the tests.
#pragma once

#include "canvas.h"
#include "image_writers.h"

#include <string>

namespace datagen {

enum class PictureFormat { Unknown, Png, Jpeg, Bmp };

struct PictureInfo {
    PictureFormat format = PictureFormat::Unknown;
    int width = 0, height = 0;
    int bitsPerPixel = 0;    // BMP only
    bool bottomUp = false;   // BMP only
    bool compressed = false; // BMP with a compression other than BI_RGB
};

PictureFormat SniffFormat(const Bytes& b);
// Header only; false with a reason when the header is broken.
bool ReadPictureInfo(const Bytes& b, PictureInfo& info, std::string& why);
// Decodes to RGBA (JPEG and BMP are opaque; palettised BMPs use their palette).
bool DecodePicture(const Bytes& b, Canvas& out, std::string& why);
// Reads an alpha mask: an uncompressed 8-bit bottom-up BMP whose indices are the alpha values.
bool DecodeMask(const Bytes& b, Canvas& out, std::string& why);

} // namespace datagen
