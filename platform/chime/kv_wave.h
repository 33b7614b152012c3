#pragma once
// A sound effect: one file, or several joined into one sound, played through chime's mixer.
// Constructing one touches no audio, so waves may live at file scope; after the audio is shut down
// a wave is silent and its destructor does nothing.

#include "engine_headers/list.h"
#include "mfc/c_string.h"
#include "win32/windows_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace chime {
class AudioSystem;
}

class KvWave {
public:
    KvWave() = default;
    ~KvWave();
    KvWave(const KvWave&) = delete;
    KvWave& operator=(const KvWave&) = delete;

    // Loads one sound (name under the sound folder; without an extension ".ogg", ".wav" and ".kvw"
    // are tried). Stops and frees what the wave held before. A missing or undecodable file leaves
    // the wave silent, with one warning naming it.
    bool Create(const CString& file);
    // Loads the files and joins them, in order, into one sound; a missing part is skipped.
    bool Create(const LIST<CString>& files);

    // Full volume, centred, once: whatever an earlier Play set.
    bool Play();
    // volume in hundredths of a decibel (0 loudest, -10000 and below plays nothing and takes no
    // channel); pan -10000 (left) .. 10000 (right); flags 1 = loop until Stop. A wave still
    // sounding restarts from its beginning on its channel.
    bool Play(int volume, int pan, DWORD flags);
    void Stop();
    // The argument is ignored; a loop sounds until Stop.
    bool IsPlaying(int ignored = 0);

    // The global sound-effects switch: off stops every wave and makes Play do nothing.
    static bool Enabled();
    static void Enable(bool on);

private:
    friend class chime::AudioSystem;

    bool Load(const std::vector<std::string>& names, const std::string& label);
    bool Decode();
    void Release();

    std::vector<std::string> m_names; // the parts as the game named them
    std::vector<std::string> m_files; // the same, resolved; decoded once the audio is open
    std::string m_label;              // what the game asked for, for messages
    std::uint32_t m_sound = 0;
    int m_channel = -1;
    bool m_registered = false;
    bool m_failed = false;
};
