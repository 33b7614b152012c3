/*
 * Decides whether a sound's bytes may go to the mixer and puts them in the form it is given.
 * CheckSoundForm tells the form by its first bytes (RIFF WAVE, then Ogg, then MIDI for songs only)
 * and checks rates and channel counts against the use's limits. MakeMixerForm runs that check,
 * then rebuilds a RIFF WAVE file; effects and songs differ in the lowest rate, in MIDI and in
 * whether a chunk's pad byte is skipped.
 */
#include "chime/sound_form.h"

#include "chime/riff_midi.h"
#include "chime/riff_wave.h"

#include <cstring>
#include <utility>

namespace chime {
namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* tag, std::size_t length) {
    return data && size >= length && std::memcmp(data, tag, length) == 0;
}

// The first page of an Ogg stream carries the codec's identification packet; for Vorbis it is
// 0x01 "vorbis", version, channels, then the sample rate. 0 when the stream is not Ogg Vorbis.
std::uint32_t OggVorbisRate(const std::uint8_t* data, std::size_t size) {
    // An Ogg page header is 27 bytes and byte 26 counts the segment table entries after it, so the
    // first packet starts at 27 plus that count; one segment puts it at 28.
    if (!StartsWith(data, size, "OggS", 4) || size < 27) return 0;
    const std::size_t packet = 27 + static_cast<std::size_t>(data[26]);
    // The 16 bytes cover the 7-byte tag, a 4-byte version, the channel byte and the 4-byte
    // little-endian rate at offset 12.
    if (size < packet + 16 || std::memcmp(data + packet, "\x01vorbis", 7) != 0) return 0;
    const std::uint8_t* rate = data + packet + 12;
    return static_cast<std::uint32_t>(rate[0]) | static_cast<std::uint32_t>(rate[1]) << 8 |
           static_cast<std::uint32_t>(rate[2]) << 16 | static_cast<std::uint32_t>(rate[3]) << 24;
}

// false, with the reason for a sample rate out of range.
bool RateRefused(std::uint32_t rate, std::string& error) {
    // Called only with a rate already out of range; for a song the lowest rate is 0, so a refused
    // song rate exceeds kHighestRate and gets the "above" message.
    error = rate < kLowestEffectRate ? "its sample rate is below " + std::to_string(kLowestEffectRate) + " Hz"
                                     : "its sample rate is above " + std::to_string(kHighestRate) + " Hz";
    return false;
}

} // namespace

bool CheckSoundForm(const std::uint8_t* data, std::size_t size, SoundUse use, std::string& error) {
    const bool effect = use == SoundUse::Effect;
    const std::uint32_t lowest = effect ? kLowestEffectRate : 0;
    if (IsRiffWave(data, size)) {
        const PadByte padding = effect ? PadByte::Skipped : PadByte::NotSkipped;
        if (!RiffWaveChunksFit(data, size, padding, error)) return false;
        WaveFormat outside;
        if (RiffWaveFormatsWithin(data, size, padding, lowest, kHighestRate, outside)) return true;
        // outside holds the format that was refused; a channel count within 1 to 255 means its
        // rate is what failed.
        if (outside.channels >= 1 && outside.channels <= 255) return RateRefused(outside.rate, error);
        error = "it has " + std::to_string(outside.channels) + " channels; the mixer plays 1 to 255";
        return false;
    }
    if (StartsWith(data, size, "OggS", 4)) {
        const std::uint32_t rate = OggVorbisRate(data, size);
        if (rate == 0) {
            error = "an Ogg stream that is not Vorbis";
            return false;
        }
        return (rate >= lowest && rate <= kHighestRate) || RateRefused(rate, error);
    }
    if (!effect && IsStandardMidi(data, size)) return CheckStandardMidi(data, size, error);
    error = effect ? "neither RIFF WAVE nor Ogg Vorbis" : "neither MIDI, RIFF WAVE nor Ogg Vorbis";
    return false;
}

bool MakeMixerForm(std::vector<std::uint8_t>& bytes, SoundUse use, std::string& error) {
    if (!CheckSoundForm(bytes.data(), bytes.size(), use, error)) return false;
    if (!IsRiffWave(bytes.data(), bytes.size())) return true;
    const PadByte padding = use == SoundUse::Effect ? PadByte::Skipped : PadByte::NotSkipped;
    std::vector<std::uint8_t> rebuilt;
    // Built into a separate vector so that bytes stay as they were when rebuilding fails.
    if (!RebuildRiffWave(bytes.data(), bytes.size(), padding, rebuilt, error)) return false;
    bytes = std::move(rebuilt);
    return true;
}

} // namespace chime
