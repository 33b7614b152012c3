/*
 * Keeps one process-wide mixer state over a single AudioDevice: the installed device, whether
 * output is open, MIDI readiness, the global switches, the music volume and a table of 64 channels
 * recording which KvWave owns each and when it started. Waves and songs enlist with Add so that
 * Close can clear their handles and channels before the device frees everything. ClaimChannel,
 * IsSounding and StopWave all check a channel's recorded owner before acting, so a wave whose
 * channel was taken over never halts or reports another wave's sound. Install must come before
 * Open; while open it is refused.
 */
#include "chime/audio_system.h"

#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "chime/sound_font.h"
#include "tessel/kv_log.h"

#include <algorithm>

namespace chime {

bool InstallAudioDevice(std::unique_ptr<AudioDevice> device) {
    return AudioSystem::Instance().Install(std::move(device));
}

AudioSystem& AudioSystem::Instance() {
    // Allocated once and never deleted, so waves and songs destroyed at program exit can still
    // call Remove on it.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

bool AudioSystem::Install(std::unique_ptr<AudioDevice> device) {
    if (!device) return false;
    if (m_open) {
        KvLog(KV_WARN, "the audio device cannot change while the sound is open; keeping %s",
              m_device->Name());
        return false;
    }
    m_device = std::move(device);
    return true;
}

AudioDevice& AudioSystem::Device() {
    // Falls back to the default device the first time one is needed and none was installed.
    if (!m_device) m_device = CreateDefaultAudioDevice();
    return *m_device;
}

bool AudioSystem::Open() {
    if (m_open) return true;
    AudioFormat format;
    format.mixChannels = kChannels;
    std::string error;
    if (!Device().Open(format, error)) {
        KvLog(KV_WARN, "no audio output (%s): sound and music are off", error.c_str());
        return false;
    }
    m_open = true;
    // Each opening must hand the SoundFont to the device again, so MIDI readiness is reset and the
    // channel table starts with every slot unowned.
    m_midi = Midi::Unknown;
    m_channels.assign(kChannels, Channel{});
    // A volume set while closed never reached the device, so it is applied here.
    Device().SetSongVolume(m_musicVolume);
    return true;
}

void AudioSystem::Close() {
    if (!m_open) return;
    AudioDevice& device = Device();
    device.HaltAll();
    device.HaltSong();
    // No wave or song may keep a handle or channel that the device is about to free.
    for (KvWave* wave : m_waves) {
        wave->m_sound = 0;
        wave->m_channel = -1;
    }
    for (KvMidi* song : m_songs) song->m_song = 0;
    m_songOwner = nullptr;
    m_channels.clear();
    // The device frees every sound and song it still holds.
    device.Close();
    m_open = false;
    m_midi = Midi::Unknown;
}

bool AudioSystem::PrepareMidi() {
    if (!m_open) return false;
    if (m_midi == Midi::Unknown) {
        const std::string font = FindSoundFont();
        if (font.empty()) {
            KvWarnOnce("chime-no-soundfont",
                       "no General MIDI SoundFont found (install timgm6mb-soundfont or set "
                       "HOVERFARE_SOUNDFONT): MIDI music is off");
            m_midi = Midi::Unavailable;
        } else if (!LooksLikeSoundFont(font) || !Device().SetSoundFont(font.c_str())) {
            KvWarnOnce("chime-bad-soundfont", "the SoundFont \"%s\" cannot be used: MIDI music is off",
                       font.c_str());
            m_midi = Midi::Unavailable;
        } else {
            m_midi = Midi::Ready;
        }
    }
    return m_midi == Midi::Ready;
}

void AudioSystem::EnableWaves(bool on) {
    m_wavesEnabled = on;
    // Turning waves off while open halts every channel and clears every slot, which also resets
    // each owner's m_channel to -1.
    if (on || !m_open) return;
    Device().HaltAll();
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel) Free(static_cast<int>(channel));
}

void AudioSystem::EnableMusic(bool on) {
    m_musicEnabled = on;
    if (on) return;
    if (m_open) Device().HaltSong();
    // The owner is cleared even while closed, so no song counts as playing afterwards.
    m_songOwner = nullptr;
}

void AudioSystem::SetMusicVolume(int volume) {
    m_musicVolume = std::clamp(volume, 0, 100);
    if (m_open) Device().SetSongVolume(m_musicVolume);
}

void AudioSystem::Add(KvWave* wave) {
    m_waves.push_back(wave);
}

void AudioSystem::Remove(KvWave* wave) {
    StopWave(wave);
    m_waves.erase(std::remove(m_waves.begin(), m_waves.end(), wave), m_waves.end());
}

void AudioSystem::Free(int channel) {
    Channel& slot = m_channels[static_cast<std::size_t>(channel)];
    // The owner's channel is reset only if it still points here, since the wave may already have
    // moved to another channel.
    if (slot.owner && slot.owner->m_channel == channel) slot.owner->m_channel = -1;
    slot = Channel{};
}

int AudioSystem::ClaimChannel(KvWave* wave, bool loop) {
    if (!m_open) return -1;
    AudioDevice& device = Device();
    int chosen = -1;
    // The wave's own channel is reused only while the table still names it as owner.
    if (wave->m_channel >= 0 && m_channels[static_cast<std::size_t>(wave->m_channel)].owner == wave)
        chosen = wave->m_channel;
    for (std::size_t i = 0; chosen < 0 && i < m_channels.size(); ++i)
        if (!m_channels[i].owner || !device.IsSounding(static_cast<int>(i))) chosen = static_cast<int>(i);
    if (chosen < 0) {
        // Steals the non-looping channel with the smallest start count; with starts 5, 9 and 3 it
        // picks the one at 3. If all 64 loop, chosen stays -1.
        std::uint64_t oldest = UINT64_MAX;
        for (std::size_t i = 0; i < m_channels.size(); ++i)
            if (!m_channels[i].loop && m_channels[i].started < oldest) {
                oldest = m_channels[i].started;
                chosen = static_cast<int>(i);
            }
    }
    if (chosen < 0) return -1;
    Free(chosen);
    // The pre-increment orders the starts, the first claim getting 1, so a larger count means a
    // later start.
    m_channels[static_cast<std::size_t>(chosen)] = Channel{wave, ++m_playCount, loop};
    wave->m_channel = chosen;
    return chosen;
}

bool AudioSystem::IsSounding(const KvWave* wave) {
    if (!m_open || wave->m_channel < 0) return false;
    // A channel since claimed by another wave reports this wave as silent.
    if (m_channels[static_cast<std::size_t>(wave->m_channel)].owner != wave) return false;
    return Device().IsSounding(wave->m_channel);
}

void AudioSystem::StopWave(KvWave* wave) {
    if (!m_open || wave->m_channel < 0) return;
    const int channel = wave->m_channel;
    if (m_channels[static_cast<std::size_t>(channel)].owner == wave) {
        Device().Halt(channel);
        Free(channel);
    }
    // Reset even when another wave owns the channel, leaving that wave's sound playing.
    wave->m_channel = -1;
}

void AudioSystem::Add(KvMidi* song) {
    m_songs.push_back(song);
}

void AudioSystem::Remove(KvMidi* song) {
    StopSong(song);
    m_songs.erase(std::remove(m_songs.begin(), m_songs.end(), song), m_songs.end());
}

void AudioSystem::StopSong(KvMidi* song) {
    if (m_songOwner != song) return;
    if (m_open) Device().HaltSong();
    m_songOwner = nullptr;
}

} // namespace chime
