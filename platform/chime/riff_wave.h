#pragma once
// A RIFF WAVE file's chunks, checked against the file before the mixer sees it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace chime {

// The bytes start "RIFF", a size, "WAVE".
bool IsRiffWave(const std::uint8_t* data, std::size_t size);

// How a reader steps over a chunk of odd length: SDL's sound loader skips the pad byte that follows
// it; SDL_mixer's music reader does not, and reads the next chunk's header from the pad byte on.
enum class PadByte { Skipped, NotSkipped };

// When the bytes are a RIFF WAVE file, every chunk a reader walking them that way visits must lie
// inside the file: the mixer allocates what a chunk claims before it reads it (a 76-byte file can
// ask for 1.6 GB). Other bytes pass. false with the reason.
bool RiffWaveChunksFit(const std::uint8_t* data, std::size_t size, PadByte padding, std::string& error);

struct WaveFormat {
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
};

// Every format chunk of a RIFF WAVE file, walked as `padding` says, gives from 1 to 255 channels and
// a sample rate from `lowest` to `highest` Hz: the mixer keeps the count of channels in one byte, and
// its music reader divides by it (a count of 0, or of a multiple of 256, stopped the program on a
// division by zero). false with the first format outside in `outside`. Other bytes pass.
bool RiffWaveFormatsWithin(const std::uint8_t* data, std::size_t size, PadByte padding, std::uint32_t lowest,
                           std::uint32_t highest, WaveFormat& outside);

// A new RIFF WAVE file of the first format chunk and the first data chunk after it, found by a
// reader walking the chunks that way, and nothing else. The mixer's music reader also reads the
// tags of a LIST chunk, the loops of a sampler chunk and ID3 frames, trusting the NULs and counts
// they claim (a title without its NUL made it read past the heap block of its chunk); format and
// data are all that either reader plays. The format chunk keeps its pad byte only for a reader
// that skips it, so both read the data chunk where it is. false with the reason when the chunks
// do not fit the file or there is no format chunk followed by a data chunk.
bool RebuildRiffWave(const std::uint8_t* data, std::size_t size, PadByte padding,
                     std::vector<std::uint8_t>& rebuilt, std::string& error);

} // namespace chime
