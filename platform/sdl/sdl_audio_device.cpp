/*
 * Implements the audio device over SDL_mixer. Open starts the audio subsystem if it was not
 * running, opens the mixer and allocates the channel count the format asks for. Close undoes this
 * after halting and freeing every sound and song still held. Sounds and songs live in two maps
 * keyed by handles from one counter that skips 0, so 0 marks failure. Joined sounds also own the
 * sample buffer their chunk borrows, and songs keep their file bytes because the music reads from
 * that memory.
 */
#include "sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unordered_map>
#include <utility>

namespace sdl {
namespace {

// The MIDI synthesiser behind SDL_mixer loads each SoundFont with an OpenMP team of one thread per
// core, and the team then stays for the life of the process. A game with a few songs loads them as
// well on the thread that asks; unless the user chose a team size, that thread's team is one.
void SingleThreadedSoundFontLoading() {
    // A team size the user set in OMP_NUM_THREADS is left in charge.
    if (std::getenv("OMP_NUM_THREADS")) return;
    using SetThreads = void (*)(int);
    // Looked up at run time, so the call is made only when an OpenMP runtime is already loaded in
    // the process.
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

Uint8 ToByte(float gain) {
    // The negated test also sends NaN to 0; a gain of 0.5 gives lround(127.5) = 128.
    if (!(gain > 0.0f)) return 0;
    if (gain >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(gain * 255.0f));
}

class SdlAudioDevice final : public chime::AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    const char* Name() const override { return "SDL_mixer"; }

    bool Open(const chime::AudioFormat& format, std::string& error) override {
        // A second Open keeps the first format.
        if (m_open) return true;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                error = SDL_GetError();
                return false;
            }
            // Only a subsystem started here is shut down later by QuitSubsystem.
            m_ownsSubsystem = true;
        }
        SingleThreadedSoundFontLoading();
        // Ogg Vorbis is needed; the MIDI decoders are optional (a missing one only silences music).
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MID);
        if (Mix_OpenAudio(format.frequency, AUDIO_S16SYS, format.channels, format.bufferSamples) != 0) {
            error = Mix_GetError();
            // A failed open undoes Mix_Init and the subsystem, so a later Open can start over.
            Mix_Quit();
            QuitSubsystem();
            return false;
        }
        Mix_AllocateChannels(format.mixChannels);
        // m_channels bounds every channel check below.
        m_channels = format.mixChannels;
        m_open = true;
        return true;
    }

    void Close() override {
        if (!m_open) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // All channels are halted first, so no chunk is playing when it is freed.
        for (auto& entry : m_sounds) FreeEntry(entry.second);
        m_sounds.clear();
        for (auto& entry : m_songs) Mix_FreeMusic(entry.second.music);
        m_songs.clear();
        Mix_CloseAudio();
        Mix_Quit();
        QuitSubsystem();
        m_open = false;
        m_channels = 0;
    }

    bool IsOpen() const override { return m_open; }

    chime::SoundHandle DecodeSound(const std::uint8_t* data, std::size_t size, const char*,
                                   std::string& error) override {
        if (!m_open) {
            error = "audio is not open";
            return 0;
        }
        // The size limit keeps the cast to int for SDL_RWFromConstMem from overflowing.
        if (!data || size == 0 || size > 0x7fffffffu) {
            error = "empty file";
            return 0;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw) {
            error = SDL_GetError();
            return 0;
        }
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) {
            error = Mix_GetError();
            return 0;
        }
        return Keep(Sound{chunk, nullptr});
    }

    chime::SoundHandle JoinSounds(const std::vector<chime::SoundHandle>& parts, const char*) override {
        if (!m_open) return 0;
        std::size_t total = 0;
        for (chime::SoundHandle part : parts) {
            auto it = m_sounds.find(part);
            // Unknown handles are skipped in both passes, so the sum and the copy agree; parts of
            // 4000 and 6000 bytes make one 10000-byte chunk.
            if (it != m_sounds.end()) total += it->second.chunk->alen;
        }
        // The upper limit matches the Uint32 length that Mix_QuickLoad_RAW takes.
        if (total == 0 || total > 0xffffffffu) return 0;
        // The joined samples are ours; the chunk only borrows them (freed after the chunk).
        auto* samples = static_cast<Uint8*>(SDL_malloc(total));
        if (!samples) return 0;
        std::size_t at = 0;
        for (chime::SoundHandle part : parts) {
            auto it = m_sounds.find(part);
            if (it == m_sounds.end()) continue;
            // Chunks loaded by Mix_LoadWAV_RW are already in the device's format, so their raw
            // bytes can be joined end to end.
            std::memcpy(samples + at, it->second.chunk->abuf, it->second.chunk->alen);
            at += it->second.chunk->alen;
        }
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, static_cast<Uint32>(total));
        if (!chunk) {
            SDL_free(samples);
            return 0;
        }
        return Keep(Sound{chunk, samples});
    }

    void FreeSound(chime::SoundHandle sound) override {
        auto it = m_sounds.find(sound);
        if (it == m_sounds.end()) return;
        FreeEntry(it->second);
        m_sounds.erase(it);
    }

    bool Start(const chime::PlayRequest& request) override {
        if (!m_open || request.channel < 0 || request.channel >= m_channels) return false;
        auto it = m_sounds.find(request.sound);
        if (it == m_sounds.end()) return false;
        // Halting resets the channel's effects, so the panning is set on the idle channel and the
        // chunk then starts on it with that panning from its first sample.
        Mix_HaltChannel(request.channel);
        Mix_Volume(request.channel, MIX_MAX_VOLUME);
        Mix_SetPanning(request.channel, ToByte(request.left), ToByte(request.right));
        // Succeeds only when the mixer played on the requested channel; with loop set, -1 repeats
        // the chunk without end.
        return Mix_PlayChannel(request.channel, it->second.chunk, request.loop ? -1 : 0) == request.channel;
    }

    void Halt(int channel) override {
        if (m_open && channel >= 0 && channel < m_channels) Mix_HaltChannel(channel);
    }

    void HaltAll() override {
        if (m_open) Mix_HaltChannel(-1);
    }

    bool IsSounding(int channel) override {
        return m_open && channel >= 0 && channel < m_channels && Mix_Playing(channel) != 0;
    }

    bool SetSoundFont(const char* path) override { return Mix_SetSoundFonts(path) != 0; }

    chime::SongHandle LoadSong(std::vector<std::uint8_t> bytes, const char*, std::string& error) override {
        if (!m_open) {
            error = "audio is not open";
            return 0;
        }
        if (bytes.empty() || bytes.size() > 0x7fffffffu) {
            error = "empty file";
            return 0;
        }
        Song song;
        song.bytes = std::move(bytes);
        // rw reads straight from song.bytes, so those bytes must live as long as the music.
        SDL_RWops* rw = SDL_RWFromConstMem(song.bytes.data(), static_cast<int>(song.bytes.size()));
        if (!rw) {
            error = SDL_GetError();
            return 0;
        }
        song.music = Mix_LoadMUS_RW(rw, 1);
        if (!song.music) {
            error = Mix_GetError();
            return 0;
        }
        chime::SongHandle handle = NextHandle();
        // The vector's buffer does not move when the song is moved into the map.
        m_songs.emplace(handle, std::move(song));
        return handle;
    }

    void FreeSong(chime::SongHandle song) override {
        auto it = m_songs.find(song);
        if (it == m_songs.end()) return;
        Mix_FreeMusic(it->second.music);
        m_songs.erase(it);
    }

    bool PlaySong(chime::SongHandle song, bool loop) override {
        auto it = m_songs.find(song);
        if (!m_open || it == m_songs.end()) return false;
        // Mix_PlayMusic counts plays, so 1 plays the song once and -1 repeats it.
        return Mix_PlayMusic(it->second.music, loop ? -1 : 1) == 0;
    }

    void HaltSong() override {
        if (m_open) Mix_HaltMusic();
    }

    bool IsSongPlaying() override { return m_open && Mix_PlayingMusic() != 0; }

    void SetSongVolume(int percent) override {
        if (!m_open) return;
        if (percent < 0) percent = 0;
        if (percent > 100) percent = 100;
        // At 50 percent: 50 * 128 / 100 = 64, where MIX_MAX_VOLUME is 128.
        Mix_VolumeMusic(percent * MIX_MAX_VOLUME / 100);
    }

private:
    struct Sound {
        Mix_Chunk* chunk;
        Uint8* ownSamples;
    };
    struct Song {
        std::vector<std::uint8_t> bytes;
        Mix_Music* music = nullptr;
    };

    std::uint32_t NextHandle() {
        // When the counter wraps, 0 is skipped because it is the failure value.
        if (m_next == 0) m_next = 1;
        return m_next++;
    }

    chime::SoundHandle Keep(Sound sound) {
        chime::SoundHandle handle = NextHandle();
        m_sounds.emplace(handle, sound);
        return handle;
    }

    static void FreeEntry(Sound& sound) {
        Mix_FreeChunk(sound.chunk);
        // ownSamples is null for decoded sounds, and SDL_free accepts null; the chunk is freed
        // first because it borrows those samples.
        SDL_free(sound.ownSamples);
    }

    void QuitSubsystem() {
        if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
    }

    bool m_open = false;
    bool m_ownsSubsystem = false;
    int m_channels = 0;
    std::uint32_t m_next = 1;
    std::unordered_map<chime::SoundHandle, Sound> m_sounds;
    std::unordered_map<chime::SongHandle, Song> m_songs;
};

} // namespace

std::unique_ptr<chime::AudioDevice> CreateSdlAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

} // namespace sdl
