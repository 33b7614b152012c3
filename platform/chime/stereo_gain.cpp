/*
 * Turns the game's decibel volume and pan into linear left and right multipliers.
 */
#include "chime/stereo_gain.h"

#include <cmath>

namespace chime {
namespace {

int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// Hundredths of a decibel to a linear factor: -2000 gives 10^-1 = 0.1, and 0 gives 1.
float Attenuation(int hundredthsDb) {
    return static_cast<float>(std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0));
}

} // namespace

bool IsSilentVolume(int volume) {
    return volume <= kSilentVolume;
}

float VolumeGain(int volume) {
    if (IsSilentVolume(volume)) return 0.0f;
    return Attenuation(Clamp(volume, kSilentVolume, 0));
}

StereoGain PanGains(int volume, int pan) {
    const float gain = VolumeGain(volume);
    pan = Clamp(pan, -kFullPan, kFullPan);
    StereoGain result{gain, gain};
    // far is the side away from the pan; pan 2000 at volume 0 leaves right at 1.0 and left at 0.1.
    float& far = pan < 0 ? result.right : result.left;
    if (pan == -kFullPan || pan == kFullPan)
        far = 0.0f;
    else if (pan != 0)
        far = gain * Attenuation(-std::abs(pan));
    return result;
}

} // namespace chime
