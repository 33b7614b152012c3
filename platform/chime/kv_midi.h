#pragma once
// Music: one song per object (RIFF MIDI ".rmi", plain MIDI, or anything the mixer plays, such as
// Ogg). The mixer has one music stream, so the last Play wins and Stop acts only on the object
// whose song is playing. Usable without Init; silent and harmless after the audio is shut down.

#include "mfc/c_string.h"

#include <cstdint>
#include <string>

namespace chime {
class AudioSystem;
}

class KvMidi {
public:
    KvMidi() = default;
    ~KvMidi();
    KvMidi(const KvMidi&) = delete;
    KvMidi& operator=(const KvMidi&) = delete;

    // Prepares the MIDI synthesiser (finds the SoundFont); false when MIDI cannot sound.
    bool Init();
    // Stops this object's song first. A song that cannot be loaded leaves the object silent, with
    // one warning.
    bool LoadSong(const CString& file);
    // loop != 0 loops for ever, 0 plays once; the other arguments are ignored.
    bool Play(int loop, int = 0, int = 0, int = 0);
    // Stops the music only when this object's song is the one playing.
    void Stop();

    // The global music switch: off stops the music, on does not restart it.
    static bool Enabled();
    static void Enable(bool on);
    // Music volume 0..100, clamped, applied at once.
    static int GetDefaultVolume();
    static void SetDefaultVolume(int volume);

private:
    friend class chime::AudioSystem;

    bool Load();
    void Release();

    std::string m_file;  // resolved; loaded when the audio is open
    std::string m_label; // what the game asked for, for messages
    std::uint32_t m_song = 0;
    bool m_registered = false;
    bool m_failed = false;
};
