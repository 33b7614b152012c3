/*
 * Implements KvMidi songs on top of AudioSystem: each song enlists once with the mixer on first
 * use, remembers its resolved file, and turns it into a device song only while output is open.
 * LoadSong finds the file; Load reads it, unwraps RIFF MIDI, converts it to mixer form and hands
 * it to the device, remembering a failure so a bad file is not retried until LoadSong runs again.
 * Play loads lazily and records the song as the mixer's single song owner, which StopSong checks.
 * The static methods forward the global music switch and volume to the mixer.
 */
#include "chime/kv_midi.h"

#include "chime/audio_system.h"
#include "chime/riff_midi.h"
#include "chime/sound_file.h"
#include "chime/sound_form.h"
#include "tessel/kv_log.h"

#include <vector>

using chime::AudioSystem;

namespace {

void Enlist(KvMidi* song, bool& registered) {
    // The flag keeps each song in the mixer's list only once, however many entry points call this.
    if (registered) return;
    AudioSystem::Instance().Add(song);
    registered = true;
}

} // namespace

KvMidi::~KvMidi() {
    // A song never enlisted holds no device song and is not in the mixer's list.
    if (!m_registered) return;
    Release();
    AudioSystem::Instance().Remove(this);
}

void KvMidi::Release() {
    AudioSystem& audio = AudioSystem::Instance();
    audio.StopSong(this);
    // While closed the device has already freed every song, so only the handle is dropped.
    if (m_song && audio.IsOpen()) audio.Device().FreeSong(m_song);
    m_song = 0;
}

bool KvMidi::Init() {
    Enlist(this, m_registered);
    return AudioSystem::Instance().PrepareMidi();
}

bool KvMidi::LoadSong(const CString& file) {
    Enlist(this, m_registered);
    Release();
    m_file.clear();
    m_failed = false;
    m_label = file.str();
    bool reported = false;
    m_file = chime::FindSoundFile(file, reported);
    if (m_file.empty()) {
        if (!reported) KvLog(KV_WARN, "song \"%s\" not found; no music", file.c_str());
        m_failed = true;
        return false;
    }
    // While output is closed the file is only remembered; Play calls Load once output is open.
    return !AudioSystem::Instance().IsOpen() || Load();
}

bool KvMidi::Load() {
    AudioSystem& audio = AudioSystem::Instance();
    if (m_song) return true;
    if (m_failed || m_file.empty() || !audio.IsOpen()) return false;
    // Set before the attempt so that every early return leaves the song failed; it is cleared only
    // on success.
    m_failed = true;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!chime::ReadSoundFile(m_file, bytes, error)) {
        KvLog(KV_WARN, "song \"%s\" %s; no music", m_file.c_str(), error.c_str());
        return false;
    }
    chime::ByteRange payload;
    if (!chime::UnwrapRiffMidi(bytes.data(), bytes.size(), payload, error)) {
        KvLog(KV_WARN, "song \"%s\": %s; no music", m_file.c_str(), error.c_str());
        return false;
    }
    std::vector<std::uint8_t> song(bytes.begin() + static_cast<std::ptrdiff_t>(payload.offset),
                                   bytes.begin() +
                                       static_cast<std::ptrdiff_t>(payload.offset + payload.size));
    if (!chime::MakeMixerForm(song, chime::SoundUse::Song, error)) {
        KvLog(KV_WARN, "song \"%s\": %s; no music", m_file.c_str(), error.c_str());
        return false;
    }
    // Without a SoundFont MIDI is off (one warning for the whole run); other songs still play.
    if (chime::IsStandardMidi(song.data(), song.size()) && !audio.PrepareMidi()) return false;
    m_song = audio.Device().LoadSong(std::move(song), m_label.c_str(), error);
    if (!m_song) {
        KvLog(KV_WARN, "song \"%s\" cannot be played (%s); no music", m_file.c_str(), error.c_str());
        return false;
    }
    m_failed = false;
    return true;
}

// Only loop is used: nonzero plays for ever, 0 plays once.
bool KvMidi::Play(int loop, int, int, int) {
    Enlist(this, m_registered);
    AudioSystem& audio = AudioSystem::Instance();
    if (!audio.MusicEnabled() || !audio.IsOpen() || !Load()) return false;
    chime::AudioDevice& device = audio.Device();
    // The mixer's volume is reapplied before each start.
    device.SetSongVolume(audio.MusicVolume());
    if (!device.PlaySong(m_song, loop != 0)) {
        KvLog(KV_WARN, "song \"%s\" cannot be started", m_file.c_str());
        return false;
    }
    // Becoming owner lets Stop and Release halt this song and no other.
    audio.SetSongOwner(this);
    return true;
}

void KvMidi::Stop() {
    AudioSystem::Instance().StopSong(this);
}

bool KvMidi::Enabled() {
    return AudioSystem::Instance().MusicEnabled();
}

void KvMidi::Enable(bool on) {
    AudioSystem::Instance().EnableMusic(on);
}

int KvMidi::GetDefaultVolume() {
    return AudioSystem::Instance().MusicVolume();
}

void KvMidi::SetDefaultVolume(int volume) {
    AudioSystem::Instance().SetMusicVolume(volume);
}
