// Standard MIDI files (type 0, General MIDI) wrapped in RIFF "RMID", and the small
// pattern composer that writes the game's looping songs.
#pragma once

#include "image_writers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct MidiNote {
    uint32_t start = 0;  // ticks
    uint32_t length = 0; // ticks
    uint8_t channel = 0, key = 60, velocity = 90;
};

struct MidiSong {
    int ticksPerBeat = 96;
    int bpm = 120;
    uint8_t programs[16] = {}; // General MIDI program per channel (channel 9 is drums)
    bool usesChannel[16] = {};
    std::vector<MidiNote> notes;
    uint32_t lengthTicks = 0; // end of the loop
};

// A type 0 standard MIDI file.
Bytes EncodeSmf(const MidiSong& song);
// RIFF "RMID" container whose "data" chunk holds the file.
Bytes WrapRmid(const Bytes& smf);

// Song recipe: a chord loop with bass, pads, an arpeggio, drums and a melody.
struct SongStyle {
    std::string name; // seeds the melody
    int bpm = 110;
    int rootKey = 57; // MIDI key of the tonic
    bool minor = true;
    std::vector<int> chords; // scale degrees (0-based), one per bar
    int repeats = 4;         // how often the chord loop plays
    uint8_t leadProgram = 80, padProgram = 89, bassProgram = 38, arpProgram = 81;
    bool drums = true;
    double melodyDensity = 0.6; // chance of a note on each eighth
};

MidiSong ComposeSong(const SongStyle& style);

} // namespace datagen
