// Which bytes chime hands to the mixer, as an effect and as a song.

#include "chime/sound_form.h"

#include "sound_fixtures.h"

#include <gtest/gtest.h>

namespace chimetest {
namespace {

// A "WAVE" form without its RIFF header, which SDL's loader reads all the same, whose data chunk
// claims 4,041,736,224 bytes.
const Bytes kBareWave = {0x57, 0x41, 0x56, 0x45, 0x66, 0x6D, 0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01,
                         0x00, 0x02, 0x00, 0x11, 0x00, 0x2B, 0x00, 0x22, 0x56, 0x00, 0x00, 0x02, 0x00,
                         0x08, 0x00, 0x64, 0x61, 0x74, 0x61, 0x20, 0x00, 0xE8, 0xF0, 0xF8};

// Writes the tag's characters without the NUL, over bytes already in place.
Bytes WithTag(Bytes bytes, std::size_t at, const char* tag) {
    for (std::size_t i = 0; tag[i]; ++i) bytes[at + i] = static_cast<std::uint8_t>(tag[i]);
    return bytes;
}

// A format chunk's body with another sample rate.
Bytes WithRate(Bytes format, std::uint32_t rate) {
    // The sample rate is at format body bytes 4 to 7, little-endian.
    for (int i = 0; i < 4; ++i) format[4 + i] = static_cast<std::uint8_t>(rate >> (8 * i));
    return format;
}

// A format chunk's body with another count of channels.
Bytes WithChannels(Bytes format, std::uint32_t channels) {
    // The channel count is at bytes 2 and 3; only its low 16 bits fit.
    format[2] = static_cast<std::uint8_t>(channels);
    format[3] = static_cast<std::uint8_t>(channels >> 8);
    return format;
}

TEST(SoundForm, OnlyTheGamesFormsReachTheMixer) {
    const Bytes wave = MakeWave(10);
    const Bytes ogg = MakeOgg(10);
    const Bytes midi = MakeMidi();
    // The Ogg fixture's first page holds one segment, so its packet starts at byte 28.
    const Bytes opus = WithTag(ogg, 28, "OpusHead");
    Bytes slowOgg = ogg;
    slowOgg[40] = 0xE8; // 1000 Hz, little-endian, after 0x01 "vorbis", the version and the channels
    slowOgg[41] = 0x03;
    slowOgg[42] = slowOgg[43] = 0;
    Bytes lying = wave;
    // Byte 43 is the data size's top byte: 440 + 0x60000000 claims about 1.6 GB.
    lying[43] = 0x60; // the data chunk claims 1.6 GB
    const Bytes format(wave.begin() + 20, wave.begin() + 36);
    const Bytes samples = {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0};
    const Bytes padded = MakeRiffWave({{"fmt ", format}, {"LIST", {'a', 'b', 'c'}}, {"data", samples}});
    const Bytes unpadded =
        MakeRiffWave({{"fmt ", format}, {"LIST", {'a', 'b', 'c'}}, {"data", samples}}, false);
    Bytes aiff = {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'};
    Bytes voc = {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', ' ', 'V',
                 'o', 'i', 'c', 'e', ' ', 'F', 'i', 'l', 'e', 0x1A};
    Bytes module(1084, 0); // what the mixer takes for a tracker module
    // Bytes 1080 to 1083 hold the four letters "M.K.".
    module[1080] = 'M', module[1081] = '.', module[1082] = 'K', module[1083] = '.';
    Bytes smpte = midi;
    // Byte 12 is the top byte of the timing field. With its high bit set, a standard MIDI file
    // uses SMPTE timing rather than ticks per quarter.
    smpte[12] = 0xE7;
    // One hertz above the 768000 Hz limit, while 768000 itself passes.
    const Bytes fastWave = MakeRiffWave({{"fmt ", WithRate(format, 768001)}, {"data", samples}});
    const Bytes fastestWave = MakeRiffWave({{"fmt ", WithRate(format, 768000)}, {"data", samples}});
    const Bytes fastOgg = WithOggRate(ogg, 0x22440000); // 574,881,792 Hz
    const auto withChannels = [&](std::uint32_t channels) {
        return MakeRiffWave({{"fmt ", WithChannels(format, channels)}, {"data", samples}});
    };
    const auto effect = chime::SoundUse::Effect;
    const auto song = chime::SoundUse::Song;
    const struct {
        const char* name;
        Bytes bytes;
        chime::SoundUse use;
        // A piece that the message must contain. As in the MIDI test, an empty piece must also
        // leave the message empty.
        const char* error; // "" when the bytes go to the mixer
    } cases[] = {
        {"RIFF WAVE", wave, effect, ""},
        {"RIFF WAVE at 8000 Hz", MakeWave(10, 8000), effect, ""},
        {"Ogg Vorbis", ogg, effect, ""},
        {"an odd chunk and its pad byte before the data", padded, effect, ""},
        {"a chunk beyond the file", lying, effect, "past the end"},
        {"RIFF WAVE at 1000 Hz", MakeWave(10, 1000), effect, "below 4000 Hz"},
        {"Ogg Vorbis at 1000 Hz", slowOgg, effect, "below 4000 Hz"},
        {"RIFF WAVE at 768000 Hz", fastestWave, effect, ""},
        {"RIFF WAVE above 768000 Hz", fastWave, effect, "above 768000 Hz"},
        {"Ogg Vorbis at 575 MHz", fastOgg, effect, "above 768000 Hz"},
        {"a bare WAVE form", kBareWave, effect, "neither"},
        {"AIFF", aiff, effect, "neither"},
        {"VOC", voc, effect, "neither"},
        {"a tracker module", module, effect, "neither"},
        {"MIDI as an effect", midi, effect, "neither"},
        {"Ogg Opus", opus, effect, "not Vorbis"},
        {"nothing", Bytes(), effect, "neither"},
        {"a MIDI song", midi, song, ""},
        {"a WAVE song", wave, song, ""},
        {"a WAVE song at 1000 Hz, streamed", MakeWave(10, 1000), song, ""},
        {"an Ogg song", ogg, song, ""},
        {"a WAVE song at 768000 Hz", fastestWave, song, ""},
        {"a WAVE song above 768000 Hz", fastWave, song, "above 768000 Hz"},
        // The music reader keeps the count in a byte and divides by it.
        {"a WAVE song of no channels", withChannels(0), song, "0 channels"},
        {"a WAVE song of 256 channels", withChannels(256), song, "256 channels"},
        {"a WAVE song of 22016 channels", withChannels(22016), song, "22016 channels"},
        {"a WAVE song of 255 channels", withChannels(255), song, ""},
        {"a WAVE effect of no channels", withChannels(0), effect, "0 channels"},
        {"an Ogg song at 575 MHz", fastOgg, song, "above 768000 Hz"},
        {"an odd chunk without its pad byte, as the music reader reads it", unpadded, song, ""},
        {"an odd chunk and its pad byte, where the music reader reads a header", padded, song,
         "past the end"},
        {"a MIDI song the synthesiser cannot load", smpte, song, "SMPTE"},
        {"an AIFF song", aiff, song, "neither"},
        {"a bare WAVE song", kBareWave, song, "neither"},
        {"an Ogg Opus song", opus, song, "not Vorbis"},
        {"a RIFF RMID song still wrapped", WrapRmid(midi), song, "neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A case passes exactly when its expected piece is empty. Songs and effects are judged
        // differently: a 1000 Hz WAVE passes as a song but not as an effect.
        EXPECT_EQ(*c.error == 0, chime::CheckSoundForm(c.bytes.data(), c.bytes.size(), c.use, error));
        // find of an empty piece returns 0, so only the next check covers the cases that must
        // pass.
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        if (!*c.error) {
            EXPECT_TRUE(error.empty()) << error;
        }
    }
}

TEST(SoundForm, AWaveReachesTheMixerAsItsFormatAndDataAlone) {
    const Bytes wave = MakeWave(10);
    const Bytes format(wave.begin() + 20, wave.begin() + 36);
    const Bytes samples = {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0};
    const Bytes other = {0x50, 0, 0x60, 0};
    // The form the mixer should get is the fmt chunk and the data chunk alone.
    const Bytes bare = MakeRiffWave({{"fmt ", format}, {"data", samples}});
    // A title whose text runs to the end of its chunk, without a NUL.
    const Bytes title = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 6, 0, 0, 0, 'T', 'u', 'n', 'e', '!', '!'};
    // A sampler chunk (nine words) whose loop count claims 2^31 - 1 loops and holds none.
    Bytes sampler(36, 0);
    sampler[28] = sampler[29] = sampler[30] = 0xFF, sampler[31] = 0x7F;
    const Bytes id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0x7F};
    // A format chunk of odd length: an extra byte after the sixteen.
    Bytes oddFormat = format;
    // An odd-length format body, 17 bytes: MakeRiffWave pads it unless told not to.
    oddFormat.push_back(0);
    const auto effect = chime::SoundUse::Effect;
    const auto song = chime::SoundUse::Song;
    const Bytes ogg = MakeOgg(10);
    const Bytes midi = MakeMidi();
    const Bytes tagged = MakeRiffWave({{"JUNK", {1, 2}},
                                       {"fmt ", format},
                                       {"LIST", title},
                                       {"smpl", sampler},
                                       {"data", samples},
                                       {"id3 ", id3}});
    const struct {
        const char* name;
        Bytes bytes;
        chime::SoundUse use;
        // The mixer form is expected only from the first fmt chunk and the first data chunk after
        // it. Any data before the format is dropped.
        Bytes expected; // what the mixer gets; empty when refused
        const char* error;
    } cases[] = {
        {"a plain wave", wave, effect, wave, ""},
        {"a plain wave song", wave, song, wave, ""},
        {"tags, a sampler chunk and ID3 dropped", tagged, effect, bare, ""},
        {"the same as a song", tagged, song, bare, ""},
        {"an odd chunk and its pad byte before the data",
         MakeRiffWave({{"fmt ", format}, {"LIST", {'a', 'b', 'c'}}, {"data", samples}}), effect, bare, ""},
        {"an odd chunk without its pad byte, as the music reader reads it",
         MakeRiffWave({{"fmt ", format}, {"LIST", {'a', 'b', 'c'}}, {"data", samples}}, false), song, bare,
         ""},
        {"an odd format chunk keeps its pad byte for the sound loader",
         MakeRiffWave({{"fmt ", oddFormat}, {"data", samples}}), effect,
         MakeRiffWave({{"fmt ", oddFormat}, {"data", samples}}), ""},
        {"and has none for the music reader, which reads on right after it",
         MakeRiffWave({{"fmt ", oddFormat}, {"data", samples}}, false), song,
         MakeRiffWave({{"fmt ", oddFormat}, {"data", samples}}, false), ""},
        {"the first format chunk and the first data chunk after it",
         MakeRiffWave(
             {{"data", other}, {"fmt ", format}, {"data", samples}, {"fmt ", oddFormat}, {"data", other}}),
         effect, bare, ""},
        {"the title that ran the music reader past its chunk, as a song",
         ListTitleWithoutNul(),
         song,
         {},
         "no format chunk"},
        {"and as an effect", ListTitleWithoutNul(), effect, {}, "no format chunk"},
        {"no data after the format",
         MakeRiffWave({{"data", samples}, {"fmt ", format}}),
         song,
         {},
         "no data chunk after its format chunk"},
        {"a chunk beyond the file is still refused first",
         Bytes(wave.begin(), wave.end() - 1),
         song,
         {},
         "past the end"},
        {"Ogg Vorbis as it is", ogg, effect, ogg, ""},
        {"a MIDI song as it is", midi, song, midi, ""},
        {"a form the mixer does not get", midi, effect, {}, "neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // MakeMixerForm rewrites the buffer in place, so each case works on a copy.
        Bytes bytes = c.bytes;
        std::string error;
        // It succeeds exactly when a form is expected. A refused file must come back byte for byte
        // as it was.
        EXPECT_EQ(!c.expected.empty(), chime::MakeMixerForm(bytes, c.use, error));
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        if (c.expected.empty())
            EXPECT_EQ(c.bytes, bytes) << "a refused file is left as it was";
        else
            EXPECT_EQ(c.expected, bytes);
    }
}

} // namespace
} // namespace chimetest
