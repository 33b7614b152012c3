// libFuzzer target: one song file under the sound folder (RIFF RMID, plain MIDI or anything the
// mixer plays), loaded and played the way the game starts its music, then stopped and replaced.

#include "chime/kv_midi.h"
#include "chime/riff_midi.h"
#include "tests/platform/chime/fuzz/chime_fuzz_setup.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A SoundFont of one small instrument keeps the synthesiser's loading short.
    static fuzzsupport::ChimeSetup* setup = [] {
        setenv("HOVERFARE_SOUNDFONT", FUZZ_SOUNDFONT, 1);
        return new fuzzsupport::ChimeSetup;
    }();
    setup->quiet.Clear();
    // The unwrapped payload always lies inside the file.
    chime::ByteRange payload;
    std::string error;
    if (chime::UnwrapRiffMidi(data, size, payload, error) &&
        (payload.offset > size || payload.size > size - payload.offset))
        std::abort();
    fuzzsupport::Scratch::Write(setup->Sound("fuzz.rmi"), data, size);
    {
        KvMidi song;
        song.Init();
        if (song.LoadSong("fuzz.rmi")) {
            song.Play(1);
            KvMidi::SetDefaultVolume(30);
            song.Play(0);
        }
        song.Stop();
    }
    return 0;
}
