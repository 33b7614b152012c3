#pragma once
// A RIFF WAVE file's chunks, checked against the file before the mixer sees it.

#include <cstddef>
#include <cstdint>
#include <string>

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

// Every format chunk of a RIFF WAVE file (walked as SDL's sound loader walks it) gives a sample rate
// of at least `lowest` Hz. Other bytes pass.
bool RiffWaveRatesAtLeast(const std::uint8_t* data, std::size_t size, std::uint32_t lowest);

} // namespace chime
