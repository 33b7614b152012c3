// Sound and song writers produce what the sound layer decodes.
#include "audio_writers.h"
#include "midi.h"
#include "synth.h"
#include "voice.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

namespace {

using namespace datagen;

// Read cursor over an in-memory buffer; the buffer is not owned.
struct Memory {
    const Bytes* bytes;
    size_t pos = 0;
};

size_t ReadMem(void* dst, size_t size, size_t n, void* src) {
    Memory* m = static_cast<Memory*>(src);
    // Copies at most what is left, so a read near the end comes back short and a read at the end
    // returns 0, which vorbisfile takes as end of stream.
    const size_t want = std::min(size * n, m->bytes->size() - m->pos);
    std::memcpy(dst, m->bytes->data() + m->pos, want);
    m->pos += want;
    // As with fread, the result counts whole items of size bytes; a size of 0 returns 0 instead of
    // dividing by zero.
    return size ? want / size : 0;
}

// Decodes an Ogg Vorbis stream; the number of samples, or -1.
long OggSamples(const Bytes& b, long& rate) {
    Memory m{&b};
    OggVorbis_File vf;
    // Only a read callback: without seek the stream is opened as unseekable and read straight
    // through.
    ov_callbacks cb = {ReadMem, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return -1;
    rate = ov_info(&vf, -1)->rate;
    long total = 0;
    char buf[4096];
    int section = 0;
    // Asks for little-endian signed 16-bit samples; ov_read returns bytes, so n / 2 counts
    // samples, one per frame for a single channel.
    for (long n; (n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0;) total += n / 2;
    ov_clear(&vf);
    return total;
}

TEST(Sound, OggDecodesToTheSameLengthAndSerialsKeepBytesFixed) {
    // 0.37 s of a 440 Hz sine.
    Wave w = Osc(0.37, Const(440), Shape::Sine);
    long rate = 0;
    const Bytes a = EncodeOgg(w, 1234);
    // The encoder must keep every sample: the decoded length equals the input length.
    EXPECT_EQ(OggSamples(a, rate), static_cast<long>(w.size()));
    EXPECT_EQ(rate, kSampleRate);
    // The same wave with the same serial must give identical bytes.
    EXPECT_EQ(a, EncodeOgg(w, 1234));
    EXPECT_NE(a, EncodeOgg(w, 99)) << "the serial is part of the stream";
}

TEST(Sound, WavIsMono16BitPcm) {
    const Wave w = {0.0f, 1.0f, -1.0f, 2.0f};
    const Bytes b = EncodeWav(w);
    // The 44-byte header plus four samples of 2 bytes each.
    ASSERT_EQ(b.size(), 44u + 8);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    // Byte 22 holds the channel count and byte 34 the bits per sample.
    EXPECT_EQ(b[22], 1) << "mono";
    EXPECT_EQ(b[34], 16) << "bits";
    // The fourth sample sits at bytes 50 and 51; its input of 2.0 lies past full scale and must
    // come out as 32767.
    const int16_t last = static_cast<int16_t>(b[50] | b[51] << 8);
    EXPECT_EQ(last, 32767) << "clipped, not wrapped";
}

TEST(Sound, LoopCrossfadeJoinsTheEndToTheStart) {
    // 1.23 periods per 10 ms: a plain cut would jump at the loop point.
    Wave w = Osc(1.0, Const(123.4), Shape::Sine);
    LoopCrossfade(w, 0.1);
    // The phase advance per sample in radians; a sine of amplitude one changes by at most this
    // much between samples, so the join may differ by little more than one ordinary step.
    const double step = 2 * 3.14159265358979 * 123.4 / kSampleRate;
    EXPECT_LT(std::fabs(w.back() - w.front()), step * 1.5);
}

TEST(Sound, EveryVoiceWordIsShortAndNotSilent) {
    for (const VoiceKind& k : VoiceKinds())
        for (const std::string& word : VoiceWords()) {
            const Wave w = SpeakWord(word, k);
            // kSampleRate samples is one second.
            EXPECT_LT(w.size(), static_cast<size_t>(kSampleRate))
                << k.folder << "/" << word << " lasts a second or more";
            float peak = 0;
            for (float s : w) peak = std::max(peak, std::fabs(s));
            EXPECT_GT(peak, 0.5f) << k.folder << "/" << word;
        }
}

TEST(Midi, RmidWrapsATypeZeroFileWhoseNotesEndInsideTheLoop) {
    SongStyle st;
    st.name = "test";
    st.chords = {0, 3, 4, 0};
    st.repeats = 2;
    const MidiSong song = ComposeSong(st);
    // No note may run past the song's end, so a restart of the loop cuts none.
    for (const MidiNote& n : song.notes) EXPECT_LE(n.start + n.length, song.lengthTicks);
    const Bytes smf = EncodeSmf(song);
    const Bytes rmid = WrapRmid(smf);
    EXPECT_EQ(std::memcmp(rmid.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(rmid.data() + 8, "RMIDdata", 8), 0);
    // The 8-byte RIFF header, "RMID", "data" and the data size put the MIDI file at offset 20.
    EXPECT_EQ(std::memcmp(rmid.data() + 20, "MThd", 4), 0);
    // Byte 9 of the MIDI file is the low byte of its format field.
    EXPECT_EQ(smf[9], 0) << "type 0";
    EXPECT_EQ(rmid.size() % 2, 0u) << "RIFF chunks are padded to even sizes";
    const uint32_t riffSize = rmid[4] | rmid[5] << 8 | rmid[6] << 16 | uint32_t(rmid[7]) << 24;
    // The RIFF size field counts everything after the first 8 bytes.
    EXPECT_EQ(riffSize + 8, rmid.size());
}

} // namespace
