/*
 * Reads and writes JPEG through libjpeg, turning its fatal errors into false returns. Each public
 * call owns a ReadState or WriteState on its stack, and that state's destructor frees libjpeg's
 * objects. Every helper sets its own setjmp point before it calls libjpeg; OnError copies the
 * message into the caller's string and jumps back to that point. Reading must run Start, then
 * ReadHeader, then ReadPixels on one state, because only Start installs the handlers. Decoded
 * pixels are opaque 0xAARRGGBB, and encoding drops alpha.
 */
#include "d3d8/picture_codec.h"

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>

namespace d3d8 {

namespace {

// base must stay the first member: OnError and OnMessage cast cinfo->err, which points at base,
// back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    std::string* error;
    // Set when libjpeg warns that the data ran out, and checked only after the whole picture has
    // been read.
    bool truncated;
};

void OnError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    if (manager->error) *manager->error = text;
    // error_exit must not return to libjpeg; this resumes at the running helper's setjmp with
    // value 1, and that helper then returns false.
    longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    // A file that ends early is padded by libjpeg with grey; we refuse it instead.
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Only this warning is kept; every other message is dropped rather than printed.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) manager->truncated = true;
}

// Owned across setjmp by the caller, so a longjmp leaks nothing.
struct ReadState {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    // Lets the destructor skip jpeg_destroy_decompress when Start refused the data and nothing was
    // created.
    bool created = false;
    std::vector<uint8_t> row;

    ~ReadState() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

bool Start(ReadState& s, const uint8_t* data, size_t size, std::string& error) {
    // Applies the same three-byte check as SniffPicture, so a direct call with other data never
    // reaches libjpeg.
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
        error = "not a JPEG file";
        return false;
    }
    s.cinfo.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = OnError;
    s.errors.base.emit_message = OnMessage;
    s.errors.error = &error;
    return true;
}

bool ReadHeader(ReadState& s, const uint8_t* data, size_t size, std::string& error) {
    // Any libjpeg error below lands back here with a nonzero value, and error already holds
    // libjpeg's text.
    if (setjmp(s.errors.jump)) return false;
    jpeg_create_decompress(&s.cinfo);
    // Set straight after creation, so a later longjmp still leaves the destructor to free the
    // struct.
    s.created = true;
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s.cinfo, TRUE);
    // Refused before any pixels are allocated; for example, a 9000 by 10 picture fails here.
    if (s.cinfo.image_width == 0 || s.cinfo.image_height == 0 || s.cinfo.image_width > kMaxPictureSide ||
        s.cinfo.image_height > kMaxPictureSide) {
        error = "picture size out of range";
        return false;
    }
    // The conversion below handles only grey and RGB output.
    if (s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK) {
        error = "CMYK JPEG pictures are not supported";
        return false;
    }
    return true;
}

bool ReadPixels(ReadState& s, Picture& picture, std::string& error) {
    // A new jump point is needed because ReadHeader's frame is gone, and jumping into a finished
    // frame is undefined.
    if (setjmp(s.errors.jump)) return false;
    const bool grey = s.cinfo.jpeg_color_space == JCS_GRAYSCALE;
    s.cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&s.cinfo);
    const int width = static_cast<int>(s.cinfo.output_width);
    const int height = static_cast<int>(s.cinfo.output_height);
    const int channels = s.cinfo.output_components;
    // The loop below assumes exactly one or three bytes per pixel.
    if (channels != (grey ? 1 : 3)) {
        error = "unexpected JPEG layout";
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, 0u);
    s.row.resize(static_cast<size_t>(width) * channels);
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        // output_scanline is the index of the row about to be read; it must be read before
        // jpeg_read_scanlines advances it.
        const int y = static_cast<int>(s.cinfo.output_scanline);
        JSAMPROW rows[1] = {s.row.data()};
        if (jpeg_read_scanlines(&s.cinfo, rows, 1) != 1) {
            error = "the file ends early";
            return false;
        }
        uint32_t* out = picture.pixels.data() + static_cast<size_t>(y) * width;
        const uint8_t* in = s.row.data();
        for (int x = 0; x < width; ++x) {
            uint32_t r, g, b;
            if (grey) {
                r = g = b = in[x];
            } else {
                r = in[3 * x];
                g = in[3 * x + 1];
                b = in[3 * x + 2];
            }
            // For example, grey 0x80 becomes 0xFF808080, and RGB 12 34 56 (hex) becomes
            // 0xFF123456.
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    jpeg_finish_decompress(&s.cinfo);
    // A truncated file still decodes to the end, so this flag is the only sign that anything is
    // missing.
    if (s.errors.truncated) {
        error = "the file ends early";
        return false;
    }
    return true;
}

struct WriteState {
    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    bool created = false;
    // jpeg_mem_dest allocates this with malloc and updates size as data is written.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row;

    ~WriteState() {
        if (created) jpeg_destroy_compress(&cinfo);
        // free accepts null, for when compression never started.
        std::free(buffer);
    }
};

bool WritePixels(WriteState& s, const uint32_t* pixels, int width, int height, int pitch, int quality) {
    if (setjmp(s.errors.jump)) return false;
    jpeg_create_compress(&s.cinfo);
    s.created = true;
    jpeg_mem_dest(&s.cinfo, &s.buffer, &s.size);
    s.cinfo.image_width = static_cast<JDIMENSION>(width);
    s.cinfo.image_height = static_cast<JDIMENSION>(height);
    // Three RGB components, so alpha never reaches the file.
    s.cinfo.input_components = 3;
    s.cinfo.in_color_space = JCS_RGB;
    // libjpeg needs in_color_space set before jpeg_set_defaults, and the defaults must come before
    // the quality so they do not overwrite it.
    jpeg_set_defaults(&s.cinfo);
    jpeg_set_quality(&s.cinfo, quality, TRUE);
    jpeg_start_compress(&s.cinfo, TRUE);
    s.row.resize(static_cast<size_t>(width) * 3);
    while (s.cinfo.next_scanline < s.cinfo.image_height) {
        // pitch is counted in pixels, and next_scanline is the index of the row libjpeg expects
        // next.
        const uint32_t* p = pixels + static_cast<size_t>(s.cinfo.next_scanline) * pitch;
        for (int x = 0; x < width; ++x) {
            s.row[3 * x] = static_cast<uint8_t>(p[x] >> 16);
            s.row[3 * x + 1] = static_cast<uint8_t>(p[x] >> 8);
            s.row[3 * x + 2] = static_cast<uint8_t>(p[x]);
        }
        JSAMPROW rows[1] = {s.row.data()};
        jpeg_write_scanlines(&s.cinfo, rows, 1);
    }
    jpeg_finish_compress(&s.cinfo);
    return true;
}

} // namespace

// Reads only the header, so no pixel memory is allocated.
bool ProbeJpeg(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
    ReadState s;
    if (!Start(s, data, size, error) || !ReadHeader(s, data, size, error)) return false;
    width = static_cast<int>(s.cinfo.image_width);
    height = static_cast<int>(s.cinfo.image_height);
    return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, Picture& picture, std::string& error) {
    ReadState s;
    if (Start(s, data, size, error) && ReadHeader(s, data, size, error) && ReadPixels(s, picture, error))
        return true;
    // Clears any partly filled rows left by a failed ReadPixels.
    picture = Picture{};
    return false;
}

bool EncodeJpeg(const uint32_t* pixels, int width, int height, int pitch, int quality,
                std::vector<uint8_t>& out, std::string& error) {
    WriteState s;
    // The same handler setup as Start, without the signature check.
    s.cinfo.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = OnError;
    s.errors.base.emit_message = OnMessage;
    s.errors.error = &error;
    if (!WritePixels(s, pixels, width, height, pitch, quality)) return false;
    // The bytes are copied out because the destructor frees libjpeg's buffer.
    out.assign(s.buffer, s.buffer + s.size);
    return true;
}

} // namespace d3d8
