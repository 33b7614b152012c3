// The RIFF walks (RMID songs, WAVE sounds), every chunk size checked against the file.

#include "chime/riff_midi.h"
#include "chime/riff_wave.h"

#include "sound_fixtures.h"

#include <gtest/gtest.h>

namespace chimetest {
namespace {

// In WrapRmid's layout the song starts at byte 46. That is 12 bytes of RIFF and RMID, the LIST
// chunk's 8-byte header and 18-byte body, then the data chunk's 8-byte header. The size must be
// MakeMidi's 45 bytes, without the pad byte that follows them.
TEST(RiffMidi, PayloadOfTheDataChunkOrTheWholeFile) {
    const Bytes midi = MakeMidi();
    const Bytes rmid = WrapRmid(midi);
    chime::ByteRange range;
    std::string error;

    // UnwrapRiffMidi reports the song as an offset and a size into the buffer it was given, so the
    // check below reads the bytes straight from rmid.
    ASSERT_TRUE(chime::UnwrapRiffMidi(rmid.data(), rmid.size(), range, error));
    ASSERT_EQ(midi.size(), range.size);
    EXPECT_TRUE(
        std::equal(midi.begin(), midi.end(), rmid.begin() + static_cast<std::ptrdiff_t>(range.offset)));
    // The range handed on must itself pass as standard MIDI, so it cannot include the pad byte or
    // any of the RIFF headers.
    EXPECT_TRUE(chime::IsStandardMidi(rmid.data() + range.offset, range.size));

    // Anything that is not RIFF RMID is handed on whole: plain MIDI, a WAVE song, short files.
    const Bytes wave = MakeWave(10);
    // MakeWave's output is RIFF too, but its form is WAVE. Like plain MIDI, it comes back with
    // success, offset 0 and the full size, rather than as an error.
    for (const Bytes* other : {&midi, &wave}) {
        ASSERT_TRUE(chime::UnwrapRiffMidi(other->data(), other->size(), range, error));
        EXPECT_EQ(0u, range.offset);
        EXPECT_EQ(other->size(), range.size);
    }
    // Four bytes hold the RIFF tag and nothing more, too few to name a form. They are also passed
    // on whole, and only IsStandardMidi then turns them away.
    const std::uint8_t tiny[] = {'R', 'I', 'F', 'F'};
    ASSERT_TRUE(chime::UnwrapRiffMidi(tiny, sizeof tiny, range, error));
    EXPECT_EQ(sizeof tiny, range.size);
    EXPECT_FALSE(chime::IsStandardMidi(tiny, sizeof tiny));
}

TEST(RiffMidi, SizesBeyondTheFileAreRefused) {
    const Bytes rmid = WrapRmid(MakeMidi());
    // Cutting the file anywhere inside a chunk leaves a chunk that claims more than there is.
    for (size_t keep = 20; keep < rmid.size(); keep += 7) {
        // Cuts start at 20, so the RIFF, RMID and LIST tags always stay whole and each cut file is
        // still taken as RMID. Steps of 7 over the 92-byte file reach 90, landing inside the LIST
        // body, the data header and the song.
        SCOPED_TRACE(keep);
        chime::ByteRange range;
        std::string error;
        EXPECT_FALSE(chime::UnwrapRiffMidi(rmid.data(), keep, range, error));
        // A refusal must say why; an empty message fails the test.
        EXPECT_FALSE(error.empty());
    }
    // A chunk size near 4 GiB does not wrap around.
    Bytes huge = rmid;
    // Bytes 16 to 19 are the LIST chunk's size. At 0xFFFFFFFF, an end worked out as 20 + size in
    // 32 bits would come to 19 and seem to lie inside the file.
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;
    chime::ByteRange range;
    std::string error;
    EXPECT_FALSE(chime::UnwrapRiffMidi(huge.data(), huge.size(), range, error));
}

TEST(StandardMidi, WhatTheSynthesiserCannotLoadIsRefused) {
    const Bytes good = MakeMidi();
    // MakeMidi: a 14-byte header, "MTrk", its length, then the events from byte 22.
    auto changed = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // Keeps the 18 bytes up to and including the MTrk tag, then writes a fresh big-endian length
    // for `events`, so each case lists only its events. Four events, for example, give 00 00 00 04
    // at bytes 18 to 21.
    auto track = [&](std::initializer_list<std::uint8_t> events) {
        Bytes b(good.begin(), good.begin() + 18);
        const std::size_t n = events.size();
        b.insert(b.end(),
                 {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
        b.insert(b.end(), events);
        return b;
    };
    // A vendor's chunk of four bytes put in at `at`.
    auto withChunk = [&](std::size_t at) {
        Bytes b = good;
        // Twelve bytes: a tag, a big-endian length of 4 and four letters. Inserted at 14 the chunk
        // comes before MTrk; inserted at the end it comes after the last track.
        const std::uint8_t chunk[] = {'X', 'F', 'I', 'H', 0, 0, 0, 4, 'a', 'b', 'c', 'd'};
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), chunk, chunk + sizeof chunk);
        return b;
    };
    // `error` is a piece that the checker's message must contain.
    const struct {
        const char* name;
        Bytes bytes;
        const char* error; // "" when the file is loadable
    } cases[] = {
        {"the fixture", good, ""},
        {"SMPTE timing", changed(12, {0xE7, 0x28}), "SMPTE"},
        {"format 3", changed(9, {3}), "formats 0, 1 and 2"},
        {"a longer header", changed(7, {8}), "formats 0, 1 and 2"},
        {"no tracks", changed(10, {0, 0}), "no tracks"},
        {"two tracks announced, one there", changed(10, {0, 2}), "ends before its last track"},
        {"a chunk name that is not ASCII", changed(14, {0xFF}), "not ASCII"},
        {"another chunk before the track", withChunk(14), "not a track"},
        {"another chunk after the last track", withChunk(good.size()), ""},
        {"a track length beyond the file", changed(18, {0x7F}), "past the end of the file"},
        {"no end of track", track({0x00, 0x90, 0x3C, 0x60}), "end-of-track"},
        {"running status before any status", track({0x00, 0x3C, 0x60, 0x00, 0xFF, 0x2F, 0x00}), "no status"},
        {"a running status", track({0x00, 0x90, 0x3C, 0x60, 0x10, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}), ""},
        {"an unknown event", track({0x00, 0xF4, 0x00, 0xFF, 0x2F, 0x00}), "unknown kind"},
        {"a two-byte tempo", track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x00, 0xFF, 0x2F, 0x00}), "tempo"},
        {"an end of track with a byte", track({0x00, 0x90, 0x3C, 0x60, 0x60, 0xFF, 0x2F, 0x01, 0x00}),
         "end-of-track"},
        {"a three-byte SMPTE offset", track({0x00, 0xFF, 0x54, 0x03, 0, 0, 0, 0x60, 0xFF, 0x2F, 0x00}),
         "SMPTE offset"},
        {"a two-byte time signature", track({0x00, 0xFF, 0x58, 0x02, 4, 2, 0x60, 0xFF, 0x2F, 0x00}),
         "time signature"},
        {"a one-byte key signature", track({0x00, 0xFF, 0x59, 0x01, 0, 0x60, 0xFF, 0x2F, 0x00}),
         "key signature"},
        {"a full time and key signature",
         track({0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x59, 0x02, 0, 0, 0x60, 0xFF, 0x2F, 0x00}),
         ""},
        {"a five-byte time", track({0x80, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0x00}), "bad time"},
        {"a note cut by the track's end", track({0x00, 0x90, 0x3C}), "past the end of its track"},
        {"a note and no time", track({0x00, 0x90, 0x3C, 0x60, 0x00, 0xFF, 0x2F, 0x00}), "no time passes"},
        {"the end first, events after it", track({0x00, 0xFF, 0x2F, 0x00, 0x60, 0x90, 0x3C, 0x60}),
         "no time passes"},
        {"time only before the end", track({0x00, 0x90, 0x3C, 0x60, 0x01, 0xFF, 0x2F, 0x00}), ""},
        {"a data byte of 128 or more", track({0x00, 0xD1, 0xFF, 0x60, 0xFF, 0x2F, 0x00}), "data byte"},
        {"a note's second byte of 128 or more", track({0x00, 0x90, 0x3C, 0x80, 0x60, 0xFF, 0x2F, 0x00}),
         "data byte"},
        {"format 512", changed(8, {2, 0}), "formats 0, 1 and 2"},
        {"an escape event", track({0x00, 0xF7, 0x00, 0x60, 0x90, 0x3C, 0x60, 0x00, 0xFF, 0x2F, 0x00}),
         "unknown kind"},
        {"a system-exclusive event",
         track({0x00, 0xF0, 0x01, 0xF7, 0x60, 0x90, 0x3C, 0x60, 0x00, 0xFF, 0x2F, 0x00}), ""},
        // Read on as the note's running status here; as the track's end where the song is played.
        {"a running status after a meta event",
         track({0x00, 0x90, 0x3C, 0x60, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x2F, 0x00, 0x60, 0x80, 0x3C, 0x00,
                0x00, 0xFF, 0x2F, 0x00}),
         "no status"},
        {"a running status after a system-exclusive event",
         track({0x00, 0x90, 0x3C, 0x60, 0x00, 0xF0, 0x01, 0xF7, 0x60, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}),
         "no status"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A case must pass exactly when its expected piece is empty.
        EXPECT_EQ(*c.error == 0, chime::CheckStandardMidi(c.bytes.data(), c.bytes.size(), error));
        // find of an empty piece returns 0, so for loadable cases this line proves nothing; the
        // check below covers them.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (!*c.error) {
            EXPECT_TRUE(error.empty()) << error;
        }
    }
}

// The PadByte setting decides whether an odd chunk's pad byte is stepped over. The two readings
// place every later header one byte apart, so each file passes under one setting and fails under
// the other.
TEST(RiffWave, EveryChunkMustLieInsideTheFile) {
    const Bytes wave = MakeWave(10);
    // The "data" chunk's size field of MakeWave's 44-byte header.
    auto withDataSize = [&](std::uint32_t size) {
        Bytes b = wave;
        // Writes `size` little-endian into bytes 40 to 43.
        for (int i = 0; i < 4; ++i) b[40 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        return b;
    };
    // MakeWave(10) gives 220 frames, 440 data bytes and 484 bytes in all. A data size of 439, with
    // the last byte then dropped, makes the odd data chunk end exactly at the end of the 483-byte
    // file, with no room for its pad byte.
    Bytes oddLast = withDataSize(static_cast<std::uint32_t>(wave.size() - 44 - 1)); // pad byte missing
    oddLast.pop_back();
    // The 16-byte fmt body: bytes 20 to 35 of MakeWave's header.
    const Bytes format(wave.begin() + 20, wave.begin() + 36);
    const Bytes samples = {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0};
    // An odd chunk before the data, with and without its pad byte. Read from the wrong place, the
    // next header's size takes in the tag's last letter or a sample and runs past the end.
    const Bytes padded = MakeRiffWave({{"fmt ", format}, {"LIST", {'a', 'b', 'c'}}, {"data", samples}});
    const Bytes unpadded =
        MakeRiffWave({{"fmt ", format}, {"LIST", {'a', 'b', 'c'}}, {"data", samples}}, false);
    Bytes paddedTooLong = padded;
    // The file ends with the data header and 8 sample bytes, so size - 8 - 4 is the data size's
    // low byte. Raising it from 8 to 9 makes the chunk claim one byte past the end.
    paddedTooLong[paddedTooLong.size() - samples.size() - 4] += 1;
    const auto skipped = chime::PadByte::Skipped;
    const auto notSkipped = chime::PadByte::NotSkipped;
    const struct {
        const char* name;
        Bytes bytes;
        chime::PadByte padding;
        bool fits;
    } cases[] = {
        {"a whole file", wave, skipped, true},
        {"a whole file, read without pad bytes", wave, notSkipped, true},
        {"data claiming 1.6 GB", withDataSize(0x60000020u), skipped, false},
        {"data one byte beyond the file", withDataSize(static_cast<std::uint32_t>(wave.size() - 44 + 1)),
         skipped, false},
        {"an odd last chunk without its pad byte", oddLast, skipped, true},
        {"an odd chunk and its pad byte before the data", padded, skipped, true},
        {"the same read without pad bytes", padded, notSkipped, false},
        {"an odd chunk without its pad byte before the data", unpadded, notSkipped, true},
        {"the same read with pad bytes", unpadded, skipped, false},
        {"data one byte beyond the file after a padded odd chunk", paddedTooLong, skipped, false},
        {"not RIFF WAVE", MakeOgg(10), skipped, true},
        {"a header cut short", Bytes(wave.begin(), wave.begin() + 17), skipped, true},
    };
    // Passing and an empty error must agree. Files that are not RIFF WAVE, and a 17-byte header,
    // still pass, so this check only refuses chunks that overrun the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(c.fits, chime::RiffWaveChunksFit(c.bytes.data(), c.bytes.size(), c.padding, error));
        EXPECT_EQ(c.fits, error.empty()) << error;
    }
}

} // namespace
} // namespace chimetest
