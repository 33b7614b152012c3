#pragma once
// A RIFF WAVE file's chunk sizes, checked against the file before the mixer sees it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace chime {

// When the bytes are a RIFF WAVE file, every chunk must lie inside the file: the mixer allocates
// what a chunk claims before it reads it (a 76-byte file can ask for 1.6 GB). Other bytes pass.
// false with the reason.
bool RiffWaveChunksFit(const std::uint8_t* data, std::size_t size, std::string& error);

} // namespace chime
