// The RIFF RMID walk, every chunk size checked against the file.

#include "chime/riff_midi.h"

#include "sound_fixtures.h"

#include <gtest/gtest.h>

namespace chimetest {
namespace {

TEST(RiffMidi, PayloadOfTheDataChunkOrTheWholeFile) {
    const Bytes midi = MakeMidi();
    const Bytes rmid = WrapRmid(midi);
    chime::ByteRange range;
    std::string error;

    ASSERT_TRUE(chime::UnwrapRiffMidi(rmid.data(), rmid.size(), range, error));
    ASSERT_EQ(midi.size(), range.size);
    EXPECT_TRUE(
        std::equal(midi.begin(), midi.end(), rmid.begin() + static_cast<std::ptrdiff_t>(range.offset)));
    EXPECT_TRUE(chime::IsStandardMidi(rmid.data() + range.offset, range.size));

    // Anything that is not RIFF RMID is handed on whole: plain MIDI, a WAVE song, short files.
    const Bytes wave = MakeWave(10);
    for (const Bytes* other : {&midi, &wave}) {
        ASSERT_TRUE(chime::UnwrapRiffMidi(other->data(), other->size(), range, error));
        EXPECT_EQ(0u, range.offset);
        EXPECT_EQ(other->size(), range.size);
    }
    const std::uint8_t tiny[] = {'R', 'I', 'F', 'F'};
    ASSERT_TRUE(chime::UnwrapRiffMidi(tiny, sizeof tiny, range, error));
    EXPECT_EQ(sizeof tiny, range.size);
    EXPECT_FALSE(chime::IsStandardMidi(tiny, sizeof tiny));
}

TEST(RiffMidi, SizesBeyondTheFileAreRefused) {
    const Bytes rmid = WrapRmid(MakeMidi());
    // Cutting the file anywhere inside a chunk leaves a chunk that claims more than there is.
    for (size_t keep = 20; keep < rmid.size(); keep += 7) {
        SCOPED_TRACE(keep);
        chime::ByteRange range;
        std::string error;
        EXPECT_FALSE(chime::UnwrapRiffMidi(rmid.data(), keep, range, error));
        EXPECT_FALSE(error.empty());
    }
    // A chunk size near 4 GiB does not wrap around.
    Bytes huge = rmid;
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;
    chime::ByteRange range;
    std::string error;
    EXPECT_FALSE(chime::UnwrapRiffMidi(huge.data(), huge.size(), range, error));
}

} // namespace
} // namespace chimetest
