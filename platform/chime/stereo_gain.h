#pragma once
// Sound levels as the game states them: volume in hundredths of a decibel (0 loudest, -10000 silent),
// pan from -10000 (left only) to 10000 (right only); each side lowered in decibels as a sound
// buffer would.

namespace chime {

constexpr int kSilentVolume = -10000;
constexpr int kFullPan = 10000;

struct StereoGain {
    float left;
    float right;
};

// At or below -10000 nothing is played at all.
bool IsSilentVolume(int volume);
// 10^(volume / 2000), volume clamped to -10000..0.
float VolumeGain(int volume);
// pan < 0 lowers the right side by |pan| hundredths of a decibel, pan > 0 the left side; a side at
// the full pan is silent.
StereoGain PanGains(int volume, int pan);

} // namespace chime
