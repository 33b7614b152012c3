#pragma once
// The sound options kept in the settings: "MusicEnabled", "SoundEnabled" (bools) and
// "MusicVolume" (0..100) under the application's key.

#include "tessel/kv_reg.h"

namespace quarry {

struct SoundOptions {
    bool music = true;
    bool sound = true;
    int volume = 80;
};

// Absent values keep their defaults; a volume outside 0..100 (a hand-edited file) is clamped.
SoundOptions ReadSoundOptions(const KvReg& key);
// Hands them to the sound library.
void ApplySoundOptions(const SoundOptions& options);
// Stores what the sound library has now; false when the settings could not be written.
bool SaveSoundOptions(KvReg& key);

} // namespace quarry
