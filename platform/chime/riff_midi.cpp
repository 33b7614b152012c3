#include "chime/riff_midi.h"

#include <cstring>

namespace chime {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool HasTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

bool IsStandardMidi(const std::uint8_t* data, std::size_t size) {
    return data && size >= 4 && HasTag(data, "MThd");
}

bool UsesSmpteTiming(const std::uint8_t* data, std::size_t size) {
    // "MThd", the header length, format, track count, then the division (high bit: SMPTE).
    return IsStandardMidi(data, size) && size >= 14 && (data[12] & 0x80) != 0;
}

bool UnwrapRiffMidi(const std::uint8_t* data, std::size_t size, ByteRange& payload, std::string& error) {
    payload = ByteRange{0, size};
    if (!data || size < 12 || !HasTag(data, "RIFF") || !HasTag(data + 8, "RMID")) return true;
    // The outer size may be rounded by some writers; the file's own length bounds the walk.
    std::size_t end = size;
    const std::size_t declared = static_cast<std::size_t>(ReadLe32(data + 4)) + 8;
    if (declared < end) end = declared;
    std::size_t at = 12;
    while (at + 8 <= end) {
        const std::size_t chunkSize = ReadLe32(data + at + 4);
        const std::size_t body = at + 8;
        if (chunkSize > end - body) {
            error = "RIFF chunk size runs past the end of the file";
            return false;
        }
        if (HasTag(data + at, "data")) {
            payload = ByteRange{body, chunkSize};
            return true;
        }
        at = body + chunkSize + (chunkSize & 1);
    }
    error = "RIFF MIDI file without a \"data\" chunk";
    return false;
}

} // namespace chime
