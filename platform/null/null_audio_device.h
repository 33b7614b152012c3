#pragma once
// An audio device that sounds nothing: it checks and measures what it is given, keeps one-shots
// "sounding" for their length on the frame clock, and records every play so tests can assert the
// volume, pan and loop flag the game asked for.

#include "chime/audio_device.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace null {

class NullAudioDevice final : public chime::AudioDevice {
public:
    struct PlayRecord {
        std::string sound; // the name the sound was decoded from (parts joined with '+')
        int channel;
        int volume;
        int pan;
        float left;
        float right;
        bool loop;
        std::uint64_t startMs;
    };
    struct SongRecord {
        std::string song;
        bool loop;
        int volume; // music volume 0..100 when it started
    };

    NullAudioDevice() = default;
    ~NullAudioDevice() override;

    // Test controls and records.
    void FailNextOpen(bool fail) { m_failOpen = fail; }
    const std::vector<PlayRecord>& Plays() const { return m_plays; }
    const std::vector<SongRecord>& SongPlays() const { return m_songPlays; }
    void ClearRecords();
    int LiveSounds() const { return static_cast<int>(m_sounds.size()); }
    int LiveSongs() const { return static_cast<int>(m_songs.size()); }
    int SoundingChannels();
    const std::string& SoundFont() const { return m_soundFont; }
    // Name of the song playing, "" when none.
    std::string CurrentSong();
    int SongVolume() const { return m_songVolume; }
    std::uint64_t SoundLengthMs(chime::SoundHandle sound) const;
    const std::string& SoundName(chime::SoundHandle sound) const;

    // chime::AudioDevice
    const char* Name() const override { return "null"; }
    bool Open(const chime::AudioFormat& format, std::string& error) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    chime::SoundHandle DecodeSound(const std::uint8_t* data, std::size_t size, const char* name,
                                   std::string& error) override;
    chime::SoundHandle JoinSounds(const std::vector<chime::SoundHandle>& parts, const char* name) override;
    void FreeSound(chime::SoundHandle sound) override;
    bool Start(const chime::PlayRequest& request) override;
    void Halt(int channel) override;
    void HaltAll() override;
    bool IsSounding(int channel) override;
    bool SetSoundFont(const char* path) override;
    chime::SongHandle LoadSong(std::vector<std::uint8_t> bytes, const char* name,
                               std::string& error) override;
    void FreeSong(chime::SongHandle song) override;
    bool PlaySong(chime::SongHandle song, bool loop) override;
    void HaltSong() override;
    bool IsSongPlaying() override { return m_open && m_playingSong != 0; }
    void SetSongVolume(int percent) override;

private:
    struct Sound {
        std::string name;
        std::uint64_t lengthMs;
    };
    struct Channel {
        bool active = false;
        bool loop = false;
        std::uint64_t endMs = 0;
    };

    std::uint32_t NextHandle();

    bool m_open = false;
    bool m_failOpen = false;
    std::uint32_t m_next = 1;
    std::map<chime::SoundHandle, Sound> m_sounds;
    std::map<chime::SongHandle, std::string> m_songs;
    std::vector<Channel> m_channels;
    std::vector<PlayRecord> m_plays;
    std::vector<SongRecord> m_songPlays;
    std::string m_soundFont;
    chime::SongHandle m_playingSong = 0;
    int m_songVolume = 100;
};

} // namespace null
