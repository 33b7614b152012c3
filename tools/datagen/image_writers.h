// Encoders for the picture formats the game loads. All output is a pure function
// of the pixels: no time stamps, fixed compression settings.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

namespace datagen {

using Bytes = std::vector<uint8_t>;

// 8-bit RGB (alpha dropped) or RGBA PNG, not interlaced.
Bytes EncodePng(const Canvas& c, bool withAlpha);
// Baseline JPEG, quality 90; alpha is dropped (pixels composed over black).
Bytes EncodeJpeg(const Canvas& c, int quality = 90);
// 24-bit uncompressed bottom-up BMP; alpha is dropped.
Bytes EncodeBmp24(const Canvas& c);
// 8-bit uncompressed bottom-up BMP whose pixel indices are the alpha values,
// with a grey ramp palette and rows padded to 4 bytes.
Bytes EncodeMaskBmp(const Canvas& c);

} // namespace datagen
