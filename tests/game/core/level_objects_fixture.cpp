/*
 * Builds a throwaway data folder for level tests. TempRoot makes the folder with mkdtemp, points
 * KvDataRoot at it, and writes 24-bit BMP pictures, 8-bit grey masks and mono 16-bit WAV sounds
 * into it, then restores the previous root and deletes the folder on destruction. RandomScript
 * installs a random source that hands out a queue of raw 64-bit draws, each worked out so that
 * RandomProb or RandomRange returns a chosen value. DisplayTest creates the root, harness and app
 * in SetUp and tears them down in reverse order.
 */
#include "level_objects_fixture.h"

#include "lumen/lumen.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace lvltest {

namespace {

// Writes the value little-endian, low byte first.
void Put16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes a 14-byte file header and a 40-byte info header, so pixels start at 54 plus 4 bytes per
// palette entry, which is 1078 for a 256-entry palette.
std::string BmpHeader(int w, int h, int bits, int paletteEntries, int stride) {
    const unsigned offset = 54 + unsigned(paletteEntries) * 4;
    std::string bmp = "BM";
    Put32(bmp, offset + unsigned(stride * h));
    Put32(bmp, 0);
    Put32(bmp, offset);
    Put32(bmp, 40);
    Put32(bmp, unsigned(w));
    Put32(bmp, unsigned(h));
    Put16(bmp, 1);
    Put16(bmp, unsigned(bits));
    Put32(bmp, 0);
    Put32(bmp, unsigned(stride * h));
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, unsigned(paletteEntries));
    Put32(bmp, 0);
    return bmp;
}

} // namespace

TempRoot::TempRoot() {
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable copy that ends in NUL.
    std::string pattern = (fs::temp_directory_path() / "lvlobj-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) ADD_FAILURE() << "cannot make a temporary folder";
    m_path = std::string(name.data()) + "/";
    m_previousRoot = KvDataRoot().c_str();
    KvSetDataRoot(m_path.c_str());
}

TempRoot::~TempRoot() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    KvSetDataRoot(m_previousRoot.c_str());
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

void TempRoot::Write(const std::string& relative, const std::string& bytes) {
    std::string name = relative;
    // Data names use backslashes, and turning them into '/' makes the nested folders real
    // directories.
    for (char& c : name)
        if (c == '\\') c = '/';
    fs::path path = fs::path(m_path) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    KvSetDataRoot(m_path.c_str()); // forget cached listings
}

void TempRoot::WritePicture(const std::string& relative, int w, int h, uint32_t rgb) {
    // Rows are padded to 4 bytes, so w=5 gives 15 bytes rounded up to 16.
    const int stride = (w * 3 + 3) & ~3;
    std::string bmp = BmpHeader(w, h, 24, 0, stride);
    // Rows are stored bottom-up, so row 0, the top row, is written last. Each colour goes in low
    // byte first, which puts 0xRRGGBB on disk as blue, green, red.
    for (int row = h - 1; row >= 0; --row) {
        std::string line;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = (x == 0 && row == 0) ? 0xFF00FF : rgb;
            line += char(c & 0xFF);
            line += char((c >> 8) & 0xFF);
            line += char((c >> 16) & 0xFF);
        }
        line.resize(size_t(stride), '\0');
        bmp += line;
    }
    Write(relative, bmp);
}

void TempRoot::WriteMask(const std::string& relative, int w, int h, int alpha) {
    const int stride = (w + 3) & ~3;
    std::string bmp = BmpHeader(w, h, 8, 256, stride);
    // A grey palette makes index i grey level i, and every pixel uses the index alpha.
    for (int i = 0; i < 256; ++i) {
        bmp += char(i);
        bmp += char(i);
        bmp += char(i);
        bmp += char(0);
    }
    for (int row = 0; row < h; ++row) {
        std::string line(static_cast<size_t>(w), static_cast<char>(alpha));
        line.resize(size_t(stride), '\0');
        bmp += line;
    }
    Write(relative, bmp);
}

void TempRoot::WriteSound(const std::string& relative, int ms) {
    // At 22050 Hz, 100 ms gives 2205 samples, or 4410 data bytes.
    const unsigned samples = unsigned(ms) * 22050 / 1000;
    std::string wav = "RIFF";
    Put32(wav, 36 + samples * 2);
    wav += "WAVEfmt ";
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, 1);
    Put32(wav, 22050);
    Put32(wav, 44100);
    Put16(wav, 2);
    Put16(wav, 16);
    wav += "data";
    Put32(wav, samples * 2);
    for (unsigned i = 0; i < samples; ++i) Put16(wav, (i / 20) % 2 ? 0x1000 : 0xF000);
    Write(relative, wav);
}

RandomScript::RandomScript() {
    KvSetRandomSource([this]() -> uint64_t {
        if (m_draws.empty()) return 0;
        const uint64_t v = m_draws.front();
        m_draws.pop_front();
        return v;
    });
}

RandomScript::~RandomScript() {
    // Clears the source so that nothing calls the lambda, which captures this, after the object is
    // gone.
    KvSetRandomSource(nullptr);
}

RandomScript& RandomScript::Prob(double p) {
    // RandomProb is (raw >> 11) / 2^53.
    m_draws.push_back(uint64_t(p * 9007199254740992.0) << 11);
    return *this;
}

RandomScript& RandomScript::Range(int v, int lo, int hi) {
    // RandomRange is lo + high 64 bits of raw * range.
    const unsigned __int128 range = (unsigned __int128)((long long)hi - lo + 1);
    const unsigned __int128 offset = (unsigned __int128)((long long)v - lo);
    // raw is offset*2^64/range rounded up. For lo=1, hi=6 and v=3, the high word of raw*6 is 2,
    // giving 3. The value v must lie in [lo, hi].
    m_draws.push_back(uint64_t(((offset << 64) + range - 1) / range));
    return *this;
}

void DisplayTest::SetUp() {
    // The root comes first so the app starts with the temporary data root in place.
    root = std::make_unique<TempRoot>();
    harness = std::make_unique<kvtesting::Harness>();
    app = std::make_unique<KvLumenApp>("Hoverfare II");
    ASSERT_TRUE(harness->OpenDisplay(*app));
    app->InitSound();
}

void DisplayTest::TearDown() {
    // Sound and graphics shut down before the app is destroyed, and the root goes last, restoring
    // the previous data root.
    app->UninitSound();
    app->UninitGraphics();
    app.reset();
    kvtesting::Harness::ResetKernel();
    harness.reset();
    root.reset();
}

} // namespace lvltest
