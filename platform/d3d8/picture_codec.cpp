/*
 * Picks a codec from the file's first bytes and forwards to it, adding the shared size limit and a
 * fallback error message. DecodePicture first reads the header through ProbePicture, so every
 * format is held to kMaxPictureSide. It then decodes with the format the probe found.
 * WriteFileAtomically is separate from the codecs: it writes the bytes to the path plus ".tmp",
 * syncs them, then renames the file over the path.
 */
#include "d3d8/picture_codec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace d3d8 {

PictureFormat SniffPicture(const uint8_t* data, size_t size) {
    // The eight-byte PNG signature.
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!data) return PictureFormat::Unknown;
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return PictureFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PictureFormat::Jpeg;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

bool ProbePicture(const uint8_t* data, size_t size, int& width, int& height, PictureFormat& format,
                  std::string& error) {
    // Zeroed first, so callers see 0 by 0 on every failure, including the Unknown return.
    width = height = 0;
    format = SniffPicture(data, size);
    bool ok = false;
    switch (format) {
    case PictureFormat::Png:
        ok = ProbePng(data, size, width, height, error);
        break;
    case PictureFormat::Jpeg:
        ok = ProbeJpeg(data, size, width, height, error);
        break;
    case PictureFormat::Bmp:
        ok = ProbeBmp(data, size, width, height, error);
        break;
    case PictureFormat::Unknown:
        error = "not a PNG, JPEG or BMP picture";
        return false;
    }
    // The limit is applied here to every format; for example, a BMP 10000 pixels wide fails even
    // if ProbeBmp accepted it.
    if (ok && (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)) {
        error = "picture size out of range";
        ok = false;
    }
    if (!ok) width = height = 0;
    return ok;
}

bool DecodePicture(const uint8_t* data, size_t size, Picture& picture, std::string& error) {
    // Cleared first, so any failure leaves an empty picture.
    picture = Picture{};
    int width = 0, height = 0;
    PictureFormat format = PictureFormat::Unknown;
    // Unknown never reaches the switch below, because the probe has already returned false for it.
    if (!ProbePicture(data, size, width, height, format, error)) return false;
    bool ok = false;
    switch (format) {
    case PictureFormat::Png:
        ok = DecodePng(data, size, picture, error);
        break;
    case PictureFormat::Jpeg:
        ok = DecodeJpeg(data, size, picture, error);
        break;
    case PictureFormat::Bmp:
        ok = DecodeBmp(data, size, picture, error);
        break;
    case PictureFormat::Unknown:
        break;
    }
    if (!ok) picture = Picture{};
    return ok;
}

bool EncodePicture(SaveFormat format, const uint32_t* pixels, int width, int height, int pitch, bool opaque,
                   std::vector<uint8_t>& out, std::string& error) {
    // pitch is in pixels; a pitch below width would make rows overlap.
    if (!pixels || width <= 0 || height <= 0 || pitch < width) {
        error = "nothing to save";
        return false;
    }
    bool ok = false;
    switch (format) {
    case SaveFormat::Bmp:
    // DIB is written exactly as BMP.
    case SaveFormat::Dib:
        ok = EncodeBmp(pixels, width, height, pitch, out);
        break;
    case SaveFormat::Png:
        ok = EncodePng(pixels, width, height, pitch, opaque, out, error);
        break;
    case SaveFormat::Jpeg:
        ok = EncodeJpeg(pixels, width, height, pitch, 90, out, error);
        break;
    case SaveFormat::Tga:
        ok = EncodeTga(pixels, width, height, pitch, opaque, out);
        break;
    case SaveFormat::Ppm:
        ok = EncodePpm(pixels, width, height, pitch, out);
        break;
    case SaveFormat::Dds:
        ok = EncodeDds(pixels, width, height, pitch, opaque, out);
        break;
    }
    // The BMP, TGA, PPM and DDS encoders take no error string; a message set by the PNG or JPEG
    // codec is kept.
    if (!ok && error.empty()) error = "the picture could not be encoded";
    return ok;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // The temporary file sits beside the target, because rename cannot move a file across file
    // systems.
    const std::string temporary = path + ".tmp";
    // O_TRUNC discards a temporary file left over from an earlier failed run.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot create ") + temporary + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes also counts as failure, so the loop cannot spin.
        if (n <= 0) {
            error = std::string("cannot write ") + temporary + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The data is synced before the rename, so the new name never points at unwritten data.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        error = std::string("cannot write ") + temporary + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // rename replaces an existing file at path in one step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::string("cannot replace ") + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace d3d8
