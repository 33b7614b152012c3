/*
 * Moves the three sound settings between the settings key and the sound library. ReadSoundOptions
 * fills a SoundOptions from the stored values, ApplySoundOptions hands it to the MIDI and wave
 * players, and SaveSoundOptions writes back what those players report now.
 */
#include "quarry/sound_options.h"

#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "tessel/kv_log.h"

namespace quarry {

SoundOptions ReadSoundOptions(const KvReg& key) {
    SoundOptions options;
    KvConstReg view(key);
    // One flag serves both reads; each field changes only when its Get succeeds.
    bool on = true;
    if (view.Get("MusicEnabled", on)) options.music = on;
    if (view.Get("SoundEnabled", on)) options.sound = on;
    DWORD volume = 0;
    if (view.Get("MusicVolume", volume)) {
        if (volume > 100) {
            KvLog(KV_WARN, "setting MusicVolume=%u is above 100; using 100", static_cast<unsigned>(volume));
            volume = 100;
        }
        options.volume = static_cast<int>(volume);
    }
    return options;
}

void ApplySoundOptions(const SoundOptions& options) {
    KvMidi::Enable(options.music);
    KvWave::Enable(options.sound);
    KvMidi::SetDefaultVolume(options.volume);
}

bool SaveSoundOptions(KvReg& key) {
    bool saved = key.Put("MusicEnabled", KvMidi::Enabled());
    // Each write is attempted even after an earlier one failed; the result is true only if all
    // three succeeded.
    saved = key.Put("SoundEnabled", KvWave::Enabled()) && saved;
    saved = key.PutDword("MusicVolume", static_cast<DWORD>(KvMidi::GetDefaultVolume())) && saved;
    return saved;
}

} // namespace quarry
