#include "chime/riff_wave.h"

#include <cstring>

namespace chime {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Calls visit(header offset, length) for every chunk after the RIFF header, in file order, until
// the file ends or a chunk runs past it (false).
template <typename Visit>
bool WalkChunks(const std::uint8_t* data, std::size_t size, PadByte padding, Visit visit) {
    std::size_t at = 12;
    while (size - at >= 8) {
        const std::size_t length = ReadLe32(data + at + 4);
        if (length > size - at - 8) return false;
        visit(at, length);
        at += 8 + length;
        // A missing last pad byte is harmless: nothing follows it.
        if (padding == PadByte::Skipped && (length & 1) && at < size) ++at;
    }
    return true;
}

} // namespace

bool IsRiffWave(const std::uint8_t* data, std::size_t size) {
    return data && size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool RiffWaveChunksFit(const std::uint8_t* data, std::size_t size, PadByte padding, std::string& error) {
    if (!IsRiffWave(data, size)) return true;
    if (!WalkChunks(data, size, padding, [](std::size_t, std::size_t) {})) {
        error = "a RIFF chunk runs past the end of the file";
        return false;
    }
    return true;
}

bool RiffWaveRatesAtLeast(const std::uint8_t* data, std::size_t size, std::uint32_t lowest) {
    if (!IsRiffWave(data, size)) return true;
    bool all = true;
    WalkChunks(data, size, PadByte::Skipped, [&](std::size_t at, std::size_t length) {
        // The format chunk: its tag, the channels, then the sample rate.
        if (length >= 8 && std::memcmp(data + at, "fmt ", 4) == 0 && ReadLe32(data + at + 12) < lowest)
            all = false;
    });
    return all;
}

} // namespace chime
