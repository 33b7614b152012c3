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
// The checks the synthesiser's loader makes on a standard MIDI file (header, track chunks, every
// event up to each track's end, no other chunk before the last track, which it cannot step over),
// no SMPTE timing, which it does not play, and some time passing in the song. A song it fails to
// load is not refused by the mixer: looping, it fails again and again in the audio thread, holding
// the mixer's lock (the game freezes at its next sound call); a song in which no time passes starts
// over without end the same way. false with the reason.
bool CheckStandardMidi(const std::uint8_t* data, std::size_t size, std::string& error);

} // namespace chime
