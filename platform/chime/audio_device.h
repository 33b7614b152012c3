#pragma once
// The output that chime plays through. A plain interface, so the SDL_mixer device (kv_sdl) and the
// recording device of the tests (kv_null) implement it without linking chime. Chime owns every
// decision (channels, gains, looping, lifetimes); a device only decodes, mixes and reports.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace chime {

// 0 is "no sound" / "no song"; devices hand out other numbers.
using SoundHandle = std::uint32_t;
using SongHandle = std::uint32_t;

// Output format chime asks for: 44100 Hz, signed 16-bit, stereo, 1024-sample buffer.
struct AudioFormat {
    int frequency = 44100;
    int channels = 2;
    int bufferSamples = 1024;
    int mixChannels = 64;
};

// One start of a sound on a mixing channel. `left` and `right` are the final gains 0..1 of each
// side (volume included); `volume` and `pan` are what the game asked for, kept for the record.
struct PlayRequest {
    int channel = -1;
    SoundHandle sound = 0;
    int volume = 0;
    int pan = 0;
    float left = 1.0f;
    float right = 1.0f;
    bool loop = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual const char* Name() const = 0;

    // Opens the output with `mixChannels` channels; false (with the reason) leaves everything silent.
    virtual bool Open(const AudioFormat& format, std::string& error) = 0;
    // Halts everything and frees every sound and song still held; safe when not open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Decodes a whole file by its content (RIFF WAVE or Ogg Vorbis), converted to the output format.
    // `name` is only for messages and records. 0 with the reason when the bytes cannot be decoded.
    virtual SoundHandle DecodeSound(const std::uint8_t* data, std::size_t size, const char* name,
                                    std::string& error) = 0;
    // One new sound holding the samples of `parts` one after the other; the parts stay valid.
    virtual SoundHandle JoinSounds(const std::vector<SoundHandle>& parts, const char* name) = 0;
    virtual void FreeSound(SoundHandle sound) = 0;

    // Starts a sound on a channel from its beginning, replacing whatever the channel played.
    virtual bool Start(const PlayRequest& request) = 0;
    virtual void Halt(int channel) = 0;
    virtual void HaltAll() = 0;
    // The channel still sounds (a loop until halted).
    virtual bool IsSounding(int channel) = 0;

    // Songs: the device keeps the bytes for as long as the song lives.
    virtual bool SetSoundFont(const char* path) = 0;
    virtual SongHandle LoadSong(std::vector<std::uint8_t> bytes, const char* name, std::string& error) = 0;
    virtual void FreeSong(SongHandle song) = 0;
    // loop: for ever; otherwise once. Replaces whatever song played.
    virtual bool PlaySong(SongHandle song, bool loop) = 0;
    virtual void HaltSong() = 0;
    virtual bool IsSongPlaying() = 0;
    // 0..100
    virtual void SetSongVolume(int percent) = 0;
};

// The device chime opens when nobody installed another. Chime only declares it: the SDL layer
// implements it (sdl/sdl_devices.cpp), so chime never includes it.
std::unique_ptr<AudioDevice> CreateDefaultAudioDevice();

} // namespace chime
