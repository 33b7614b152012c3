/*
 * Validates an alpha-mask BMP in memory against the picture's size and, on success, reports where
 * the pixel rows start and how many bytes each padded row takes; a refusal leaves a reason in
 * error and the outputs unchanged.
 */
#include "alpha_mask.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

bool AlphaMask::Check(const uint8_t* data, size_t size, int width, int height, size_t& pixelOffset,
                      size_t& rowSize, std::string& error) {
    // File header (14 bytes) and at least the 40-byte info header.
    if (!data || size < 54) {
        error = "too short to be a BMP file";
        return false;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    const uint32_t headerSize = U32(data + 14);
    // The sum is taken in 64 bits, so a huge header size cannot wrap past the size check.
    if (headerSize < 40 || 14ull + headerSize > size) {
        error = "the BMP info header does not fit the file";
        return false;
    }
    // Standard BMP fields: width at 18, height at 22, bit count at 28, compression at 30; the
    // pixel-data offset sits at 10 in the file header.
    const int32_t fileWidth = static_cast<int32_t>(U32(data + 18));
    const int32_t fileHeight = static_cast<int32_t>(U32(data + 22));
    const unsigned bits = data[28] | (data[29] << 8);
    const uint32_t compression = U32(data + 30);
    if (bits != 8) {
        error = "not an 8-bit picture";
        return false;
    }
    if (compression != 0) {
        error = "compressed (only uncompressed masks are read)";
        return false;
    }
    // A mask has rows of at least one pixel; the row arithmetic below relies on it.
    if (fileWidth <= 0) {
        error = "its width " + std::to_string(fileWidth) + " is not positive";
        return false;
    }
    // A negative height means top-down rows, which the row formula of the header does not handle.
    if (fileHeight <= 0) {
        error = "not stored bottom-up";
        return false;
    }
    if (fileWidth != width || fileHeight != height) {
        error = "its size " + std::to_string(fileWidth) + "x" + std::to_string(fileHeight) +
                " differs from the picture's " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    const uint64_t offset = U32(data + 10);
    // Rows pad to four bytes: width 5 gives 8.
    const uint64_t row = (static_cast<uint64_t>(width) + 3) & ~static_cast<uint64_t>(3);
    // Checked in 64 bits, so every row read from offset up to row·height bytes lies inside the
    // file.
    if (offset < 14ull + headerSize || offset + row * static_cast<uint64_t>(height) > size) {
        error = "its pixel rows lie outside the file";
        return false;
    }
    pixelOffset = static_cast<size_t>(offset);
    rowSize = static_cast<size_t>(row);
    return true;
}
