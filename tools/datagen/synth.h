// Sound synthesis: mono float samples at 22,050 Hz in [-1, 1].
#pragma once

#include "rng.h"

#include <functional>
#include <vector>

namespace datagen {

constexpr int kSampleRate = 22050;
using Wave = std::vector<float>;
using Curve = std::function<double(double t)>; // a value over time t in seconds

enum class Shape { Sine, Square, Saw, Triangle };

int SampleCount(double seconds);
Curve Const(double v);
// Straight from a to b over the duration, then b.
Curve Ramp(double a, double b, double duration);
// Exponential glide from a to b over the duration, then b.
Curve Glide(double a, double b, double duration);

Wave Silence(double seconds);
Wave Osc(double seconds, const Curve& freq, Shape shape, double phase = 0);
Wave WhiteNoise(double seconds, Rng& rng);
Wave BrownNoise(double seconds, Rng& rng);

// Envelopes and level.
void Adsr(Wave& w, double attack, double decay, double sustain, double release);
void ExpDecay(Wave& w, double tau, double delay = 0);
void FadeIn(Wave& w, double seconds);
void FadeOut(Wave& w, double seconds);
void Gain(Wave& w, double g);
void Normalize(Wave& w, double peak);
void Tremolo(Wave& w, double rate, double depth);
// Multiplies by a sine (ring modulation).
void RingMod(Wave& w, double freq, double depth = 1.0);

// Filters (time-varying cut-off or centre in Hz).
void LowPass(Wave& w, const Curve& cutoff);
void HighPass(Wave& w, double cutoff);
void BandPass(Wave& w, const Curve& centre, double q);

// Adds src into dst at the offset, growing dst as needed.
void MixInto(Wave& dst, const Wave& src, double gain = 1.0, double offsetSeconds = 0);
Wave Concat(const std::vector<Wave>& parts);
// Makes a wave loop without a click: its last `seconds` are cross-faded into its
// start and cut off; the result ends where its start continues.
void LoopCrossfade(Wave& w, double seconds);
// Soft clipping, keeps peaks below 1.
void SoftClip(Wave& w);

} // namespace datagen
