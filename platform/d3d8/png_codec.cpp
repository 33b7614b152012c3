/*
 * Reads and writes PNG through libpng, using memory callbacks instead of files. Before libpng sees
 * any data, Start checks the signature and walks the chunk lengths so that no chunk claims more
 * bytes than the file holds. It then creates the read structs, installs OnError, which stores the
 * message and longjmps, and caps picture sides and chunk allocations. ProbePng and DecodePng each
 * own a ReadState that frees libpng's structs on every path. Decoding writes B, G, R, A bytes
 * straight into the Picture's rows.
 */
#include "d3d8/picture_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

// Rows are filled as bytes B, G, R, A, which read as 0xAARRGGBB words only on a little-endian
// machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are stored as bytes B, G, R, A");

namespace d3d8 {

namespace {

// 8 MiB.
constexpr png_alloc_size_t kMaxPngChunk = 8u * 1024 * 1024;

struct Reader {
    const uint8_t* data;
    size_t size;
    // The number of bytes already handed to libpng; it never exceeds size.
    size_t offset;
};

struct Messages {
    std::string* error;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // Comparing against what remains avoids overflowing offset plus count; png_error does not
    // return.
    if (count > reader->size - reader->offset) png_error(png, "the file ends early");
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

void OnError(png_structp png, png_const_charp message) {
    auto* messages = static_cast<Messages*>(png_get_error_ptr(png));
    // A null message still leaves some text in the caller's string.
    if (messages && messages->error) *messages->error = message ? message : "PNG error";
    // Jumps to the setjmp of the helper that is running.
    png_longjmp(png, 1);
}

// Warnings are ignored.
void OnWarning(png_structp, png_const_charp) {}

// Everything that lives across setjmp is owned by the caller, so a longjmp leaks nothing.
struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Reader reader{};
    Messages messages{};
    std::vector<png_bytep> rows;

    ~ReadState() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

uint32_t BigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// libpng reads an ancillary chunk whole into a buffer of the length its header claims (and clears
// it) before it finds the data missing: a 90-byte file could cost 256 MiB. Every chunk up to IEND
// must lie inside the file.
bool ChunksFit(const uint8_t* data, size_t size) {
    // The walk starts after the 8-byte signature, which Start has already checked.
    size_t at = 8;
    // The walk needs at least a length and a type; fewer than 8 trailing bytes end it, and the
    // file is accepted.
    while (size - at >= 8) {
        const uint32_t length = BigEndian32(data + at);
        // The subtractions cannot overflow. For example, with size 100, at 8 and length 13: 13 is
        // at most 84, and 84 minus 13 leaves at least 4 for the CRC, so at moves to 33.
        if (length > size - at - 8 || size - at - 8 - length < 4) return false; // data, then CRC
        // Bytes after IEND are not checked.
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 12 + static_cast<size_t>(length);
    }
    return true;
}

bool Start(ReadState& s, const uint8_t* data, size_t size, std::string& error) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (!ChunksFit(data, size)) {
        error = "a chunk runs past the end of the file";
        return false;
    }
    s.messages.error = &error;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.messages, OnError, OnWarning);
    // If creation fails here, no jump point exists yet, so failures return directly.
    if (!s.png) {
        error = "out of memory";
        return false;
    }
    s.info = png_create_info_struct(s.png);
    if (!s.info) {
        error = "out of memory";
        return false;
    }
    s.reader = Reader{data, size, 0};
    png_set_read_fn(s.png, &s.reader, ReadFromMemory);
    // png_read_info raises an error for any side above 8192.
    png_set_user_limits(s.png, kMaxPictureSide, kMaxPictureSide);
    // Text and colour-profile chunks are inflated into memory; this bounds what they may grow to.
    png_set_chunk_malloc_max(s.png, kMaxPngChunk);
    return true;
}

bool ReadHeader(ReadState& s, int& width, int& height) {
    // The jump point lives in a frame that is still running when libpng calls OnError; error is
    // set by then.
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_info(s.png, s.info);
    width = static_cast<int>(png_get_image_width(s.png, s.info));
    height = static_cast<int>(png_get_image_height(s.png, s.info));
    return true;
}

bool ReadPixels(ReadState& s, Picture& picture) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    // DecodePng never calls ReadHeader, so this function reads the info itself on a fresh state.
    png_read_info(s.png, s.info);
    const png_uint_32 width = png_get_image_width(s.png, s.info);
    const png_uint_32 height = png_get_image_height(s.png, s.info);
    const int colourType = png_get_color_type(s.png, s.info);
    // Every colour type becomes 8-bit B, G, R, A; tRNS becomes alpha; gamma is ignored.
    png_set_expand(s.png);
    png_set_strip_16(s.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.png);
    png_set_bgr(s.png);
    // Colour types without alpha get 0xFF as a fourth byte; those with alpha keep their own.
    png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image return whole rows for interlaced files too.
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    // Confirms 4 bytes per pixel before any rows point into the picture; for example, width 100
    // must give 400 bytes.
    if (png_get_rowbytes(s.png, s.info) != static_cast<size_t>(width) * 4)
        png_error(s.png, "unexpected row layout");
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.assign(static_cast<size_t>(width) * height, 0u);
    s.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        s.rows[y] = reinterpret_cast<png_bytep>(picture.pixels.data() + static_cast<size_t>(y) * width);
    png_read_image(s.png, s.rows.data());
    // Reads the chunks that follow the image data.
    png_read_end(s.png, nullptr);
    return true;
}

struct WriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Messages messages{};
    std::vector<uint8_t> row;

    ~WriteState() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // Each block libpng emits is appended to out.
    out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

bool WritePixels(WriteState& s, const uint32_t* pixels, int width, int height, int pitch, bool opaque,
                 std::vector<uint8_t>& out) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    // out is the I/O pointer that WriteToVector reads back.
    png_set_write_fn(s.png, &out, WriteToVector, FlushNothing);
    // With opaque set, the file is RGB and holds no alpha at all.
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    const int channels = opaque ? 3 : 4;
    s.row.resize(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height; ++y) {
        const uint32_t* p = pixels + static_cast<size_t>(y) * pitch;
        uint8_t* o = s.row.data();
        for (int x = 0; x < width; ++x) {
            *o++ = static_cast<uint8_t>(p[x] >> 16);
            *o++ = static_cast<uint8_t>(p[x] >> 8);
            *o++ = static_cast<uint8_t>(p[x]);
            // The alpha byte goes last, after R, G and B.
            if (!opaque) *o++ = static_cast<uint8_t>(p[x] >> 24);
        }
        png_write_row(s.png, s.row.data());
    }
    png_write_end(s.png, nullptr);
    return true;
}

} // namespace

bool ProbePng(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
    ReadState s;
    if (!Start(s, data, size, error)) return false;
    // On false, the error string holds OnError's message.
    return ReadHeader(s, width, height);
}

bool DecodePng(const uint8_t* data, size_t size, Picture& picture, std::string& error) {
    ReadState s;
    if (!Start(s, data, size, error)) return false;
    if (ReadPixels(s, picture)) return true;
    // Clears any rows left partly decoded.
    picture = Picture{};
    return false;
}

bool EncodePng(const uint32_t* pixels, int width, int height, int pitch, bool opaque,
               std::vector<uint8_t>& out, std::string& error) {
    WriteState s;
    s.messages.error = &error;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.messages, OnError, OnWarning);
    // This returns false with error unset, so EncodePicture supplies its fallback message.
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return false;
    // Cleared before writing, because WriteToVector only appends.
    out.clear();
    return WritePixels(s, pixels, width, height, pitch, opaque, out);
}

} // namespace d3d8
