/*
 * Measures WAVE and Ogg Vorbis files from their headers without decoding them, keeps each accepted
 * sound or song under a handle drawn from one shared counter, and models each channel as an end
 * time on the tick clock, so IsSounding turns false once a one-shot's length has passed. Every
 * successful Start and PlaySong appends a record, and these records survive Close until
 * ClearRecords. Open must come first: decoding, loading, starting and playing all refuse while the
 * device is closed, and Close drops every sound, song and channel.
 */
#include "null/null_audio_device.h"

#include "win32/tick_clock.h"

#include <cstring>

namespace null {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t Le64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}

bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// RIFF WAVE: the length of the "data" chunk at the byte rate of the "fmt " chunk.
bool WaveLength(const std::uint8_t* data, std::size_t size, std::uint64_t& ms, std::string& error) {
    std::uint32_t byteRate = 0;
    // The chunks start at 12, after the "RIFF" tag, the 4-byte total size and the "WAVE" tag; a
    // "data" chunk met before any nonzero byte rate fails, since its length has nothing to divide
    // by.
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::size_t chunkSize = Le32(data + at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = size - body;
        if (Tag(data + at, "fmt ")) {
            if (chunkSize < 16 || available < 16) break;
            // The byte rate lies 8 bytes into the "fmt " body, after the format tag, channel count
            // and sample rate.
            byteRate = Le32(data + body + 8);
        } else if (Tag(data + at, "data")) {
            if (byteRate == 0) break;
            // A short last chunk plays what is there.
            const std::size_t bytes = chunkSize < available ? chunkSize : available;
            // For example 352800 data bytes at 176400 bytes per second (44100 Hz, 2 channels, 16
            // bits) give 2000 ms.
            ms = static_cast<std::uint64_t>(bytes) * 1000 / byteRate;
            return true;
        }
        // A chunk claiming more than the file holds ends the walk; a chunk of odd size is followed
        // by one pad byte, which the step skips.
        if (chunkSize > available) break;
        at = body + chunkSize + (chunkSize & 1);
    }
    error = "not a playable RIFF WAVE file";
    return false;
}

// Ogg Vorbis: the sample rate of the identification header and the last page's granule position.
bool OggLength(const std::uint8_t* data, std::size_t size, std::uint64_t& ms, std::string& error) {
    error = "not an Ogg Vorbis file";
    if (size < 27) return false;
    // Byte 26 of the first page is its segment count, so the first packet begins after the 27-byte
    // page header and that many lacing bytes; it must be the Vorbis identification packet (type
    // 1), whose sample rate sits at offset 12.
    const std::size_t segments = data[26];
    const std::size_t packet = 27 + segments;
    if (packet + 16 > size || data[packet] != 1 || std::memcmp(data + packet + 1, "vorbis", 6) != 0)
        return false;
    const std::uint32_t rate = Le32(data + packet + 12);
    if (rate == 0) return false;
    // Pages are sought backwards from the last offset where a 27-byte page header still fits; a
    // granule of all ones marks a page that ends no packet and is passed over. For example a
    // granule of 441000 at 44100 Hz gives 10000 ms.
    for (std::size_t at = size - 27 + 1; at-- > 0;) {
        if (!Tag(data + at, "OggS")) continue;
        const std::uint64_t granule = Le64(data + at + 6);
        if (granule == ~std::uint64_t{0}) continue;
        ms = granule * 1000 / rate;
        return true;
    }
    return false;
}

bool IsWave(const std::uint8_t* data, std::size_t size) {
    return size >= 12 && Tag(data, "RIFF") && Tag(data + 8, "WAVE");
}

bool IsOgg(const std::uint8_t* data, std::size_t size) {
    return size >= 4 && Tag(data, "OggS");
}

} // namespace

NullAudioDevice::~NullAudioDevice() {
    Close();
}

// Only the play and song records are cleared; live sounds, songs and channels stay.
void NullAudioDevice::ClearRecords() {
    m_plays.clear();
    m_songPlays.clear();
}

// IsSounding may clear an expired one-shot, so counting also brings the channel states up to date.
int NullAudioDevice::SoundingChannels() {
    int count = 0;
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel)
        if (IsSounding(static_cast<int>(channel))) ++count;
    return count;
}

std::string NullAudioDevice::CurrentSong() {
    auto it = m_songs.find(m_playingSong);
    return it == m_songs.end() ? std::string() : it->second;
}

std::uint64_t NullAudioDevice::SoundLengthMs(chime::SoundHandle sound) const {
    auto it = m_sounds.find(sound);
    return it == m_sounds.end() ? 0 : it->second.lengthMs;
}

const std::string& NullAudioDevice::SoundName(chime::SoundHandle sound) const {
    static const std::string none;
    auto it = m_sounds.find(sound);
    return it == m_sounds.end() ? none : it->second.name;
}

bool NullAudioDevice::Open(const chime::AudioFormat& format, std::string& error) {
    // Opening again while open succeeds without touching the channels; a requested failure applies
    // to one Open only and then clears.
    if (m_open) return true;
    if (m_failOpen) {
        m_failOpen = false;
        error = "the null device was told to fail";
        return false;
    }
    // A mixChannels of zero or below gives no channels, so every Start then fails.
    m_channels.assign(format.mixChannels > 0 ? format.mixChannels : 0, Channel{});
    m_open = true;
    return true;
}

void NullAudioDevice::Close() {
    if (!m_open) return;
    m_sounds.clear();
    m_songs.clear();
    m_channels.clear();
    m_playingSong = 0;
    m_open = false;
}

std::uint32_t NullAudioDevice::NextHandle() {
    // Zero is the failure value of every handle-returning call, so the counter skips it after
    // wrapping; sounds and songs take their handles from this one counter.
    if (m_next == 0) m_next = 1;
    return m_next++;
}

chime::SoundHandle NullAudioDevice::DecodeSound(const std::uint8_t* data, std::size_t size, const char* name,
                                                std::string& error) {
    if (!m_open) {
        error = "audio is not open";
        return 0;
    }
    std::uint64_t ms = 0;
    if (!data) {
        error = "empty file";
        return 0;
    }
    if (IsWave(data, size)) {
        if (!WaveLength(data, size, ms, error)) return 0;
    } else if (IsOgg(data, size)) {
        if (!OggLength(data, size, ms, error)) return 0;
    } else {
        error = "unrecognised audio format";
        return 0;
    }
    chime::SoundHandle handle = NextHandle();
    // A null name is stored as an empty name.
    m_sounds[handle] = Sound{name ? name : "", ms};
    return handle;
}

chime::SoundHandle NullAudioDevice::JoinSounds(const std::vector<chime::SoundHandle>& parts,
                                               const char* name) {
    if (!m_open) return 0;
    std::uint64_t ms = 0;
    bool any = false;
    // Parts that are not live sounds are skipped, and the length is the sum of the rest: parts of
    // 300 and 450 ms join to 750 ms. When no part is live, nothing is made and 0 is returned.
    for (chime::SoundHandle part : parts) {
        auto it = m_sounds.find(part);
        if (it == m_sounds.end()) continue;
        ms += it->second.lengthMs;
        any = true;
    }
    if (!any) return 0;
    chime::SoundHandle handle = NextHandle();
    m_sounds[handle] = Sound{name ? name : "", ms};
    return handle;
}

void NullAudioDevice::FreeSound(chime::SoundHandle sound) {
    m_sounds.erase(sound);
}

bool NullAudioDevice::Start(const chime::PlayRequest& request) {
    if (!m_open || request.channel < 0 || request.channel >= static_cast<int>(m_channels.size()))
        return false;
    auto it = m_sounds.find(request.sound);
    if (it == m_sounds.end()) return false;
    // The channel ends at now plus the sound's length; starting a channel again overwrites its
    // earlier state.
    const std::uint64_t now = GetTickCount64();
    Channel& channel = m_channels[static_cast<std::size_t>(request.channel)];
    channel.active = true;
    channel.loop = request.loop;
    channel.endMs = now + it->second.lengthMs;
    m_plays.push_back(PlayRecord{it->second.name, request.channel, request.volume, request.pan, request.left,
                                 request.right, request.loop, now});
    return true;
}

void NullAudioDevice::Halt(int channel) {
    if (channel >= 0 && channel < static_cast<int>(m_channels.size()))
        m_channels[static_cast<std::size_t>(channel)].active = false;
}

void NullAudioDevice::HaltAll() {
    for (Channel& channel : m_channels) channel.active = false;
}

bool NullAudioDevice::IsSounding(int channel) {
    if (!m_open || channel < 0 || channel >= static_cast<int>(m_channels.size())) return false;
    Channel& state = m_channels[static_cast<std::size_t>(channel)];
    // The end is checked lazily: a one-shot channel is cleared here once the clock reaches endMs,
    // while a looping one stays active until Halt, HaltAll or Close.
    if (state.active && !state.loop && GetTickCount64() >= state.endMs) state.active = false;
    return state.active;
}

bool NullAudioDevice::SetSoundFont(const char* path) {
    m_soundFont = path ? path : "";
    return !m_soundFont.empty();
}

chime::SongHandle NullAudioDevice::LoadSong(std::vector<std::uint8_t> bytes, const char* name,
                                            std::string& error) {
    if (!m_open) {
        error = "audio is not open";
        return 0;
    }
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    // A MIDI file is accepted on its "MThd" tag alone, but only after SetSoundFont has been given
    // a path; other music must measure as Ogg Vorbis or WAVE, and that length is then discarded.
    const bool midi = size >= 4 && Tag(data, "MThd");
    if (midi && m_soundFont.empty()) {
        error = "no SoundFont for MIDI";
        return 0;
    }
    std::uint64_t ignored = 0;
    if (!midi && !(IsOgg(data, size) && OggLength(data, size, ignored, error)) &&
        !(IsWave(data, size) && WaveLength(data, size, ignored, error))) {
        error = "unrecognised music format";
        return 0;
    }
    chime::SongHandle handle = NextHandle();
    m_songs[handle] = name ? name : "";
    return handle;
}

void NullAudioDevice::FreeSong(chime::SongHandle song) {
    // Clearing the playing song first keeps IsSongPlaying and CurrentSong from reporting a freed
    // handle.
    if (song == m_playingSong) m_playingSong = 0;
    m_songs.erase(song);
}

bool NullAudioDevice::PlaySong(chime::SongHandle song, bool loop) {
    auto it = m_songs.find(song);
    if (!m_open || it == m_songs.end()) return false;
    m_playingSong = song;
    // The record keeps the music volume at the moment of the play; a later SetSongVolume leaves it
    // unchanged.
    m_songPlays.push_back(SongRecord{it->second, loop, m_songVolume});
    return true;
}

void NullAudioDevice::HaltSong() {
    m_playingSong = 0;
}

void NullAudioDevice::SetSongVolume(int percent) {
    // Clamped to 0..100: 150 becomes 100 and -5 becomes 0.
    m_songVolume = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
}

} // namespace null
