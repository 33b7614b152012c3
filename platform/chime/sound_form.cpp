#include "chime/sound_form.h"

#include "chime/riff_midi.h"
#include "chime/riff_wave.h"

#include <cstring>

namespace chime {
namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* tag, std::size_t length) {
    return data && size >= length && std::memcmp(data, tag, length) == 0;
}

// The first page of an Ogg stream carries the codec's identification packet; for Vorbis it is
// 0x01 "vorbis", version, channels, then the sample rate. 0 when the stream is not Ogg Vorbis.
std::uint32_t OggVorbisRate(const std::uint8_t* data, std::size_t size) {
    if (!StartsWith(data, size, "OggS", 4) || size < 27) return 0;
    const std::size_t packet = 27 + static_cast<std::size_t>(data[26]);
    if (size < packet + 16 || std::memcmp(data + packet, "\x01vorbis", 7) != 0) return 0;
    const std::uint8_t* rate = data + packet + 12;
    return static_cast<std::uint32_t>(rate[0]) | static_cast<std::uint32_t>(rate[1]) << 8 |
           static_cast<std::uint32_t>(rate[2]) << 16 | static_cast<std::uint32_t>(rate[3]) << 24;
}

} // namespace

bool CheckSoundForm(const std::uint8_t* data, std::size_t size, SoundUse use, std::string& error) {
    const bool effect = use == SoundUse::Effect;
    if (IsRiffWave(data, size)) {
        if (!RiffWaveChunksFit(data, size, effect ? PadByte::Skipped : PadByte::NotSkipped, error))
            return false;
        if (effect && !RiffWaveRatesAtLeast(data, size, kLowestEffectRate)) {
            error = "its sample rate is below 4000 Hz";
            return false;
        }
        return true;
    }
    if (StartsWith(data, size, "OggS", 4)) {
        const std::uint32_t rate = OggVorbisRate(data, size);
        if (rate == 0) {
            error = "an Ogg stream that is not Vorbis";
            return false;
        }
        if (effect && rate < kLowestEffectRate) {
            error = "its sample rate is below 4000 Hz";
            return false;
        }
        return true;
    }
    if (!effect && IsStandardMidi(data, size)) return CheckStandardMidi(data, size, error);
    error = effect ? "neither RIFF WAVE nor Ogg Vorbis" : "neither MIDI, RIFF WAVE nor Ogg Vorbis";
    return false;
}

} // namespace chime
