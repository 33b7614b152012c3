#pragma once
// Songs in a RIFF "RMID" wrapper carry a standard MIDI file in their "data" chunk.

#include <cstddef>
#include <cstdint>
#include <string>

namespace chime {

struct ByteRange {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// When the bytes are a RIFF RMID file, finds the payload of its "data" chunk, every chunk size
// checked against the file; other bytes are passed on whole. false (with the reason) for a broken
// wrapper.
bool UnwrapRiffMidi(const std::uint8_t* data, std::size_t size, ByteRange& payload, std::string& error);

// The bytes start a standard MIDI file.
bool IsStandardMidi(const std::uint8_t* data, std::size_t size);
// A standard MIDI file whose division counts SMPTE frames. The synthesiser does not play those, and
// a looping one fails again on every audio callback, holding the mixer's lock and flooding stderr.
bool UsesSmpteTiming(const std::uint8_t* data, std::size_t size);

} // namespace chime
