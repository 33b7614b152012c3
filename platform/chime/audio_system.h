#pragma once
// Chime's one mixer: the installed device, the 64 channels and which wave holds each, every live
// wave and song (so shutting the sound down frees them all), the global switches and the music
// volume. Never destroyed, so waves at file scope may outlive everything else.

#include "chime/audio_device.h"

#include <cstdint>
#include <memory>
#include <vector>

class KvWave;
class KvMidi;

namespace chime {

// Chooses the device every wave and song plays through. Called once, before the sound opens (the
// test harness installs the recording device); without it the SDL_mixer device is used. Refused,
// with a warning, while the sound is open.
bool InstallAudioDevice(std::unique_ptr<AudioDevice> device);

class AudioSystem {
public:
    static constexpr int kChannels = 64;
    static constexpr int kDefaultMusicVolume = 80;

    static AudioSystem& Instance();

    bool Install(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device();

    // Opens the output; failure leaves every wave and song silent, with one warning.
    bool Open();
    // Halts everything and frees every sound and song; waves and songs keep their file names.
    void Close();
    bool IsOpen() const { return m_open; }

    // Hands the SoundFont to the device once per opening; false when MIDI cannot sound (a warning
    // the first time in the run).
    bool PrepareMidi();

    bool WavesEnabled() const { return m_wavesEnabled; }
    void EnableWaves(bool on);
    bool MusicEnabled() const { return m_musicEnabled; }
    void EnableMusic(bool on);
    int MusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(int volume);

    // Waves and their channels.
    void Add(KvWave* wave);
    void Remove(KvWave* wave);
    // The channel for a new play of `wave`: its own while it still sounds, else a free one, else
    // the one whose non-looping sound started longest ago; -1 when every channel loops.
    int ClaimChannel(KvWave* wave, bool loop);
    bool IsSounding(const KvWave* wave);
    void StopWave(KvWave* wave);

    // Songs and the one music stream.
    void Add(KvMidi* song);
    void Remove(KvMidi* song);
    KvMidi* SongOwner() const { return m_songOwner; }
    void SetSongOwner(KvMidi* song) { m_songOwner = song; }
    void StopSong(KvMidi* song);

private:
    struct Channel {
        KvWave* owner = nullptr;
        std::uint64_t started = 0;
        bool loop = false;
    };

    AudioSystem() = default;
    void Free(int channel);

    std::unique_ptr<AudioDevice> m_device;
    bool m_open = false;
    enum class Midi { Unknown, Ready, Unavailable } m_midi = Midi::Unknown;
    bool m_wavesEnabled = true;
    bool m_musicEnabled = true;
    int m_musicVolume = kDefaultMusicVolume;
    std::vector<Channel> m_channels;
    std::uint64_t m_playCount = 0;
    std::vector<KvWave*> m_waves;
    std::vector<KvMidi*> m_songs;
    KvMidi* m_songOwner = nullptr;
};

} // namespace chime
