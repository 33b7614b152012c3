// Picture files: PNG (libpng), JPEG (libjpeg) and BMP (our own bounded reader) are read,
// recognised by their first bytes; BMP, PNG, JPEG, TGA, PPM and uncompressed DDS are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3d8 {

enum class PictureFormat { Unknown, Png, Jpeg, Bmp };
enum class SaveFormat { Bmp, Dib, Png, Jpeg, Tga, Ppm, Dds };

// Pixels 0xAARRGGBB, row by row, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Pictures above this in either direction are refused.
constexpr int kMaxPictureSide = 8192;

PictureFormat SniffPicture(const uint8_t* data, size_t size);
// Width and height from the header alone. False (with the reason in error) when the data is
// not a picture we read or its header does not fit the data.
bool ProbePicture(const uint8_t* data, size_t size, int& width, int& height, PictureFormat& format,
                  std::string& error);
bool DecodePicture(const uint8_t* data, size_t size, Picture& picture, std::string& error);

// Encodes pixels (pitch in pixels); with opaque every alpha is written as 255.
bool EncodePicture(SaveFormat format, const uint32_t* pixels, int width, int height, int pitch, bool opaque,
                   std::vector<uint8_t>& out, std::string& error);
// Writes through a temporary file and a rename, so a failed write leaves an old file whole.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Codec entry points (one source each).
bool ProbePng(const uint8_t* data, size_t size, int& width, int& height, std::string& error);
bool DecodePng(const uint8_t* data, size_t size, Picture& picture, std::string& error);
bool EncodePng(const uint32_t* pixels, int width, int height, int pitch, bool opaque,
               std::vector<uint8_t>& out, std::string& error);
bool ProbeJpeg(const uint8_t* data, size_t size, int& width, int& height, std::string& error);
bool DecodeJpeg(const uint8_t* data, size_t size, Picture& picture, std::string& error);
bool EncodeJpeg(const uint32_t* pixels, int width, int height, int pitch, int quality,
                std::vector<uint8_t>& out, std::string& error);
bool ProbeBmp(const uint8_t* data, size_t size, int& width, int& height, std::string& error);
bool DecodeBmp(const uint8_t* data, size_t size, Picture& picture, std::string& error);
bool EncodeBmp(const uint32_t* pixels, int width, int height, int pitch, std::vector<uint8_t>& out);
bool EncodeTga(const uint32_t* pixels, int width, int height, int pitch, bool opaque,
               std::vector<uint8_t>& out);
bool EncodePpm(const uint32_t* pixels, int width, int height, int pitch, std::vector<uint8_t>& out);
bool EncodeDds(const uint32_t* pixels, int width, int height, int pitch, bool opaque,
               std::vector<uint8_t>& out);

} // namespace d3d8
