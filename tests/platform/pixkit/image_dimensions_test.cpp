// Picture sizes from file headers, through the data resolver, without decoding.
#include "pixkit/get_image_dimensions.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v as four bytes, most significant first, the byte order of PNG's length and size fields.
void Be32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
// Appends v as four bytes, least significant first, the byte order of BMP's fields.
void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Appends only the low 16 bits of v, low byte first, so any higher bits are dropped.
void Le16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Builds the 8-byte signature and an IHDR chunk of length 13. Width and height are big-endian at
// offsets 16 and 20, followed by bit depth 8, colour type 6 and three zero bytes. No CRC follows,
// so the result is 29 bytes.
Bytes Png(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Be32(b, 13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    Be32(b, w);
    Be32(b, h);
    b.insert(b.end(), {8, 6, 0, 0, 0});
    return b; // the header only: nothing past it is read
}

// A 14-byte file header (pixel offset 54) and an info header of the given size. A negative w or h
// is stored as its two's-complement bits.
Bytes Bmp(int32_t w, int32_t h, uint32_t headerSize = 40) {
    Bytes b = {'B', 'M'};
    Le32(b, 0);
    Le32(b, 0);
    Le32(b, 54);
    Le32(b, headerSize);
    // The 12-byte core header holds width and height in 16 bits each; every other header size gets
    // 32-bit fields.
    if (headerSize == 12) {
        Le16(b, uint32_t(w));
        Le16(b, uint32_t(h));
        Le16(b, 1);
        Le16(b, 24);
    } else {
        Le32(b, uint32_t(w));
        Le32(b, uint32_t(h));
        Le16(b, 1);
        Le16(b, 24);
    }
    // Zero-pads every BMP to 64 bytes, whichever header was written.
    b.resize(64, 0);
    return b;
}

// SOI plus a 16-byte JFIF APP0 segment comes to exactly 20 bytes. The fill byte is therefore at
// index 21 and the SOF0 marker byte is at index 22.
Bytes Jpeg(uint32_t w, uint32_t h) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    b.insert(b.end(), {0xFF, 0xFF}); // a fill byte before the marker
    // SOF0 with length 17 and precision 8. Height is stored before width, each big-endian.
    b.insert(b.end(), {0xC0, 0x00, 0x11, 0x08});
    b.push_back(uint8_t(h >> 8));
    b.push_back(uint8_t(h));
    b.push_back(uint8_t(w >> 8));
    b.push_back(uint8_t(w));
    b.resize(b.size() + 10, 0);
    return b;
}

class ImageDimensions : public ::testing::Test {
protected:
    // Each test gets its own fresh temporary folder as the data root, and every name given to
    // GetImageDimensions is resolved against it.
    void SetUp() override {
        char pattern[] = "/tmp/hoverfare-pixkit-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        KvSetDataRoot(root.c_str());
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Names are joined under root with '/'. A failed write is not reported and simply leaves the
    // file missing.
    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(root + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string root;
};

TEST_F(ImageDimensions, HeadersOfTheThreeFormats) {
    struct Row {
        const char* name;
        Bytes bytes;
        int w, h;
    };
    const Row rows[] = {
        {"a.png", Png(320, 200), 320, 200},  {"b.bmp", Bmp(64, 32), 64, 32},
        {"c.bmp", Bmp(64, -32), 64, 32},     {"d.bmp", Bmp(7, 9, 12), 7, 9},
        {"e.jpg", Jpeg(800, 600), 800, 600}, {"f.dat", Png(1, 1), 1, 1}, // by content, not name
    };
    // All files are written before any is measured, so each lookup sees the complete folder.
    for (const Row& row : rows) Write(row.name, row.bytes);
    for (const Row& row : rows) {
        int w = -1;
        int h = -1;
        EXPECT_TRUE(GetImageDimensions(row.name, w, h)) << row.name;
        EXPECT_EQ(w, row.w) << row.name;
        EXPECT_EQ(h, row.h) << row.name;
    }
    // Through the resolver: backslashes and any case.
    int w = 0;
    int h = 0;
    // Only a.png exists, so finding "A.PNG" shows that names are matched regardless of case.
    EXPECT_TRUE(GetImageDimensions("A.PNG", w, h));
    EXPECT_EQ(w, 320);
}

TEST_F(ImageDimensions, BadFilesAnswerFalseAndZeroWithAWarningNamingThem) {
    Bytes truncated = Png(10, 10);
    // Cutting at 20 bytes keeps the width (bytes 16 to 19) but loses the whole height field.
    truncated.resize(20);
    Bytes noFrame = Jpeg(10, 10);
    // Overwriting the SOF0 marker byte at index 22 makes the first segment after the fill byte a
    // start-of-scan.
    noFrame[22] = 0xDA; // image data before any frame header
    const std::pair<const char*, Bytes> files[] = {
        {"zero.png", Png(0, 10)},     {"huge.png", Png(100000, 10)}, {"short.png", truncated},
        {"text.png", Bytes(40, 'x')}, {"empty.bmp", Bytes()},        {"sos.jpg", noFrame},
        {"neg.bmp", Bmp(-5, 5)},
    };
    for (const auto& f : files) Write(f.first, f.second);
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.first);
    // These three names are never written: one absent file, one absolute path and one relative
    // path climbing above the root. Each must still answer false with zero sizes and a warning
    // that names it.
    names.push_back("missing.png");
    names.push_back("/etc/passwd");
    names.push_back("..\\..\\outside.png");
    for (const std::string& name : names) {
        // The capture is made per name, so the warning counted belongs to this one call.
        KvLogCapture log;
        // Starting at 7 proves that a failure overwrites both outputs with zero rather than
        // leaving them untouched.
        int w = 7;
        int h = 7;
        EXPECT_FALSE(GetImageDimensions(name.c_str(), w, h)) << name;
        EXPECT_EQ(w, 0) << name;
        EXPECT_EQ(h, 0) << name;
        EXPECT_GE(log.WarningsContaining(name.c_str()), 1) << name;
    }
    int w = 1;
    int h = 1;
    // A null name still clears the output; no warning is checked for it.
    EXPECT_FALSE(GetImageDimensions(nullptr, w, h));
    EXPECT_EQ(w, 0);
}

} // namespace
