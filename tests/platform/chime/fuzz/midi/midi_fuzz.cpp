// libFuzzer target: one song file under the sound folder (RIFF RMID, plain MIDI or another song
// form), loaded and played the way the game starts its music, then stopped and freed.
//
// A song that chime lets through as MIDI must load: the synthesiser takes every such file, so one
// that does not load means MIDI is off (no SoundFont, a broken one) and the target tries nothing.
// And the synthesiser must play it: one it cannot load, played looping as the game plays its songs,
// it tries to load again without end inside one block of samples (in the game: inside the mixer's
// audio callback, holding the mixer's lock, so the game froze at its next sound call). Through the
// mixer that happens only when the audio thread runs between the looping play and the next call,
// which a replay rarely meets; so the target also drives a synthesiser of its own the way the mixer
// drives it, in its own thread, where such a song runs into the timeout on every replay.
// Each input starts from a quiet synthesiser (the mixer makes one for every song it loads and
// deletes it with the song) at the default music volume.

#include "chime/audio_system.h"
#include "chime/kv_midi.h"
#include "chime/riff_midi.h"
#include "chime/sound_form.h"
#include "tests/platform/chime/fuzz/chime_fuzz_setup.h"

#include <fluidsynth.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// chime lets the bytes through to the synthesiser as a standard MIDI file: `payload`.
bool PassesAsMidi(const uint8_t* data, size_t size, chime::ByteRange& payload) {
    std::string error;
    if (!chime::UnwrapRiffMidi(data, size, payload, error)) return false;
    // The unwrapped payload always lies inside the file.
    Check(payload.offset <= size && payload.size <= size - payload.offset);
    const uint8_t* song = data + payload.offset;
    return chime::IsStandardMidi(song, payload.size) &&
           chime::CheckSoundForm(song, payload.size, chime::SoundUse::Song, error);
}

// The song on a player of its own, as the mixer sets one up (the output rate, the bytes from
// memory, looping for ever), asked for one block of samples; the player loads the song in that
// block. A song it loaded is still playing after it.
bool SynthesiserPlaysLooping(const uint8_t* song, size_t size) {
    static fluid_synth_t* synth = [] {
        fluid_settings_t* settings = new_fluid_settings();
        Check(settings && fluid_settings_setnum(settings, "synth.sample-rate", 44100.0) == FLUID_OK);
        fluid_synth_t* made = new_fluid_synth(settings);
        Check(made && fluid_synth_sfload(made, FUZZ_SOUNDFONT, 1) != FLUID_FAILED);
        return made;
    }();
    fluid_player_t* player = new_fluid_player(synth);
    Check(player && fluid_player_add_mem(player, song, size) == FLUID_OK);
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    static int16_t block[2 * 1024];
    fluid_synth_write_s16(synth, 1024, block, 0, 2, block, 1, 2);
    const bool playing = fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth);
    return playing;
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
        chime::ByteRange payload;
        if (PassesAsMidi(data, size, payload)) {
            Check(loaded);
            Check(SynthesiserPlaysLooping(data + payload.offset, payload.size));
        }
        if (loaded) {
            song.Play(1);
            KvMidi::SetDefaultVolume(30);
            song.Play(0);
        }
        song.Stop();
    }
    return 0;
}
