// libFuzzer target: one song file under the sound folder (RIFF RMID, plain MIDI or another song
// form), loaded and played the way the game starts its music, then stopped and freed.
//
// A song that chime lets through as MIDI must load: the synthesiser takes every such file, so one
// that does not load means MIDI is off (no SoundFont, a broken one) and the target tries nothing.
// Each input starts from a quiet synthesiser (the mixer makes one for every song it loads and
// deletes it with the song) at the default music volume.

#include "chime/audio_system.h"
#include "chime/kv_midi.h"
#include "chime/riff_midi.h"
#include "chime/sound_form.h"
#include "tests/platform/chime/fuzz/chime_fuzz_setup.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// chime lets the bytes through to the synthesiser as a standard MIDI file.
bool PassesAsMidi(const uint8_t* data, size_t size) {
    chime::ByteRange payload;
    std::string error;
    if (!chime::UnwrapRiffMidi(data, size, payload, error)) return false;
    // The unwrapped payload always lies inside the file.
    Check(payload.offset <= size && payload.size <= size - payload.offset);
    const uint8_t* song = data + payload.offset;
    return chime::IsStandardMidi(song, payload.size) &&
           chime::CheckSoundForm(song, payload.size, chime::SoundUse::Song, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A SoundFont of one small instrument keeps the synthesiser's loading short.
    static fuzzsupport::ChimeSetup* setup = [] {
        setenv("HOVERFARE_SOUNDFONT", FUZZ_SOUNDFONT, 1);
        return new fuzzsupport::ChimeSetup;
    }();
    setup->quiet.Clear();
    KvMidi::SetDefaultVolume(chime::AudioSystem::kDefaultMusicVolume);
    fuzzsupport::Scratch::Write(setup->Sound("fuzz.rmi"), data, size);
    {
        KvMidi song;
        song.Init();
        const bool loaded = song.LoadSong("fuzz.rmi");
        Check(loaded || !PassesAsMidi(data, size));
        if (loaded) {
            song.Play(1);
            KvMidi::SetDefaultVolume(30);
            song.Play(0);
        }
        song.Stop();
    }
    return 0;
}
