// libFuzzer target: the General MIDI SoundFont, named by HOVERFARE_SOUNDFONT as a player would and
// handed to the mixer when the sound opens; the synthesiser reads the file at every song load, so
// each input is read as a fixed song is loaded and played with it.

#include "chime/kv_midi.h"
#include "tests/platform/chime/fuzz/chime_fuzz_setup.h"

#include <cstdint>
#include <cstdlib>

namespace {

// A type-0 MIDI file: one note on and off.
const uint8_t kSong[] = {'M', 'T', 'h', 'd', 0,  0, 0,    6,  0,   0,    0,    1,  0, 96, 'M',  'T',  'r',
                         'k', 0,   0,   0,   12, 0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0,  0xFF, 0x2F, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::ChimeSetup* setup = [] {
        auto* s = new fuzzsupport::ChimeSetup;
        fuzzsupport::Scratch::Write(s->Sound("song.mid"), kSong, sizeof kSong);
        setenv("HOVERFARE_SOUNDFONT", (s->scratch.DataRoot() + "fuzz.sf2").c_str(), 1);
        return s;
    }();
    setup->quiet.Clear();
    fuzzsupport::Scratch::Write(setup->scratch.DataRoot() + "fuzz.sf2", data, size);
    {
        KvMidi song;
        song.Init();
        if (song.LoadSong("song.mid")) song.Play(0);
        song.Stop();
    }
    return 0;
}
