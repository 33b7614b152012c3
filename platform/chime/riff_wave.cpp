#include "chime/riff_wave.h"

#include <cstring>
#include <utility>

namespace chime {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutLe32(std::vector<std::uint8_t>& out, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The chunk's header and body as they are in the file.
void PutChunk(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t at, std::size_t length) {
    out.insert(out.end(), data + at, data + at + 8 + length);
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

bool RiffWaveFormatsWithin(const std::uint8_t* data, std::size_t size, PadByte padding, std::uint32_t lowest,
                           std::uint32_t highest, WaveFormat& outside) {
    if (!IsRiffWave(data, size)) return true;
    bool all = true;
    WalkChunks(data, size, padding, [&](std::size_t at, std::size_t length) {
        // The format chunk: its header, the encoding (two bytes), the channels (two), the sample rate.
        if (!all || length < 4 || std::memcmp(data + at, "fmt ", 4) != 0) return;
        // A chunk too short for a rate is the reader's to refuse; its channels are read all the same.
        const WaveFormat format{static_cast<std::uint32_t>(data[at + 10]) | data[at + 11] << 8u,
                                length < 8 ? lowest : ReadLe32(data + at + 12)};
        if (format.channels == 0 || format.channels > 255 || format.rate < lowest || format.rate > highest) {
            all = false;
            outside = format;
        }
    });
    return all;
}

bool RebuildRiffWave(const std::uint8_t* data, std::size_t size, PadByte padding,
                     std::vector<std::uint8_t>& rebuilt, std::string& error) {
    if (!IsRiffWave(data, size)) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false, haveData = false;
    std::size_t format = 0, formatLength = 0, samples = 0, samplesLength = 0;
    const bool fits = WalkChunks(data, size, padding, [&](std::size_t at, std::size_t length) {
        if (!haveFormat && std::memcmp(data + at, "fmt ", 4) == 0) {
            haveFormat = true;
            format = at;
            formatLength = length;
        } else if (haveFormat && !haveData && std::memcmp(data + at, "data", 4) == 0) {
            haveData = true;
            samples = at;
            samplesLength = length;
        }
    });
    if (!fits) {
        error = "a RIFF chunk runs past the end of the file";
        return false;
    }
    if (!haveData) {
        error = haveFormat ? "no data chunk after its format chunk" : "no format chunk";
        return false;
    }
    const bool pad = padding == PadByte::Skipped && (formatLength & 1);
    std::vector<std::uint8_t> out;
    out.reserve(12 + 8 + formatLength + 1 + 8 + samplesLength);
    out.insert(out.end(), data, data + 4);
    PutLe32(out, 4 + 8 + formatLength + (pad ? 1 : 0) + 8 + samplesLength);
    out.insert(out.end(), data + 8, data + 12);
    PutChunk(out, data, format, formatLength);
    if (pad) out.push_back(0);
    PutChunk(out, data, samples, samplesLength);
    rebuilt = std::move(out);
    return true;
}

} // namespace chime
