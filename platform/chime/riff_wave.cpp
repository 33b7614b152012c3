#include "chime/riff_wave.h"

#include <cstring>

namespace chime {

bool RiffWaveChunksFit(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return true;
    std::size_t at = 12;
    while (size - at >= 8) {
        const std::size_t length =
            static_cast<std::size_t>(data[at + 4]) | static_cast<std::size_t>(data[at + 5]) << 8 |
            static_cast<std::size_t>(data[at + 6]) << 16 | static_cast<std::size_t>(data[at + 7]) << 24;
        if (length > size - at - 8) {
            error = "a RIFF chunk runs past the end of the file";
            return false;
        }
        // Chunks are padded to an even length; a missing last pad byte is harmless.
        at += 8 + length + (length & 1);
        if (at > size) break;
    }
    return true;
}

} // namespace chime
