#pragma once
// What chime lets the mixer decode. SDL_mixer recognises many forms by their first bytes (RIFF
// WAVE and a bare "WAVE" form, AIFF, VOC, FLAC, MP3, Opus, MIDI, and hands whatever else it meets to
// a tracker-module reader), and several of its readers allocate what a header claims before
// reading it. The game's sounds are RIFF WAVE and Ogg Vorbis and its songs MIDI, so only those
// forms reach the mixer, each checked first.

#include <cstddef>
#include <cstdint>
#include <string>

namespace chime {

enum class SoundUse {
    Effect, // decoded whole into memory at the output format (KvWave)
    Song,   // streamed while it plays (KvMidi), after an RMID wrapper is taken off
};

// Sounds lower than this are refused as effects: the mixer converts a whole effect to 44,100 Hz in
// memory, so one at 1 Hz grows 44,100-fold (a 20 KB file took 600 MB and 16 seconds). Real sounds
// are recorded at 8,000 Hz and more.
constexpr std::uint32_t kLowestEffectRate = 4000;

// The bytes may go to the mixer for that use. Effects: RIFF WAVE, every chunk inside the file as
// SDL's sound loader walks them, or Ogg Vorbis; both at kLowestEffectRate or more. Songs: a standard
// MIDI file the synthesiser can load (CheckStandardMidi), RIFF WAVE, every chunk inside the file as
// the music reader walks them, or Ogg Vorbis. false with the reason.
bool CheckSoundForm(const std::uint8_t* data, std::size_t size, SoundUse use, std::string& error);

} // namespace chime
