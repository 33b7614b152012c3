/*
 * Builds small in-memory sound files for the chime tests, plus a temporary folder to write them
 * into. Little-endian writers lay out RIFF headers (WAVE, and RMID around a song), and a
 * big-endian writer lays out MIDI. The Ogg file comes from libvorbis and libogg encoding a sine
 * wave. WithOggRate edits that encoder's first page and then recomputes its checksum. DataRoot
 * makes a temporary folder, makes it the data root for as long as the object lives, and removes
 * the folder when the object is destroyed.
 */
#include "sound_fixtures.h"

#include "tessel/kv_path.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace chimetest {
namespace {

// Little-endian, low byte first, as RIFF wants. Only the low 16 bits of `value` are written.
void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Big-endian, as standard MIDI lengths are.
void PutBe32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Copies exactly four characters with no NUL, so `tag` must have at least four.
void PutTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A 440 Hz sine at a quarter of full scale, shared by the WAVE and Ogg fixtures.
float Sample(int i, int rate) {
    return 0.25f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * i / rate));
}

void AppendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

// At the default 22050 Hz, 10 ms gives 220 frames, 440 data bytes and a 484-byte file.
Bytes MakeWave(int ms, int rate) {
    const int frames = rate * ms / 1000;
    Bytes out;
    PutTag(out, "RIFF");
    // 36 is "WAVE" (4), the fmt chunk with its header (24) and the data header (8).
    Put32(out, static_cast<std::uint32_t>(36 + frames * 2));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    // Byte rate and block align for mono 16-bit: 2 bytes per frame.
    Put32(out, static_cast<std::uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(frames * 2));
    for (int i = 0; i < frames; ++i)
        Put16(out, static_cast<unsigned>(static_cast<std::int16_t>(Sample(i, rate) * 32767.0f)) & 0xFFFF);
    return out;
}

Bytes MakeOgg(int ms, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Mono VBR at quality 0.1; a failed setup throws instead of returning a broken stream.
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) throw std::runtime_error("vorbis encoder");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    Bytes out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    // 22050 Hz and 10 ms give 220 frames, all written to channel 0.
    const int frames = rate * ms / 1000;
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i) buffer[0][i] = Sample(i, rate);
    vorbis_analysis_wrote(&dsp, frames);
    // A write of 0 frames marks the end of the stream so the encoder emits its last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);
    // The encoder state is freed in the reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Bytes WithOggRate(Bytes ogg, std::uint32_t rate) {
    // The first page holds the identification packet alone: 0x01 "vorbis", the version, the
    // channels, then the rate.
    if (ogg.size() < 27) throw std::runtime_error("not an Ogg page");
    // An Ogg page header is 27 bytes plus one lacing value per segment, and the lacing values add
    // up to the body length. The fixture's single segment gives a 28-byte header.
    const std::size_t headerLength = 27 + static_cast<std::size_t>(ogg[26]);
    std::size_t bodyLength = 0;
    for (std::size_t i = 27; i < headerLength; ++i) bodyLength += ogg[i];
    // The rate lies at body bytes 12 to 15, after the packet type (1), "vorbis" (6), the version
    // (4) and the channel count (1). A body shorter than 16 is refused.
    if (ogg.size() < headerLength + bodyLength || bodyLength < 16) throw std::runtime_error("short Ogg page");
    for (int i = 0; i < 4; ++i) ogg[headerLength + 12 + i] = static_cast<std::uint8_t>(rate >> (8 * i));
    ogg_page page;
    page.header = ogg.data();
    page.header_len = static_cast<long>(headerLength);
    page.body = ogg.data() + headerLength;
    page.body_len = static_cast<long>(bodyLength);
    // Without a new CRC the edited page would fail its checksum. `ogg` was taken by value, so the
    // caller's copy is left unchanged.
    ogg_page_checksum_set(&page);
    return ogg;
}

Bytes MakeMidi() {
    const std::uint8_t track[] = {
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tempo 500000 us per quarter
        0x00, 0xC0, 0x00,                         // piano
        0x00, 0x90, 0x3C, 0x60,                   // note on C4
        0x83, 0x60, 0x80, 0x3C, 0x00,             // after 480 ticks: note off
        0x00, 0xFF, 0x2F, 0x00,                   // end of track
    };
    Bytes out;
    PutTag(out, "MThd");
    PutBe32(out, 6);
    out.insert(out.end(), {0x00, 0x00, 0x00, 0x01, 0x01, 0xE0}); // type 0, one track, 480 ticks
    PutTag(out, "MTrk");
    // The track is 23 bytes, making the whole file 14 + 8 + 23 = 45 bytes.
    PutBe32(out, sizeof track);
    out.insert(out.end(), track, track + sizeof track);
    return out;
}

Bytes MakeRiffWave(std::initializer_list<std::pair<const char*, Bytes>> chunks, bool padded) {
    Bytes body;
    PutTag(body, "WAVE");
    for (const auto& chunk : chunks) {
        PutTag(body, chunk.first);
        Put32(body, static_cast<std::uint32_t>(chunk.second.size()));
        body.insert(body.end(), chunk.second.begin(), chunk.second.end());
        if (padded && (chunk.second.size() & 1)) body.push_back(0);
    }
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes WrapRmid(const Bytes& midi) {
    Bytes body;
    PutTag(body, "RMID");
    PutTag(body, "LIST");
    // 18 is "INFO" (4) plus the INAM header (8) plus its 6-byte padded body; INAM itself claims 5
    // bytes.
    Put32(body, 4 + 8 + 6);
    PutTag(body, "INFO");
    PutTag(body, "INAM");
    Put32(body, 5);
    body.insert(body.end(), {'T', 'u', 'n', 'e', 0, 0}); // odd size, padded
    PutTag(body, "data");
    Put32(body, static_cast<std::uint32_t>(midi.size()));
    body.insert(body.end(), midi.begin(), midi.end());
    // MakeMidi's 45 bytes are odd, so a pad byte follows while the data size stays 45.
    if (midi.size() & 1) body.push_back(0);
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes ListTitleWithoutNul() {
    return {'R', 'I',  'F', 'F', 0x54, 0,    0,    0,    'W',  'A',  'V', 'E', 'L', 'I', 'S',
            'T', 0x12, 0,   0,   0,    'I',  'N',  'F',  'O',  'I',  'N', 'A', 'M', 5,   0,
            0,   0,    'T', 'u', 'n',  0x82, 0xC3, 0xFF, 0xFF, 0xFF, '/', 0,   0,   'S'};
}

DataRoot::DataRoot() {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/chime-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp");
    m_path = std::string(made) + "/";
    std::filesystem::create_directories(m_path + "Sounds");
    // m_path ends in '/', so relative names are simply appended to it.
    KvSetDataRoot(m_path.c_str());
}

DataRoot::~DataRoot() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing inside a destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void DataRoot::Write(const std::string& relative, const Bytes& bytes) const {
    const std::filesystem::path path = m_path + relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode, and any earlier file at this path is replaced.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace chimetest
