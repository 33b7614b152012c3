/*
 * Drives one sound effect through the shared AudioSystem: Create resolves and keeps the file
 * names, Decode turns them into one mixer sound only once the audio is open, and Play claims a
 * channel and starts it. The channel and sounding state are held by the AudioSystem, so Stop,
 * IsPlaying and Release all go through it. m_failed records a failure until the next Create, so
 * later plays neither retry nor warn again.
 */
#include "chime/kv_wave.h"

#include "chime/audio_system.h"
#include "chime/sound_file.h"
#include "chime/sound_form.h"
#include "chime/stereo_gain.h"
#include "tessel/kv_log.h"

using chime::AudioSystem;

// A wave that was never created was never added to the AudioSystem, so there is nothing to stop or
// remove.
KvWave::~KvWave() {
    if (!m_registered) return;
    Release();
    AudioSystem::Instance().Remove(this);
}

// Stops the wave, then frees its decoded sound only while the audio is open; m_sound is zeroed
// either way, so a later Decode builds it again.
void KvWave::Release() {
    AudioSystem& audio = AudioSystem::Instance();
    audio.StopWave(this);
    if (m_sound && audio.IsOpen()) audio.Device().FreeSound(m_sound);
    m_sound = 0;
}

bool KvWave::Create(const CString& file) {
    return Load({file.str()}, file.str());
}

// The label joins the names with " + " for messages: a list of "a" and "b" gives "a + b". The
// names keep list order, which is the order they are joined in.
bool KvWave::Create(const LIST<CString>& files) {
    std::vector<std::string> names;
    std::string label;
    for (POSITION at = files.GetHeadPosition(); at;) {
        const CString& name = files.GetNext(at);
        if (!label.empty()) label += " + ";
        label += name.str();
        names.push_back(name.str());
    }
    return Load(names, label);
}

bool KvWave::Load(const std::vector<std::string>& names, const std::string& label) {
    AudioSystem& audio = AudioSystem::Instance();
    if (!m_registered) {
        audio.Add(this);
        m_registered = true;
    }
    Release();
    m_names.clear();
    m_files.clear();
    m_failed = false;
    m_label = label;
    for (const std::string& name : names) {
        bool reported = false;
        std::string path = chime::FindSoundFile(name.c_str(), reported);
        if (path.empty()) {
            // The resolver has already warned about a refused name, so that part is dropped
            // without a second warning.
            if (reported) continue;
            if (names.size() > 1)
                KvLog(KV_WARN, "sound \"%s\" not found; \"%s\" plays without it", name.c_str(),
                      label.c_str());
            else
                KvLog(KV_WARN, "sound \"%s\" not found; it stays silent", name.c_str());
            continue;
        }
        m_names.push_back(name);
        m_files.push_back(path);
    }
    if (m_files.empty()) {
        m_failed = true;
        return false;
    }
    // Before the audio opens the names are kept and decoded at the first play after it opened.
    return !audio.IsOpen() || Decode();
}

bool KvWave::Decode() {
    AudioSystem& audio = AudioSystem::Instance();
    if (m_sound) return true;
    if (m_failed || m_files.empty() || !audio.IsOpen()) return false;
    chime::AudioDevice& device = audio.Device();
    const bool single = m_files.size() == 1;
    std::vector<chime::SoundHandle> parts;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        const std::string& name = single ? m_label : m_names[i];
        chime::SoundHandle part = 0;
        if (chime::ReadSoundFile(m_files[i], bytes, error) &&
            chime::MakeMixerForm(bytes, chime::SoundUse::Effect, error))
            part = device.DecodeSound(bytes.data(), bytes.size(), name.c_str(), error);
        if (part)
            parts.push_back(part);
        else
            KvLog(KV_WARN, "sound \"%s\" cannot be played (%s)", m_files[i].c_str(), error.c_str());
    }
    if (parts.empty()) {
        m_failed = true;
        return false;
    }
    // A single part is used as it is; several parts are joined into a new sound, and the parts are
    // freed whether or not the join succeeds.
    if (parts.size() == 1) {
        m_sound = parts[0];
    } else {
        m_sound = device.JoinSounds(parts, m_label.c_str());
        for (chime::SoundHandle part : parts) device.FreeSound(part);
        if (!m_sound) {
            KvLog(KV_WARN, "sound \"%s\" cannot be joined from its parts", m_label.c_str());
            m_failed = true;
            return false;
        }
    }
    return true;
}

bool KvWave::Play() {
    return Play(0, 0, 0);
}

bool KvWave::Play(int volume, int pan, DWORD flags) {
    AudioSystem& audio = AudioSystem::Instance();
    // Calling Decode here means the first play after the audio opens decodes the names that Create
    // kept.
    if (!audio.WavesEnabled() || !audio.IsOpen() || !Decode()) return false;
    // Far sources are skipped rather than played inaudibly on a channel of their own.
    if (chime::IsSilentVolume(volume)) {
        audio.StopWave(this);
        return false;
    }
    // Only bit 1 of flags is read; every other bit is ignored.
    const bool loop = (flags & 1) != 0;
    const int channel = audio.ClaimChannel(this, loop);
    // A negative channel means none could be claimed; the warning attributes this to loops holding
    // every channel.
    if (channel < 0) {
        KvWarnOnce("chime-all-channels-loop", "all %d sound channels hold loops; \"%s\" is not played",
                   AudioSystem::kChannels, m_label.c_str());
        return false;
    }
    const chime::StereoGain gain = chime::PanGains(volume, pan);
    chime::PlayRequest request;
    request.channel = channel;
    request.sound = m_sound;
    request.volume = volume;
    request.pan = pan;
    request.left = gain.left;
    request.right = gain.right;
    request.loop = loop;
    if (audio.Device().Start(request)) return true;
    audio.StopWave(this);
    return false;
}

void KvWave::Stop() {
    AudioSystem::Instance().StopWave(this);
}

bool KvWave::IsPlaying(int) {
    return AudioSystem::Instance().IsSounding(this);
}

bool KvWave::Enabled() {
    return AudioSystem::Instance().WavesEnabled();
}

void KvWave::Enable(bool on) {
    AudioSystem::Instance().EnableWaves(on);
}
