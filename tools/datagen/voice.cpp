/*
 * Speaks a word by turning its phonemes into per-sample tracks of three formant frequencies, buzz
 * level, hiss level and hiss centre, then smoothing the tracks so neighbouring phonemes blend. A
 * pitched glottal source is copied three times, and each copy is band-passed around one formant
 * track; band-passed white noise follows the hiss centre. Both are mixed by their level tracks,
 * shaped by the kind's ring modulation or gurgle, normalised and faded at both ends.
 */
#include "voice.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Phone {
    double ms;                               // length
    double f1, f2, f3;                       // formant targets (0 = keep the previous)
    double f1b = 0, f2b = 0, f3b = 0;        // second targets of a glide
    double voice = 0;                        // buzz level
    double noise = 0;                        // hiss level
    double noiseCentre = 3000, noiseQ = 1.0; // hiss band (the width is shared by all phonemes)
    bool closure = false;                    // silence before a burst
};

// Entries give, in field order, length in ms, three formant targets, three glide end targets,
// buzz, hiss, hiss centre, hiss Q and closure; fields left out keep their defaults. Entries with
// zero formants (fricatives, stops and the silent "_") hold whatever formants the previous phoneme
// left.
const std::map<std::string, Phone>& Phones() {
    static const std::map<std::string, Phone> table = {
        {"AA", {140, 730, 1090, 2440, 0, 0, 0, 1.0}},
        {"AE", {150, 660, 1720, 2410, 0, 0, 0, 1.0}},
        {"AH", {120, 620, 1200, 2400, 0, 0, 0, 1.0}},
        {"AO", {150, 570, 840, 2410, 0, 0, 0, 1.0}},
        {"EH", {130, 530, 1840, 2480, 0, 0, 0, 1.0}},
        {"IH", {110, 390, 1990, 2550, 0, 0, 0, 1.0}},
        {"IY", {150, 270, 2290, 3010, 0, 0, 0, 1.0}},
        {"UW", {160, 300, 870, 2240, 0, 0, 0, 1.0}},
        {"EY", {200, 530, 1840, 2480, 300, 2200, 2900, 1.0}},
        {"AY", {230, 730, 1090, 2440, 300, 2200, 2900, 1.0}},
        {"L", {60, 360, 1300, 2700, 0, 0, 0, 0.6}},
        {"R", {70, 420, 1300, 1600, 0, 0, 0, 0.6}},
        {"W", {60, 300, 700, 2200, 0, 0, 0, 0.6}},
        {"Y", {60, 280, 2200, 2900, 0, 0, 0, 0.6}},
        {"M", {70, 280, 1000, 2400, 0, 0, 0, 0.45}},
        {"N", {70, 280, 1700, 2600, 0, 0, 0, 0.45}},
        {"NG", {70, 280, 2300, 2700, 0, 0, 0, 0.45}},
        {"S", {110, 0, 0, 0, 0, 0, 0, 0.0, 0.45, 6000, 2.0}},
        {"SH", {120, 0, 0, 0, 0, 0, 0, 0.0, 0.5, 2800, 1.5}},
        {"F", {90, 0, 0, 0, 0, 0, 0, 0.0, 0.22, 4500, 0.7}},
        {"TH", {80, 0, 0, 0, 0, 0, 0, 0.0, 0.2, 5500, 0.8}},
        {"HH", {60, 0, 0, 0, 0, 0, 0, 0.0, 0.3, 1500, 0.7}},
        {"Z", {90, 280, 1500, 2500, 0, 0, 0, 0.3, 0.3, 5500, 2.0}},
        {"V", {70, 300, 1200, 2400, 0, 0, 0, 0.35, 0.15, 4000, 1.0}},
        {"P", {65, 0, 0, 0, 0, 0, 0, 0.0, 0.6, 1500, 0.8, true}},
        {"T", {60, 0, 0, 0, 0, 0, 0, 0.0, 0.6, 4000, 1.2, true}},
        {"K", {70, 0, 0, 0, 0, 0, 0, 0.0, 0.6, 2500, 1.2, true}},
        {"D", {45, 0, 0, 0, 0, 0, 0, 0.1, 0.4, 3500, 1.2, true}},
        {"_", {60, 0, 0, 0, 0, 0, 0, 0.0, 0.0}},
    };
    return table;
}

struct Word {
    std::vector<std::string> phones;
    double pitchStart, pitchEnd; // multiples of the kind's pitch
};

// Every phoneme name used here has an entry in Phones(); the at() lookups in SpeakWord would throw
// otherwise.
const std::map<std::string, Word>& Words() {
    static const std::map<std::string, Word> table = {
        {"pad", {{"P", "AE", "D"}, 1.1, 0.95}},
        {"1", {{"W", "AH", "N"}, 1.15, 0.9}},
        {"2", {{"T", "UW"}, 1.2, 0.9}},
        {"3", {{"TH", "R", "IY"}, 1.2, 0.9}},
        {"4", {{"F", "AO", "R"}, 1.15, 0.85}},
        {"5", {{"F", "AY", "V"}, 1.2, 0.9}},
        {"6", {{"S", "IH", "K", "S"}, 1.15, 1.0}},
        {"7", {{"S", "EH", "V", "AH", "N"}, 1.2, 0.85}},
        {"8", {{"EY", "T"}, 1.2, 0.9}},
        {"9", {{"N", "AY", "N"}, 1.15, 0.85}},
        {"please", {{"P", "L", "IY", "Z"}, 1.1, 0.8}},
        {"up", {{"AH", "P"}, 1.0, 1.3}},
        {"thanks", {{"TH", "AE", "NG", "K", "S"}, 1.3, 0.9}},
        {"YouSuck", {{"Y", "UW", "_", "S", "AH", "K"}, 0.95, 0.75}},
        {"Chute", {{"SH", "UW", "T"}, 1.4, 1.1}},
        {"Die", {{"D", "AY", "AY"}, 1.3, 0.6}},
        {"HeyTaxi1", {{"HH", "EY", "_", "T", "AE", "K", "S", "IY"}, 1.35, 1.15}},
    };
    return table;
}

} // namespace

// Values follow VoiceKind's field order. Only Robot uses the ring and the square source, and only
// Slug the gurgle.
const std::vector<VoiceKind>& VoiceKinds() {
    static const std::vector<VoiceKind> kinds = {
        {"Man", 110, 1.0, 1.0, 5.0, 0.01, 0, 0, 0.05, false},
        {"Woman", 210, 1.17, 1.05, 5.5, 0.015, 0, 0, 0.08, false},
        {"OldMan", 95, 0.95, 0.8, 6.0, 0.06, 0, 0, 0.15, false},
        {"Robot", 140, 1.0, 1.0, 0, 0, 90, 0, 0.0, true},
        {"Slug", 70, 0.8, 0.75, 3.0, 0.03, 0, 0.7, 0.2, false},
        {"Alien", 320, 1.3, 1.25, 7.0, 0.03, 0, 0, 0.05, false},
        {"Alien2", 260, 1.2, 1.1, 9.0, 0.12, 0, 0, 0.05, false},
    };
    return kinds;
}

const std::vector<std::string>& VoiceWords() {
    static const std::vector<std::string> words = {"pad",    "1",       "2",     "3",   "4",       "5",
                                                   "6",      "7",       "8",     "9",   "please",  "up",
                                                   "thanks", "YouSuck", "Chute", "Die", "HeyTaxi1"};
    return words;
}

Wave SpeakWord(const std::string& word, const VoiceKind& kind) {
    const auto wit = Words().find(word);
    if (wit == Words().end()) return Silence(0.1);
    // The seed string joins folder and word, so each kind and word pair gets its own seed.
    Rng rng(kind.folder + "/" + word);

    // Every word stays under a second: slow kinds speak long words a little faster.
    double rawMs = 0;
    for (const std::string& name : wit->second.phones) rawMs += Phones().at(name).ms;
    // Dividing the raw length by 950 ms caps a word near 950 ms. Example: "HeyTaxi1" sums to 860
    // ms, so Slug's speed 0.75 is raised to 860/950 ≈ 0.905 and the word lasts about 950 ms; "7"
    // sums to 500 ms and keeps 0.75.
    const double speed = std::max(kind.speed, rawMs / 950.0);

    // Per-sample targets.
    std::vector<double> f1, f2, f3, vAmp, nAmp, nCentre;
    size_t samples = 0;
    for (const std::string& name : wit->second.phones)
        samples += static_cast<size_t>(std::max(0, SampleCount(Phones().at(name).ms / 1000.0 / speed)));
    for (std::vector<double>* v : {&f1, &f2, &f3, &vAmp, &nAmp, &nCentre}) v->reserve(samples);
    double p1 = 500, p2 = 1500, p3 = 2500;
    for (const std::string& name : wit->second.phones) {
        const Phone& ph = Phones().at(name);
        const int n = SampleCount(ph.ms / 1000.0 / speed);
        const bool hasFormants = ph.f1 > 0;
        const double t1 = hasFormants ? ph.f1 : p1, t2 = hasFormants ? ph.f2 : p2,
                     t3 = hasFormants ? ph.f3 : p3;
        const bool glide = ph.f1b > 0;
        for (int i = 0; i < n; ++i) {
            const double u = static_cast<double>(i) / n;
            double a1 = t1, a2 = t2, a3 = t3;
            // A glide holds its first targets for the first 35% of the phoneme, then moves
            // linearly, reaching the second targets at 85%. Example: EY at u = 0.6 has g = 0.5, so
            // f1 = 530 + (300 − 530)·0.5 = 415 Hz.
            if (glide && u > 0.35) {
                const double g = std::min(1.0, (u - 0.35) / 0.5);
                a1 = t1 + (ph.f1b - t1) * g;
                a2 = t2 + (ph.f2b - t2) * g;
                a3 = t3 + (ph.f3b - t3) * g;
            }
            f1.push_back(a1 * kind.formantScale);
            f2.push_back(a2 * kind.formantScale);
            f3.push_back(a3 * kind.formantScale);
            // Stops keep 30% of their buzz and no hiss for the first 70%, then release the hiss as
            // a burst in the last 30%.
            const bool inClosure = ph.closure && u < 0.7;
            vAmp.push_back(inClosure ? ph.voice * 0.3 : ph.voice);
            nAmp.push_back(inClosure ? 0.0 : ph.noise);
            nCentre.push_back(ph.noiseCentre);
        }
        // Only phonemes with formants update the held targets; after a glide the held values are
        // its end targets.
        if (hasFormants) {
            p1 = glide ? ph.f1b : ph.f1;
            p2 = glide ? ph.f2b : ph.f2;
            p3 = glide ? ph.f3b : ph.f3;
        }
    }
    const size_t len = f1.size();
    // Smooth the targets so that phonemes flow into each other.
    auto smooth = [](std::vector<double>& v, double ms) {
        // One-pole smoothing with a time constant of ms milliseconds: for 20 ms, a = 1 −
        // e^(−1000/441000) ≈ 0.00227 per sample. Starting from the first value avoids a sweep up
        // from zero.
        const double a = 1 - std::exp(-1000.0 / (ms * kSampleRate));
        double y = v.empty() ? 0 : v[0];
        for (double& x : v) {
            y += a * (x - y);
            x = y;
        }
    };
    smooth(f1, 20);
    smooth(f2, 20);
    smooth(f3, 20);
    smooth(vAmp, 8);
    smooth(nAmp, 4);

    // Glottal source.
    const double total = static_cast<double>(len) / kSampleRate;
    const Word& w = wit->second;
    Wave src(len);
    double phase = 0;
    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // u runs from 0 to 1 across the word for the pitch contour; the guard covers an empty
        // word.
        const double u = total > 0 ? t / total : 0;
        double pitch = kind.pitch * (w.pitchStart + (w.pitchEnd - w.pitchStart) * u);
        pitch *= 1 + kind.vibratoDepth * std::sin(2 * kPi * kind.vibratoRate * t);
        // Phase lies in [0, 1). The square source is 0.8 for the first 30% of a period and −0.35
        // after; the other shape starts each period at 1.6 and crosses zero at mid-period.
        double s =
            kind.squareBuzz ? (phase < 0.3 ? 0.8 : -0.35) : (1 - 2 * phase) * std::pow(1 - phase, 2) * 1.6;
        s += kind.breath * rng.Signed();
        src[i] = static_cast<float>(s);
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
    }
    auto at = [](const std::vector<double>& v) {
        // Reads a track at time t, clamped to its last sample; the returned curves hold references
        // to the local tracks, which outlive the BandPass calls.
        return [&v](double t) { return v[std::min(v.size() - 1, static_cast<size_t>(t * kSampleRate))]; };
    };
    Wave b1 = src, b2 = src, b3 = src;
    BandPass(b1, at(f1), 5);
    BandPass(b2, at(f2), 8);
    BandPass(b3, at(f3), 10);
    Wave hiss = WhiteNoise(total, rng);
    // WhiteNoise rounds total to its own sample count; resizing makes it exactly len.
    hiss.resize(len, 0.0f);
    BandPass(hiss, at(nCentre), 1.2);
    Wave out(len);
    for (size_t i = 0; i < len; ++i) {
        const double voiced = b1[i] * 1.0 + b2[i] * 0.7 + b3[i] * 0.3;
        out[i] = static_cast<float>(voiced * vAmp[i] * 3.0 + hiss[i] * nAmp[i] * 2.0);
    }
    if (kind.ringFreq > 0) RingMod(out, kind.ringFreq, 0.6);
    if (kind.gurgle > 0) {
        for (size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The factor swings between 1 and 1 − gurgle at 11 Hz, its phase wobbled at 3 Hz;
            // Slug's 0.7 gives 0.3 to 1.
            out[i] = static_cast<float>(
                out[i] *
                (1 - kind.gurgle * 0.5 * (1 + std::sin(2 * kPi * 11 * t + std::sin(2 * kPi * 3 * t)))));
        }
        LowPass(out, Const(1800));
    }
    // Normalize sets the level, so the mixing weights above only fix proportions.
    Normalize(out, 0.85);
    FadeIn(out, 0.004);
    FadeOut(out, 0.01);
    return out;
}

} // namespace datagen
