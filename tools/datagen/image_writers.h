// Encoders for the picture formats the game loads. All output is a pure function
// of the pixels: no time stamps, fixed compression settings.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

namespace datagen {

using Bytes = std::vector<uint8_t>;

// Gives the n pixels of row y as they are to be stored (from and to never overlap). The
// writers pass each row through it, so a picture is stored changed without a changed copy.
using RowMap = void (*)(const Rgba* from, Rgba* to, int n, int y);

// 8-bit RGB (alpha dropped) or RGBA PNG, not interlaced.
Bytes EncodePng(const Canvas& c, bool withAlpha, RowMap map = nullptr);
// Baseline JPEG, quality 90; alpha is dropped (pixels composed over black).
Bytes EncodeJpeg(const Canvas& c, int quality = 90, RowMap map = nullptr);
// 24-bit uncompressed bottom-up BMP; alpha is dropped.
Bytes EncodeBmp24(const Canvas& c, RowMap map = nullptr);
// 8-bit uncompressed bottom-up BMP whose pixel indices are the alpha values,
// with a grey ramp palette and rows padded to 4 bytes.
Bytes EncodeMaskBmp(const Canvas& c, RowMap map = nullptr);

} // namespace datagen
