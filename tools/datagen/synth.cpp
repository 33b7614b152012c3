/*
 * Sound building blocks working on float sample vectors at kSampleRate. Generators (Silence, Osc,
 * the noises) make SampleCount(seconds) samples, in-place stages shape them (envelopes, fades,
 * gain, modulation, filters, clipping), and MixInto, Concat and LoopCrossfade join them. Curves
 * are functions of time in seconds, evaluated once per sample, so a pitch, cutoff or centre can
 * move during a sound. Randomness comes only from the Rng passed in, so equal seeds give equal
 * samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

int SampleCount(double seconds) {
    // Rounds to the nearest sample and clamps negative durations to zero.
    return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate)));
}

Curve Const(double v) {
    return [v](double) { return v; };
}

Curve Ramp(double a, double b, double duration) {
    // Linear from a to b over duration, then holds b; a duration of 0 gives b from the start.
    return [=](double t) { return t >= duration ? b : a + (b - a) * t / duration; };
}

Curve Glide(double a, double b, double duration) {
    // Exponential glide: at half the duration, 100 to 400 gives 200. a must be nonzero because b /
    // a divides by it.
    return [=](double t) { return t >= duration ? b : a * std::pow(b / a, t / duration); };
}

Wave Silence(double seconds) {
    return Wave(static_cast<size_t>(SampleCount(seconds)), 0.0f);
}

// phase counts cycles from 0 to 1, not radians; each sample is taken before the phase advances, so
// the first sample uses the phase passed in.
Wave Osc(double seconds, const Curve& freq, Shape shape, double phase) {
    Wave w(static_cast<size_t>(SampleCount(seconds)));
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double v = 0;
        switch (shape) {
        case Shape::Sine:
            v = std::sin(2 * kPi * phase);
            break;
        case Shape::Square:
            v = phase < 0.5 ? 0.7 : -0.7;
            break;
        case Shape::Saw:
            v = 0.8 * (2 * phase - 1);
            break;
        case Shape::Triangle:
            // Triangle runs from -1 at phase 0 up to 1 at phase 0.5 and back down to -1.
            v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
            break;
        }
        w[i] = static_cast<float>(v);
        // Frequency is read at each sample time, so a changing Curve sweeps pitch without phase
        // jumps; floor wraps the phase back into [0, 1), negative steps included.
        phase += freq(t) / kSampleRate;
        phase -= std::floor(phase);
    }
    return w;
}

Wave WhiteNoise(double seconds, Rng& rng) {
    Wave w(static_cast<size_t>(SampleCount(seconds)));
    for (float& s : w) s = static_cast<float>(rng.Signed());
    return w;
}

Wave BrownNoise(double seconds, Rng& rng) {
    Wave w(static_cast<size_t>(SampleCount(seconds)));
    double v = 0;
    for (float& s : w) {
        // Leaky random walk: small random steps, each pulled 0.5% towards zero so the level does
        // not drift away; the factor 6 raises the quiet result.
        v = (v + 0.02 * rng.Signed()) * 0.995;
        s = static_cast<float>(v * 6);
    }
    return w;
}

void Adsr(Wave& w, double attack, double decay, double sustain, double release) {
    const double len = static_cast<double>(w.size()) / kSampleRate;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double e;
        if (t < attack)
            e = t / attack;
        else if (t < attack + decay)
            e = 1 - (1 - sustain) * (t - attack) / decay;
        else
            e = sustain;
        // The release covers the last release seconds and multiplies whichever stage is active
        // there, so a short sound can begin releasing during its attack.
        if (t > len - release) e *= std::max(0.0, (len - t) / release);
        w[i] = static_cast<float>(w[i] * e);
    }
}

void ExpDecay(Wave& w, double tau, double delay) {
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate - delay;
        // Samples before delay are left as they are; after it, the level halves every tau * ln 2
        // seconds.
        if (t > 0) w[i] = static_cast<float>(w[i] * std::exp(-t / tau));
    }
}

void FadeIn(Wave& w, double seconds) {
    const size_t n = std::min(w.size(), static_cast<size_t>(SampleCount(seconds)));
    // Linear rise from 0; the last faded sample gets (n - 1) / n, just under 1.
    for (size_t i = 0; i < n; ++i) w[i] = static_cast<float>(w[i] * (static_cast<double>(i) / n));
}

void FadeOut(Wave& w, double seconds) {
    const size_t n = std::min(w.size(), static_cast<size_t>(SampleCount(seconds)));
    for (size_t i = 0; i < n; ++i) {
        // k counts back from the end, so the final sample becomes 0.
        const size_t k = w.size() - 1 - i;
        w[k] = static_cast<float>(w[k] * (static_cast<double>(i) / n));
    }
}

void Gain(Wave& w, double g) {
    for (float& s : w) s = static_cast<float>(s * g);
}

void Normalize(Wave& w, double peak) {
    float m = 0;
    for (float s : w) m = std::max(m, std::fabs(s));
    // Silent waves (peak at most 1e-9) are left alone rather than divided by nearly zero.
    if (m > 1e-9f) Gain(w, peak / m);
}

void Tremolo(Wave& w, double rate, double depth) {
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The gain swings between 1 and 1 - depth at rate Hz, starting at 1.
        w[i] = static_cast<float>(w[i] * (1 - depth * 0.5 * (1 - std::cos(2 * kPi * rate * t))));
    }
}

void RingMod(Wave& w, double freq, double depth) {
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Depth 0 leaves the wave unchanged; depth 1 is plain ring modulation by the sine.
        w[i] = static_cast<float>(w[i] * (1 - depth + depth * std::sin(2 * kPi * freq * t)));
    }
}

void LowPass(Wave& w, const Curve& cutoff) {
    double y = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double fc = std::clamp(cutoff(t), 10.0, kSampleRate * 0.45);
        // One-pole low-pass: a is the per-sample smoothing step for fc, recomputed each sample as
        // the curve moves; fc is clamped between 10 Hz and 45% of the sample rate.
        const double a = 1 - std::exp(-2 * kPi * fc / kSampleRate);
        y += a * (w[i] - y);
        w[i] = static_cast<float>(y);
    }
}

void HighPass(Wave& w, double cutoff) {
    // High-pass as the wave minus its own low-passed copy.
    Wave low = w;
    LowPass(low, Const(cutoff));
    for (size_t i = 0; i < w.size(); ++i) w[i] -= low[i];
}

void BandPass(Wave& w, const Curve& centre, double q) {
    // Biquad band-pass (constant peak gain), coefficients follow the centre.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = std::clamp(centre(t), 20.0, kSampleRate * 0.45);
        const double w0 = 2 * kPi * f / kSampleRate;
        const double alpha = std::sin(w0) / (2 * q);
        const double a0 = 1 + alpha;
        const double b0 = alpha / a0, b2 = -alpha / a0;
        const double a1 = -2 * std::cos(w0) / a0, a2 = (1 - alpha) / a0;
        const double x0 = w[i];
        // This band-pass has b1 equal to 0, so x1 never enters the output; it is kept only to
        // shift into x2.
        const double y0 = b0 * x0 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x0;
        y2 = y1;
        y1 = y0;
        w[i] = static_cast<float>(y0);
    }
}

void MixInto(Wave& dst, const Wave& src, double gain, double offsetSeconds) {
    const size_t off = static_cast<size_t>(SampleCount(offsetSeconds));
    // dst grows with zeros when src runs past its end, and it never shrinks.
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += static_cast<float>(src[i] * gain);
}

Wave Concat(const std::vector<Wave>& parts) {
    Wave out;
    for (const Wave& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

void LoopCrossfade(Wave& w, double seconds) {
    const size_t n = static_cast<size_t>(SampleCount(seconds));
    // The wave must be longer than two fade lengths; otherwise it is left as it is.
    if (n == 0 || w.size() <= 2 * n) return;
    const size_t keep = w.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const double a = static_cast<double>(i) / n;
        // The last n samples are blended into the first n and then cut off, so the end flows into
        // the start when the wave repeats: at i = 0 the sample is all tail, and at i = n - 1 it is
        // almost all head.
        w[i] = static_cast<float>(w[i] * a + w[keep + i] * (1 - a));
    }
    w.resize(keep);
}

void SoftClip(Wave& w) {
    // Dividing by tanh(1.2) maps an input of 1 to exactly 1, while larger inputs level off below
    // about 1.2.
    for (float& s : w) s = static_cast<float>(std::tanh(s * 1.2) / std::tanh(1.2));
}

} // namespace datagen
