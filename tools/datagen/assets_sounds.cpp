// Game-wide, hazard and level sounds. Names ending ".ogg" are Ogg Vorbis; ".wav",
// ".kvw" and "Slide In" are RIFF WAVE. Loops are cross-faded so they repeat without
// a click.
#include "asset_list.h"
#include "audio_writers.h"
#include "rng.h"
#include "synth.h"

#include <cmath>

namespace datagen {

namespace {

// Used by the frequency lambdas below, which build a sine as sin(2·pi·rate·t).
constexpr double kPi = 3.14159265358979323846;

// Soft-clips first, so peaks left by mixing are tamed before encoding. Only a case-insensitive
// ".ogg" ending selects Ogg; every other name, including "Slide In" with no extension and ".kvw",
// is written as WAV.
void WriteSound(Output& out, const std::string& name, Wave w) {
    SoftClip(w);
    const std::string path = "Sounds\\" + name;
    // Masking the top bit keeps the seed non-negative after the cast to int. The seed comes from
    // the name, so the same name gives the same seed on every run.
    if (EndsWithNoCase(name, ".ogg"))
        out.WriteFile(path, EncodeOgg(w, static_cast<int>(HashName(name) & 0x7fffffff)));
    else
        out.WriteFile(path, EncodeWav(w));
}

// A bare constant-pitch oscillator scaled by gain, with no envelope; callers shape it themselves.
Wave Tone(double sec, double freq, Shape shape, double gain = 1.0) {
    Wave w = Osc(sec, Const(freq), shape);
    Gain(w, gain);
    return w;
}

// The seed is built from the frequency, so two clicks at the same frequency share the same noise.
// A 2 ms noise burst is mixed over the start of the decaying sine to give the attack.
Wave Click(double sec, double freq) {
    Rng rng("click" + std::to_string(freq));
    Wave w = Osc(sec, Const(freq), Shape::Sine);
    ExpDecay(w, sec / 4);
    Wave n = WhiteNoise(0.002, rng);
    MixInto(w, n, 0.8);
    Normalize(w, 0.8);
    return w;
}

// Noise through a band-pass sweeping from f0 to f1.
Wave Whoosh(double sec, double f0, double f1, const std::string& seed, double q = 2.0) {
    // The same seed gives the same noise every run. The ADSR times are fractions of sec (0.3, 0.2
    // and 0.45), so the envelope scales with length. Callers that pass f0 equal to f1 get a fixed
    // band.
    Rng rng(seed);
    Wave w = WhiteNoise(sec, rng);
    BandPass(w, Glide(f0, f1, sec), q);
    Adsr(w, sec * 0.3, sec * 0.2, 0.7, sec * 0.45);
    Normalize(w, 0.8);
    return w;
}

// The pitch falls from 1.6×freq to freq over the first half; for example, 110 Hz glides from 176
// to 110 Hz. The noise argument is the mix weight of low-passed noise, which decays faster (sec/6)
// than the tone (sec/4).
Wave Thump(double sec, double freq, double noise, const std::string& seed) {
    Rng rng(seed);
    Wave w = Osc(sec, Glide(freq * 1.6, freq, sec * 0.5), Shape::Sine);
    ExpDecay(w, sec / 4);
    Wave n = WhiteNoise(sec, rng);
    LowPass(n, Const(900));
    ExpDecay(n, sec / 6);
    MixInto(w, n, noise);
    Normalize(w, 0.9);
    return w;
}

// Noise whose low-pass cutoff sweeps from 4000 down to 150 Hz is layered with a sine boom falling
// from 90 to 35 Hz. A 0.05 s fade-out then closes the tail before the result is normalized.
Wave Explosion(double sec, const std::string& seed) {
    Rng rng(seed);
    Wave w = WhiteNoise(sec, rng);
    LowPass(w, Glide(4000, 150, sec));
    ExpDecay(w, sec / 3.5);
    Wave boom = Osc(sec, Glide(90, 35, sec), Shape::Sine);
    ExpDecay(boom, sec / 3);
    MixInto(w, boom, 0.8);
    FadeOut(w, 0.05);
    Normalize(w, 0.95);
    return w;
}

// Square-wave arpeggio of semitone steps above base.
Wave Arpeggio(const std::vector<int>& steps, double base, double noteSec, Shape shape = Shape::Square) {
    // Note i starts at i·noteSec with frequency base·2^(step/12); for example, base 440 with step
    // 7 gives about 659 Hz. Negative steps go below base. The shape defaults to square but may be
    // overridden.
    Wave out;
    for (size_t i = 0; i < steps.size(); ++i) {
        Wave n = Osc(noteSec, Const(base * std::pow(2.0, steps[i] / 12.0)), shape);
        Adsr(n, 0.005, noteSec * 0.3, 0.6, noteSec * 0.3);
        MixInto(out, n, 0.6, i * noteSec);
    }
    Normalize(out, 0.8);
    return out;
}

// Takes the wave by value, crossfades its ends so playback can repeat, and returns the result.
Wave Loop(Wave w, double fade) {
    LoopCrossfade(w, fade);
    return w;
}

Wave Hum(double sec, double freq, double tremRate, const std::string& seed) {
    Rng rng(seed);
    // Every layer is 0.2 s longer than sec, matching the 0.2 s crossfade passed to Loop. The third
    // partial at 3.01×freq is slightly detuned from the exact harmonic.
    Wave w = Osc(sec + 0.2, Const(freq), Shape::Sine);
    MixInto(w, Osc(sec + 0.2, Const(freq * 2), Shape::Sine), 0.4);
    MixInto(w, Osc(sec + 0.2, Const(freq * 3.01), Shape::Triangle), 0.15);
    Wave n = BrownNoise(sec + 0.2, rng);
    LowPass(n, Const(400));
    MixInto(w, n, 0.3);
    Tremolo(w, tremRate, 0.35);
    Normalize(w, 0.6);
    return Loop(w, 0.2);
}

Wave Rain(double sec, double drops, const std::string& seed) {
    Rng rng(seed);
    Wave w = WhiteNoise(sec + 0.3, rng);
    BandPass(w, Const(2500), 0.6);
    Gain(w, 0.3);
    // Drop count is a rate times a length; Rain(2.0, 40) makes 80 drops and Rain(2.0, 12) makes
    // 24. Each 0.03 s drop starts by sec+0.25, so it ends within the sec+0.3 noise bed.
    const int n = static_cast<int>(drops * sec);
    for (int i = 0; i < n; ++i) {
        // Every drop draws its pitch, gain and start time from the same seeded rng, so the pattern
        // repeats exactly for a given seed.
        Wave d = Osc(0.03, Const(rng.Range(1500, 4000)), Shape::Sine);
        ExpDecay(d, 0.006);
        MixInto(w, d, rng.Range(0.2, 0.6), rng.Range(0, sec + 0.25));
    }
    Normalize(w, 0.7);
    return Loop(w, 0.3);
}

Wave Servo(double sec, double f0, double f1, bool clank, const std::string& seed) {
    // The saw reaches f1 at 80% of the length and holds there. The seed is used only for the
    // clank, which starts at sec−0.12 and so ends with the sound.
    Wave w = Osc(sec, Glide(f0, f1, sec * 0.8), Shape::Saw);
    LowPass(w, Const(1800));
    Adsr(w, 0.01, 0.05, 0.7, 0.05);
    Gain(w, 0.5);
    if (clank) MixInto(w, Thump(0.12, 180, 1.0, seed), 0.9, sec - 0.12);
    Normalize(w, 0.8);
    return w;
}

// name has no "Sounds\\" prefix; it is added when the entry is written. make is a plain function
// pointer, so each lambda in the table must capture nothing.
struct Entry {
    const char* name;
    Wave (*make)();
};

// The entries are pushed in table order, and the name selects the encoding in WriteSound.
const Entry kSounds[] = {
    {"Slide In", [] { return Whoosh(0.35, 300, 3000, "slide"); }},
    {"Button Click.kvw", [] { return Click(0.05, 1200); }},
    {"Button Mouseover.kvw", [] { return Click(0.03, 2400); }},
    {"Police Ticket Machine.ogg",
     [] {
         Wave w;
         // Twelve 0.08 s beeps start every 0.11 s, alternating 700 Hz on even i and 900 Hz on odd
         // i. The last beep ends near 1.29 s, before the two-note chime at 1.35 s.
         for (int i = 0; i < 12; ++i) {
             Wave t = Osc(0.08, Const(i % 2 ? 900 : 700), Shape::Square);
             Adsr(t, 0.005, 0.02, 0.5, 0.02);
             MixInto(w, t, 0.5, i * 0.11);
         }
         MixInto(w, Arpeggio({0, 7}, 880, 0.1, Shape::Sine), 0.7, 1.35);
         return w;
     }},
    {"Refuelling.ogg",
     [] {
         // Pitch wobbles between 100 and 220 Hz at 9 Hz, and the tremolo uses the same 9 Hz rate.
         Wave w = Osc(
             0.45, [](double t) { return 160 + 60 * std::sin(2 * kPi * 9 * t); }, Shape::Sine);
         Tremolo(w, 9, 0.8);
         Adsr(w, 0.02, 0.1, 0.8, 0.1);
         return w;
     }},
    {"Full Tank.ogg",
     [] {
         return Arpeggio({0, 4, 7, 12}, 660, 0.15, Shape::Sine);
     }},
    {"Wind.ogg", [] { return Whoosh(2.5, 200, 900, "wind", 1.2); }},
    {"Low Fuel Warning.wav",
     [] {
         Wave w = Tone(0.15, 880, Shape::Square, 0.6);
         Adsr(w, 0.005, 0.02, 0.8, 0.02);
         // The copy is mixed back 0.22 s later, giving two beeps that end near 0.37 s. The resize
         // then sets the length to 0.4 s, padding with silence.
         Wave out = w;
         MixInto(out, w, 1.0, 0.22);
         out.resize(static_cast<size_t>(SampleCount(0.4)), 0.0f);
         return out;
     }},
    {"Bonus Taxi.ogg",
     [] {
         return Arpeggio({0, 4, 7, 12, 7, 12, 16, 19}, 440, 0.125);
     }},
    {"Police Siren.ogg",
     [] {
         // Two 0.6 s tones of whole periods, so the loop closes cleanly.
         Wave a = Tone(0.6, 650, Shape::Square, 0.5), b = Tone(0.6, 850, Shape::Square, 0.5);
         // Only 5 ms fades are applied to the ends of the joined wave, so the tones keep their
         // full level across the loop.
         LowPass(a, Const(2500));
         LowPass(b, Const(2500));
         Wave w = Concat({a, b});
         FadeIn(w, 0.005);
         FadeOut(w, 0.005);
         return w;
     }},
    {"Police Pull Over.ogg",
     [] {
         // Two detuned saws at 220 and 277 Hz, low-passed at 1500 Hz.
         Wave w = Osc(0.8, Const(220), Shape::Saw);
         MixInto(w, Osc(0.8, Const(277), Shape::Saw), 0.8);
         LowPass(w, Const(1500));
         Adsr(w, 0.02, 0.1, 0.8, 0.2);
         Normalize(w, 0.8);
         return w;
     }},
    {"Tractor Beam.ogg",
     [] {
         Wave w = Osc(1.2, Const(200), Shape::Sine);
         MixInto(w, Osc(1.2, Const(300), Shape::Triangle), 0.3);
         Tremolo(w, 8, 0.5);
         return Loop(w, 0.2);
     }},
    {"Transition.ogg", [] { return Whoosh(0.5, 200, 4000, "transition", 3); }},
    {"Cab Explodes.ogg", [] { return Explosion(1.2, "cab explodes"); }},
    {"Bonus Fuel.ogg",
     [] {
         return Arpeggio({0, 5, 9}, 523, 0.15);
     }},
    {"Bonus Coin.ogg",
     [] {
         return Arpeggio({0, 12}, 988, 0.2, Shape::Square);
     }},
    {"Bonus Wrench.ogg",
     [] {
         return Arpeggio({0, 3, 7, 10}, 392, 0.12);
     }},
    {"Bonus Fuel Rate.ogg",
     [] {
         return Arpeggio({0, 4, 2, 7}, 587, 0.13);
     }},
    {"Bonus More Bonuses.ogg",
     [] {
         return Arpeggio({0, 4, 7, 11, 14}, 523, 0.11);
     }},
    {"Teleport Cab.ogg",
     [] {
         // The sine sweeps up from 300 to 2400 Hz over its 0.6 s length while a 40 Hz ring
         // modulation is applied.
         Wave w = Osc(0.6, Glide(300, 2400, 0.6), Shape::Sine);
         RingMod(w, 40, 0.7);
         Adsr(w, 0.02, 0.1, 0.7, 0.2);
         return w;
     }},
    {"Cab Bump 0.ogg", [] { return Thump(0.15, 110, 0.5, "bump0"); }},
    {"Cab Bump 1.ogg", [] { return Thump(0.25, 80, 0.9, "bump1"); }},
    {"Gear Out.ogg", [] { return Servo(0.33, 300, 600, true, "gear out"); }},
    {"Gear Out Broken.ogg",
     [] {
         Wave w = Servo(0.33, 300, 420, true, "gear broken");
         Rng rng("grind");
         Wave g = WhiteNoise(0.2, rng);
         BandPass(g, Const(900), 3);
         MixInto(w, g, 0.6, 0.12);
         return w;
     }},
    {"Gear In.ogg", [] { return Servo(0.33, 600, 300, true, "gear in"); }},
    {"Landing Thud.ogg", [] { return Thump(0.15, 90, 0.4, "thud"); }},
    {"Landing Thud Hard.ogg", [] { return Thump(0.3, 65, 1.0, "thud hard"); }},
    {"Thrust.ogg",
     [] {
         Rng rng("thrust");
         // Low-passed brown noise gives the engine rumble; Loop crossfades 0.2 s so it repeats
         // smoothly.
         Wave w = BrownNoise(0.7, rng);
         LowPass(w, Const(900));
         Normalize(w, 0.7);
         return Loop(w, 0.2);
     }},
    {"Thrust Turbo.ogg",
     [] {
         Rng rng("thrust turbo");
         Wave w = BrownNoise(0.7, rng);
         LowPass(w, Const(2500));
         MixInto(w, Osc(0.7, Const(80), Shape::Saw), 0.25);
         Normalize(w, 0.75);
         return Loop(w, 0.2);
     }},
    {"Teleport Man.ogg",
     [] {
         Wave w;
         // Eight decaying pings rise by 150 Hz steps from 1200 to 2250 Hz, one every 0.1 s.
         for (int i = 0; i < 8; ++i) {
             Wave s = Osc(0.2, Const(1200 + 150 * i), Shape::Sine);
             ExpDecay(s, 0.05);
             MixInto(w, s, 0.4, i * 0.1);
         }
         Normalize(w, 0.7);
         return w;
     }},
    {"Car Door Open.ogg", [] { return Thump(0.2, 300, 0.8, "door open"); }},
    {"Car Door Close.ogg", [] { return Thump(0.2, 160, 1.0, "door close"); }},
    {"Anchor Chain.ogg",
     [] {
         Rng rng("chain");
         // Silence fixes the buffer at 1.2 s. Each link starts at i·0.1 s plus up to 0.02 s of
         // seeded jitter, so the last 0.04 s link ends by about 1.16 s.
         Wave w = Silence(1.2);
         for (int i = 0; i < 12; ++i) {
             Wave c = Osc(0.04, Const(rng.Range(2000, 3500)), Shape::Triangle);
             ExpDecay(c, 0.01);
             MixInto(w, c, 0.5, i * 0.1 + rng.Range(0, 0.02));
         }
         Normalize(w, 0.6);
         return Loop(w, 0.2);
     }},
    {"Teaser Door.ogg",
     [] {
         Rng rng("teaser");
         Wave w = WhiteNoise(0.6, rng);
         BandPass(w, Const(500), 1.5);
         Adsr(w, 0.05, 0.1, 0.8, 0.1);
         MixInto(w, Thump(0.12, 120, 1.0, "teaser clank"), 0.8, 0.48);
         Normalize(w, 0.8);
         return w;
     }},
    {"Game Over.ogg",
     [] {
         // The steps fall from an octave above 330 Hz to a fourth below it, one note every 0.4 s.
         return Arpeggio({12, 7, 4, 0, -5}, 330, 0.4, Shape::Triangle);
     }},
    {"Countdown.wav", [] { return Click(0.06, 1800); }},
    // Hazards.
    {"Elevator.ogg", [] { return Servo(1.0, 120, 180, true, "elevator"); }},
    {"Radar Scrambler.ogg",
     [] {
         Rng rng("scrambler");
         Wave w = WhiteNoise(0.5, rng);
         RingMod(w, 60, 1.0);
         BandPass(w, Const(1500), 1.0);
         Adsr(w, 0.01, 0.1, 0.7, 0.1);
         Normalize(w, 0.7);
         return w;
     }},
    {"Fast Break Wobble.wav",
     [] {
         Wave w = Osc(
             0.5, [](double t) { return 200 + 80 * std::sin(2 * kPi * 12 * t); }, Shape::Triangle);
         ExpDecay(w, 0.2);
         return w;
     }},
    {"Laser.wav",
     [] {
         Wave w = Osc(0.6, Glide(2000, 400, 0.6), Shape::Square);
         LowPass(w, Const(3000));
         Adsr(w, 0.01, 0.1, 0.6, 0.2);
         return w;
     }},
    {"Onslaught power up.ogg",
     [] {
         Wave w = Osc(1.5, Glide(80, 800, 1.5), Shape::Saw);
         MixInto(w, Osc(1.5, Glide(81, 810, 1.5), Shape::Saw), 0.8);
         LowPass(w, Glide(300, 4000, 1.5));
         Adsr(w, 0.1, 0.2, 0.8, 0.2);
         Normalize(w, 0.8);
         return w;
     }},
    {"Onslaught loop.ogg",
     [] {
         Wave w = Osc(
             2.2, [](double t) { return 300 + 100 * std::sin(2 * kPi * 4 * t); }, Shape::Saw);
         LowPass(w, Const(2000));
         Normalize(w, 0.6);
         return Loop(w, 0.2);
     }},
    {"Salvo Shoot.ogg", [] { return Explosion(0.3, "salvo"); }},
    {"Salvo Servo.ogg", [] { return Servo(0.5, 200, 320, false, "salvo servo"); }},
    {"Monster.ogg",
     [] {
         Rng rng("monster");
         Wave w = Osc(1.5, Glide(90, 60, 1.5), Shape::Saw);
         MixInto(w, Osc(1.5, Glide(93, 62, 1.5), Shape::Saw), 0.9);
         Wave n = WhiteNoise(1.5, rng);
         LowPass(n, Const(700));
         MixInto(w, n, 0.6);
         Adsr(w, 0.1, 0.3, 0.8, 0.4);
         Normalize(w, 0.9);
         return w;
     }},
    {"Monster Tentacle 1.ogg", [] { return Whoosh(0.6, 1500, 200, "tentacle1", 2); }},
    {"Monster Tentacle 2.ogg", [] { return Whoosh(0.6, 2500, 300, "tentacle2", 3); }},
    {"Monster Tentacle 3.ogg", [] { return Whoosh(0.6, 900, 150, "tentacle3", 1.5); }},
    {"Shooting Star Explodes 1.ogg", [] { return Explosion(0.5, "star1"); }},
    {"Shooting Star Explodes 2.ogg", [] { return Explosion(0.5, "star2"); }},
    {"Shooting Star Explodes 3.ogg", [] { return Explosion(0.5, "star3"); }},
    {"Beanstalk.ogg",
     [] {
         Wave w = Osc(2.0, Glide(100, 600, 2.0), Shape::Triangle);
         Tremolo(w, 6, 0.5);
         Adsr(w, 0.1, 0.3, 0.8, 0.4);
         return w;
     }},
    {"Pingpong Ball.ogg", [] { return Click(0.15, 700); }},
    {"Machine Static 0.ogg", [] { return Whoosh(0.3, 3000, 3000, "static0", 0.8); }},
    {"Machine Static 1.ogg", [] { return Whoosh(0.3, 1800, 1800, "static1", 0.8); }},
    {"Rain.ogg", [] { return Rain(2.0, 40, "rain"); }},
    {"Rain Small.ogg", [] { return Rain(2.0, 12, "rain small"); }},
    // Level-named sounds.
    {"City Hum.ogg", [] { return Hum(3.0, 60, 0.5, "city hum"); }},
    {"Factory Hum.ogg", [] { return Hum(3.0, 50, 2.0, "factory hum"); }},
    {"Bridge Up.ogg", [] { return Servo(0.5, 200, 400, true, "bridge up"); }},
    {"Bridge Down.ogg", [] { return Servo(0.5, 400, 200, true, "bridge down"); }},
    {"Zap On.ogg",
     [] {
         Rng rng("zap");
         Wave w = WhiteNoise(0.5, rng);
         // White noise is ring-modulated at 120 Hz and high-passed at 1000 Hz, then given a short
         // decay.
         RingMod(w, 120, 1.0);
         HighPass(w, 1000);
         ExpDecay(w, 0.15);
         Normalize(w, 0.8);
         return w;
     }},
};

} // namespace

void AddSoundAssets(AssetList& list) {
    // The lambda captures e by reference; e is an element of the namespace-scope array kSounds,
    // which lives for the whole program. The key gets the same "Sounds\\" prefix that WriteSound
    // adds, so the list key and the written path agree.
    for (const Entry& e : kSounds)
        list.push_back(
            {std::string("Sounds\\") + e.name, [&e](Output& out) { WriteSound(out, e.name, e.make()); }});
}

} // namespace datagen
