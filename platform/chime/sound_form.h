#pragma once
// What chime lets the mixer decode. SDL_mixer recognises many forms by their first bytes (RIFF
// WAVE and a bare "WAVE" form, AIFF, VOC, FLAC, MP3, Opus, MIDI, and hands whatever else it meets to
// a tracker-module reader), and several of its readers allocate what a header claims before
// reading it. The game's sounds are RIFF WAVE and Ogg Vorbis and its songs MIDI, so only those
// forms reach the mixer, each checked first, and a RIFF WAVE file only as its format and data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace chime {

enum class SoundUse {
    Effect, // decoded whole into memory at the output format (KvWave)
    Song,   // streamed while it plays (KvMidi), after an RMID wrapper is taken off
};

// Sounds lower than this are refused as effects: the mixer converts a whole effect to 44,100 Hz in
// memory, so one at 1 Hz grows 44,100-fold (a 20 KB file took 600 MB and 16 seconds). Real sounds
// are recorded at 8,000 Hz and more.
constexpr std::uint32_t kLowestEffectRate = 4000;
// Sounds and songs above this are refused: the mixer's resampler works out 512 times the rate in a
// 32-bit int, which wraps from 4.2 MHz on (a song at 575 MHz had it ask calloc for a negative
// count), and the audio thread converts to the output rate at a cost that grows with the rate.
// Audio is made at 768,000 Hz at the most.
constexpr std::uint32_t kHighestRate = 768000;

// The bytes may go to the mixer for that use. Effects: RIFF WAVE, every chunk inside the file as
// SDL's sound loader walks them, or Ogg Vorbis; both at kLowestEffectRate or more. Songs: a standard
// MIDI file the synthesiser can load (CheckStandardMidi), RIFF WAVE, every chunk inside the file as
// the music reader walks them, or Ogg Vorbis. WAVE and Ogg at kHighestRate or less. false with the
// reason.
bool CheckSoundForm(const std::uint8_t* data, std::size_t size, SoundUse use, std::string& error);

// The bytes as the mixer is given them for that use, in place: checked (CheckSoundForm), then a
// RIFF WAVE file rebuilt to its format and data chunks alone (RebuildRiffWave, walked as the
// use's reader walks them), since the mixer reads text and counts out of other chunks that no
// check here vouches for; Ogg Vorbis and MIDI as they are. false with the reason, `bytes` unchanged.
bool MakeMixerForm(std::vector<std::uint8_t>& bytes, SoundUse use, std::string& error);

} // namespace chime
