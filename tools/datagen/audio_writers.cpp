/*
 * Turns a mono float Wave into file bytes: either a RIFF WAVE with a 44-byte header and 16-bit
 * little-endian PCM, or an Ogg Vorbis stream made with libvorbis and libogg. Both paths clamp
 * samples to -1..1. The Ogg path puts the three Vorbis header packets on pages first. It then
 * feeds samples in chunks and drains finished packets into pages after each chunk. At the end it
 * signals end of input and flushes what the stream still holds.
 */
#include "audio_writers.h"

#include "byte_order.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datagen {

namespace {
void Tag(Bytes& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// The scale is 32767, so -1.0 gives -32767; lround rounds halves away from zero, e.g. 0.5 gives
// 16383.5, stored as 16384.
int16_t ToPcm(float s) {
    const double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
    return static_cast<int16_t>(std::lround(v));
}

void AppendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

Bytes EncodeWav(const Wave& w) {
    const uint32_t dataBytes = static_cast<uint32_t>(w.size() * 2);
    Bytes b;
    Tag(b, "RIFF");
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data header
    // make 36, plus the sample bytes.
    PutLe32(b, 36 + dataBytes);
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    PutLe32(b, 16);
    PutLe16(b, 1); // PCM
    PutLe16(b, 1); // mono
    PutLe32(b, kSampleRate);
    // The byte rate here and the block align below both assume one channel of two bytes per
    // sample.
    PutLe32(b, kSampleRate * 2);
    PutLe16(b, 2);
    PutLe16(b, 16);
    Tag(b, "data");
    PutLe32(b, dataBytes);
    for (float s : w) PutLe16(b, static_cast<uint16_t>(ToPcm(s)));
    return b;
}

Bytes EncodeOgg(const Wave& w, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // On failure only vi has been set up, so only vi is cleared before throwing.
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis: encoder set-up failed");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    Bytes out;
    ogg_packet header, comment, code;
    // The identification, comment and setup packets must lead the stream; the flush ends their
    // pages before any audio packet goes in.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    // e.g. 2500 samples go in as 1024, 1024 and 452, and the pass after that makes the zero-length
    // write.
    const size_t chunk = 1024;
    size_t pos = 0;
    bool submittedEnd = false, eos = false;
    while (!eos) {
        if (pos < w.size()) {
            const size_t n = std::min(chunk, w.size() - pos);
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = std::clamp(w[pos + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        } else {
            // Writing zero samples tells the encoder that input has ended, so its last packets
            // carry the end-of-stream mark.
            vorbis_analysis_wrote(&vd, 0);
            submittedEnd = true;
        }
        // Drains every block ready so far and every page libogg can complete; the page marked
        // end-of-stream stops the outer loop.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (submittedEnd && !eos) {
            // Every packet is in the stream; write out what it still holds.
            while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace datagen
