/*
 * Writes uncompressed BMP files from a pixel callback and manages a temporary folder that is
 * removed with its contents on destruction. WriteBmp builds the whole file in memory, then writes
 * it in one call.
 */
#include "testing/test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace kvtesting {

bool WriteBmp(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& pixel,
              int bitsPerPixel) {
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return false;
    const size_t bytes = size_t(bitsPerPixel) / 8;
    // Each row is padded to a multiple of 4 bytes: width 5 at 24 bits is 15 bytes, rounded up to
    // 16.
    const size_t row = (size_t(width) * bytes + 3) & ~size_t(3);
    // 54 header bytes (14 file plus 40 info) come before the pixels; the zero fill leaves
    // compression and the other unset header fields at 0.
    std::vector<uint8_t> b(54 + row * size_t(height), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    b[26] = 1;
    b[28] = uint8_t(bitsPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t c = pixel(x, y);
            // Rows are stored bottom-up: y = 0 lands in the last row of the file.
            size_t at = 54 + size_t(height - 1 - y) * row + size_t(x) * bytes;
            // Bytes go blue, green, red, then alpha, from the low byte of 0xAARRGGBB upward.
            b[at] = uint8_t(c);
            b[at + 1] = uint8_t(c >> 8);
            b[at + 2] = uint8_t(c >> 16);
            if (bytes == 4) b[at + 3] = uint8_t(c >> 24);
        }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    // False if the stream failed to open or to write.
    return bool(out);
}

TempFolder::TempFolder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + (prefix ? prefix : "hoverfare") + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // On failure m_path stays empty, so Valid() answers false and the destructor removes nothing.
    if (mkdtemp(buffer.data())) m_path = buffer.data();
}

TempFolder::~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace kvtesting
