// Alpha masks: 8-bit uncompressed bottom-up BMP files whose palette index is the alpha value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct AlphaMask {
    // Checks the mask against the file and the picture's size. On success the alpha of
    // picture pixel (x, y) is data[pixelOffset + (height − 1 − y) · rowSize + x].
    static bool Check(const uint8_t* data, size_t size, int width, int height, size_t& pixelOffset,
                      size_t& rowSize, std::string& error);
};
