/*
 * Composes songs as lists of timed notes and encodes them as MIDI. ComposeSong lays four fixed
 * channels plus optional drums over the style's chord degrees. EncodeSmf expands each note into a
 * note-on and a note-off, sorts all events by tick and writes one track with delta times. WrapRmid
 * can then put those SMF bytes in a RIFF RMID container.
 */
#include "midi.h"

#include "byte_order.h"
#include "rng.h"

#include <algorithm>
#include <map>

namespace datagen {

namespace {

// Writes v as a MIDI variable-length number, 7 bits per byte with the most significant group first
// and the top bit set on all but the last; 200 becomes 0x81 0x48.
void VarLen(Bytes& b, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = v & 0x7f;
    while (v >>= 7) tmp[n++] = static_cast<uint8_t>((v & 0x7f) | 0x80);
    while (n) b.push_back(tmp[--n]);
}

struct Event {
    uint32_t tick;
    int order; // note-offs before note-ons at the same tick
    Bytes data;
};

} // namespace

Bytes EncodeSmf(const MidiSong& song) {
    std::vector<Event> events;
    // Microseconds per beat for the set-tempo meta event: 120 bpm gives 500000, and a bpm below 1
    // counts as 1.
    const uint32_t tempo = static_cast<uint32_t>(60000000 / std::max(1, song.bpm));
    events.push_back({0,
                      0,
                      {0xff, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
                       static_cast<uint8_t>(tempo)}});
    for (int ch = 0; ch < 16; ++ch) {
        // Channel 9 is the General MIDI drum channel, so it gets no program or volume.
        if (!song.usesChannel[ch] || ch == 9) continue;
        events.push_back({0, 1, {static_cast<uint8_t>(0xc0 | ch), song.programs[ch]}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xb0 | ch), 7, 100}});
    }
    for (const MidiNote& n : song.notes) {
        const uint8_t ch = n.channel & 0x0f;
        events.push_back({n.start, 3, {static_cast<uint8_t>(0x90 | ch), n.key, n.velocity}});
        events.push_back({n.start + n.length, 2, {static_cast<uint8_t>(0x80 | ch), n.key, 0}});
    }
    // Orders 0 to 3 put tempo, then programs and volume, then note-offs, then note-ons at any one
    // tick; stable_sort keeps ties in insertion order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Bytes track;
    uint32_t last = 0;
    for (const Event& e : events) {
        VarLen(track, e.tick - last);
        last = e.tick;
        track.insert(track.end(), e.data.begin(), e.data.end());
    }
    // The closing delta stretches the track to lengthTicks, so the loop keeps its trailing
    // silence; it is 0 when the last event is already later.
    VarLen(track, song.lengthTicks > last ? song.lengthTicks - last : 0);
    track.insert(track.end(), {0xff, 0x2f, 0x00});

    Bytes b = {'M', 'T', 'h', 'd'};
    PutBe32(b, 6);
    // Format 0 with one track; the division field is ticks per beat.
    PutBe16(b, 0);
    PutBe16(b, 1);
    PutBe16(b, static_cast<uint32_t>(song.ticksPerBeat));
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    PutBe32(b, static_cast<uint32_t>(track.size()));
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

Bytes WrapRmid(const Bytes& smf) {
    Bytes b = {'R', 'I', 'F', 'F'};
    const uint32_t pad = smf.size() & 1;
    // The RIFF size counts "RMID", the 8-byte data chunk header and the SMF padded to even length:
    // a 101-byte SMF gives 4 + 8 + 101 + 1 = 114.
    PutLe32(b, static_cast<uint32_t>(4 + 8 + smf.size() + pad));
    b.insert(b.end(), {'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'});
    PutLe32(b, static_cast<uint32_t>(smf.size()));
    b.insert(b.end(), smf.begin(), smf.end());
    if (pad) b.push_back(0);
    return b;
}

MidiSong ComposeSong(const SongStyle& st) {
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = st.minor ? kMinor : kMajor;
    auto degreeKey = [&](int degree, int octave) {
        // Wraps the degree into 0..6 and carries whole octaves: degree -1 gives d = 6 and oct =
        // octave - 1, so key = rootKey + scale[6] + 12 * (octave - 1).
        const int d = ((degree % 7) + 7) % 7;
        const int oct = (degree - d) / 7 + octave;
        return st.rootKey + scale[d] + 12 * oct;
    };

    MidiSong song;
    song.bpm = st.bpm;
    const uint32_t beat = static_cast<uint32_t>(song.ticksPerBeat), bar = 4 * beat, eighth = beat / 2;
    enum { kLead = 0, kPad = 1, kBass = 2, kArp = 3, kDrums = 9 };
    song.programs[kLead] = st.leadProgram;
    song.programs[kPad] = st.padProgram;
    song.programs[kBass] = st.bassProgram;
    song.programs[kArp] = st.arpProgram;
    for (int ch : {kLead, kPad, kBass, kArp}) song.usesChannel[ch] = true;
    song.usesChannel[kDrums] = st.drums;

    Rng rng(st.name);
    // One melody phrase per chord, reused on repeats with small variations so the loop is recognisable.
    std::vector<std::vector<int>> phrase(st.chords.size());
    for (size_t c = 0; c < st.chords.size(); ++c) {
        // Each phrase random-walks by up to 2 degrees per eighth from an octave above the chord,
        // held within chord+4 to chord+11 (chord 0 keeps 4 to 11); -100 marks a rest, and the
        // first eighth always sounds.
        int deg = st.chords[c] + 7;
        for (int e = 0; e < 8; ++e) {
            if (rng.Unit() < st.melodyDensity || e == 0) {
                deg += rng.Int(-2, 2);
                deg = std::clamp(deg, st.chords[c] + 4, st.chords[c] + 11);
                phrase[c].push_back(deg);
            } else {
                phrase[c].push_back(-100);
            }
        }
    }

    uint32_t t = 0;
    for (int r = 0; r < st.repeats; ++r) {
        for (size_t c = 0; c < st.chords.size(); ++c, t += bar) {
            const int root = st.chords[c];
            // Pad: the triad held for the bar.
            for (int k : {0, 2, 4})
                song.notes.push_back({t, bar - 4, kPad, static_cast<uint8_t>(degreeKey(root + k, 0)), 55});
            // Bass: root on beats 1 and 3, fifth on the "and" of 4.
            song.notes.push_back({t, beat + eighth, kBass, static_cast<uint8_t>(degreeKey(root, -2)), 100});
            song.notes.push_back({t + 2 * beat, beat, kBass, static_cast<uint8_t>(degreeKey(root, -2)), 90});
            song.notes.push_back(
                {t + 3 * beat + eighth, eighth, kBass, static_cast<uint8_t>(degreeKey(root + 4, -2)), 85});
            // Arpeggio on the second half of the loop.
            if (r % 2 == 1) {
                static const int kArpSteps[8] = {0, 2, 4, 7, 4, 2, 0, 2};
                for (int e = 0; e < 8; ++e)
                    song.notes.push_back({t + e * eighth, eighth - 4, kArp,
                                          static_cast<uint8_t>(degreeKey(root + kArpSteps[e], 1)), 60});
            }
            // Melody except in the first pass (an intro).
            if (r > 0) {
                for (int e = 0; e < 8; ++e) {
                    int deg = phrase[c][e];
                    if (deg == -100) continue;
                    // On the fourth pass the last eighth of each phrase is raised two degrees.
                    if (r == 3 && e == 7) deg += 2;
                    int len = 1;
                    while (e + len < 8 && phrase[c][e + len] == -100 && len < 3) ++len;
                    song.notes.push_back({t + e * eighth, len * eighth - 6, kLead,
                                          static_cast<uint8_t>(degreeKey(deg, 0)), 95});
                }
            }
            if (st.drums) {
                for (int b = 0; b < 4; ++b) {
                    const uint32_t bt = t + b * beat;
                    if (b % 2 == 0)
                        song.notes.push_back({bt, eighth, kDrums, 36, 110}); // kick
                    else
                        song.notes.push_back({bt, eighth, kDrums, 38, 95}); // snare
                    song.notes.push_back({bt, eighth / 2, kDrums, 42, 60}); // closed hat
                    song.notes.push_back({bt + eighth, eighth / 2, kDrums, 42, 45});
                }
            }
        }
    }
    // The length is repeats times chords bars, e.g. 4 repeats of 4 chords make 16 bars.
    song.lengthTicks = t;
    return song;
}

} // namespace datagen
