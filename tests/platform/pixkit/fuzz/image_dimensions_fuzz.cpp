// libFuzzer target: the picture-size reader (GetImageDimensions), which parses PNG, BMP and JPEG
// headers itself (a level's pictures are measured with it), reading the input as a file of the data
// root and as an entry of the archive. Both ways give the same answer, a size it gives is one the
// game can use, and where the picture decoder reads the header too it finds the same size.

#include "d3d8/picture_codec.h"
#include "pixkit/get_image_dimensions.h"
#include "tessel/kv_log.h"
#include "tessel/kv_win_app.h"
#include "tests/support/fuzz_scratch.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A zip archive of one stored entry.
std::string Archive(const std::string& name, const uint8_t* data, size_t size) {
    const uint32_t crc = static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(size)));
    std::string out;
    Put32(out, 0x04034b50);
    for (uint32_t v : {20u, 0u, 0u, 0u, 0u}) Put16(out, v); // version, flags, stored, time, date
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(size));
    Put32(out, static_cast<uint32_t>(size));
    Put16(out, static_cast<uint32_t>(name.size()));
    Put16(out, 0);
    out += name;
    out.append(reinterpret_cast<const char*>(data), size);
    const uint32_t directory = static_cast<uint32_t>(out.size());
    Put32(out, 0x02014b50);
    for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) Put16(out, v); // made by, needed, flags, stored, time, date
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(size));
    Put32(out, static_cast<uint32_t>(size));
    for (uint32_t v : {static_cast<uint32_t>(name.size()), 0u, 0u, 0u, 0u}) Put16(out, v);
    Put32(out, 0);
    Put32(out, 0); // the entry's header is at the start
    out += name;
    const uint32_t directorySize = static_cast<uint32_t>(out.size()) - directory;
    Put32(out, 0x06054b50);
    for (uint32_t v : {0u, 0u, 1u, 1u}) Put16(out, v);
    Put32(out, directorySize);
    Put32(out, directory);
    Put16(out, 0);
    return out;
}

struct Setup {
    fuzzsupport::Scratch scratch;
    KvLogCapture quiet{std::getenv("FUZZ_LOG") != nullptr};
    Setup() {
        // Both files exist before the resolver first lists the folder.
        fuzzsupport::Scratch::Write(scratch.DataRoot() + "picture.bin", nullptr, 0);
        fuzzsupport::Scratch::Write(scratch.DataRoot() + "ZOR001.DAT", nullptr, 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    setup->quiet.Clear();
    // A zip entry's size is 32-bit; the reader's own limits lie far below.
    if (size > 64 * 1024 * 1024) return -1;
    const std::string root = setup->scratch.DataRoot();
    fuzzsupport::Scratch::Write(root + "picture.bin", data, size);
    const std::string zip = Archive("Packed/picture.bin", data, size);
    fuzzsupport::Scratch::Write(root + "ZOR001.DAT", reinterpret_cast<const uint8_t*>(zip.data()),
                                zip.size());
    KvWinApp::SetArchiveFile("ZOR001.DAT");

    int width = -1, height = -1;
    const bool found = GetImageDimensions("picture.bin", width, height);
    int packedWidth = -1, packedHeight = -1;
    const bool packedFound = GetImageDimensions("Packed\\picture.bin", packedWidth, packedHeight);
    Check(found == packedFound && width == packedWidth && height == packedHeight);
    if (found)
        Check(width > 0 && height > 0 && width <= d3d8::kMaxPictureSide && height <= d3d8::kMaxPictureSide);
    else
        Check(width == 0 && height == 0);

    // The decoder's own header reading: PNG and BMP headers it takes are taken here too, with the
    // same size. (libjpeg passes over bytes between markers that this reader stops at.)
    int probedWidth = 0, probedHeight = 0;
    d3d8::PictureFormat format = d3d8::PictureFormat::Unknown;
    std::string error;
    if (d3d8::ProbePicture(data, size, probedWidth, probedHeight, format, error)) {
        if (format != d3d8::PictureFormat::Jpeg) Check(found);
        if (found) Check(probedWidth == width && probedHeight == height);
    }
    return 0;
}
