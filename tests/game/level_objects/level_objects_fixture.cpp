/*
 * Builds the throwaway data folder and application that the level-object tests run against.
 * TempRoot points the data root at a temporary folder and writes files into it. Pictures, masks
 * and sounds are built by hand as BMP and WAV bytes. RandomScript replaces the random source with
 * queued raw values. GameTest writes a tile list, pictures and piece templates before the
 * application's Init, so start-up finds them, and tears down in the reverse order. LoadMap writes
 * a level file, then selects and loads it.
 */
#include "level_objects_fixture.h"

#include "level_objects/piece_template.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "tessel/kv_reg.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace lvltest {

namespace {

// Little-endian: low byte first, as BMP and WAV headers need.
void Put16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string BmpHeader(int w, int h, int bits, int paletteEntries, int stride) {
    // A 14-byte file header plus a 40-byte info header make 54. Pixels start after the palette, at
    // 4 bytes per entry. An 80 x 16 mask has 256 entries, so the offset is 54 + 1024 = 1078 and
    // the file size is 1078 + 80 * 16 = 2358.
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

// The previous root is kept so the destructor can restore it. The trailing slash lets WritePicture
// join a relative name by plain concatenation.
TempRoot::TempRoot() : m_path(m_folder.Path() + "/") {
    if (!m_folder.Valid()) ADD_FAILURE() << "cannot make a temporary folder";
    m_previousRoot = KvDataRoot().c_str();
    KvSetDataRoot(m_path.c_str());
}

TempRoot::~TempRoot() {
    KvSetDataRoot(m_previousRoot.c_str());
}

void TempRoot::Write(const std::string& relative, const std::string& bytes) {
    std::string name = relative;
    for (char& c : name)
        if (c == '\\') c = '/';
    fs::path path = fs::path(m_path) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    KvSetDataRoot(m_path.c_str()); // forget cached listings
}

void TempRoot::WritePicture(const std::string& relative, int w, int h, uint32_t rgb) {
    // Creates the folders and refreshes the root; WriteBmp then overwrites the empty file.
    Write(relative, ""); // the folders, and the resolver told
    std::string path = m_path + relative;
    for (char& c : path)
        if (c == '\\') c = '/';
    kvtesting::WriteBmp(
        path, w, h, [rgb](int x, int y) { return 0xFF000000u | (x == 0 && y == 0 ? 0xFF00FFu : rgb); }, 24);
}

void TempRoot::WriteMask(const std::string& relative, int w, int h, int alpha) {
    // BMP rows are padded to a multiple of four bytes: a width of 80 stays 80 and a width of 10
    // becomes 12.
    const int stride = (w + 3) & ~3;
    std::string bmp = BmpHeader(w, h, 8, 256, stride);
    // A grey ramp, so each palette index i holds value i and every pixel simply holds alpha.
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
    // Mono 16-bit PCM at 22050 Hz: block align 2 and 44100 bytes per second. For example, 100 ms
    // gives 2205 samples and 4410 data bytes.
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
    // A square wave that flips every 20 samples between 0x1000 and 0xF000, which is negative as a
    // signed 16-bit sample.
    for (unsigned i = 0; i < samples; ++i) Put16(wav, (i / 20) % 2 ? 0x1000 : 0xF000);
    Write(relative, wav);
}

RandomScript::RandomScript() {
    // Values come out first in, first out, and 0 once the queue is empty. The lambda captures
    // this, so the destructor must unhook it.
    KvSetRandomSource([this]() -> uint64_t {
        if (m_draws.empty()) return 0;
        const uint64_t v = m_draws.front();
        m_draws.pop_front();
        return v;
    });
}

RandomScript::~RandomScript() {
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
    m_draws.push_back(uint64_t(((offset << 64) + range - 1) / range));
    return *this;
}

void DisplayTest::SetUp() {
    root = std::make_unique<TempRoot>();
    harness = std::make_unique<kvtesting::Harness>();
    app = std::make_unique<KvLumenApp>("Hoverfare II");
    ASSERT_TRUE(harness->OpenDisplay(*app));
    app->InitSound();
}

// Sound and graphics are released before the application is destroyed. The root goes last, so its
// files outlast everything that might read them.
void DisplayTest::TearDown() {
    app->UninitSound();
    app->UninitGraphics();
    app.reset();
    kvtesting::Harness::ResetKernel();
    harness.reset();
    root.reset();
}

namespace {

const char* const kTiles = "[Switch]\nFilename=Sprites\\switch.bmp\nAlphaMask=Sprites\\switch_mask.bmp\n"
                           "Cols=2\nRows=1\nNumImages=2\n"
                           "[FuelSign]\nFilename=Sprites\\fuelsign.bmp\nCols=2\nRows=1\nNumImages=2\n"
                           "[Beacon]\nFilename=Sprites\\beacon.bmp\nCols=4\nRows=1\nNumImages=4\n"
                           "[Crate]\nFilename=Sprites\\crate.bmp\nCols=1\nRows=1\nNumImages=1\n"
                           "[Blocks]\nFilename=Sprites\\blocks.bmp\nCols=4\nRows=1\nNumImages=4\n"
                           // What start-up needs of the cab: its template's group and its parts.
                           "[Taxi]\nFilename=Sprites\\crate.bmp\nCols=1\nRows=1\nNumImages=1\n"
                           "[Explosion]\nFilename=Sprites\\crate.bmp\nCols=1\nRows=1\nNumImages=1\n"
                           "[Debris]\nFilename=Sprites\\crate.bmp\nCols=1\nRows=1\nNumImages=1\n"
                           "[JetX]\nFilename=Sprites\\crate.bmp\nCols=1\nRows=1\nNumImages=1\n"
                           "[JetY]\nFilename=Sprites\\crate.bmp\nCols=1\nRows=1\nNumImages=1\n";

struct PieceFile {
    const char* name;
    const char* text;
};
// Alongside working templates, some name a missing group, lack a PARAMETERS section, have it
// empty, or spell a type in lower case.
const PieceFile kPieces[] = {
    {"Trigger.PCE", "[PARAMETERS]\nType=Trigger\nTileGroup=Switch\n"},
    {"Fuel.PCE", "[PARAMETERS]\nType=Fuel\nTileGroup=FuelSign\nAnimate=true\nLoop=true\n"
                 "AnimationDelay=500\nAnimation=0,1\n"},
    {"Beacon.PCE", "[PARAMETERS]\nTileGroup=Beacon\nAnimate=TRUE\nAnimationDelay=250\n"},
    {"Blink.PCE", "[PARAMETERS]\nTileGroup=Beacon\nAnimate=true\nLoop=False\nAnimationDelay=100\n"},
    {"Lamp.PCE", "[PARAMETERS]\nTileGroup=Beacon\nAnimate=yes\nLoop=true\nAnimationDelay=100\n"},
    {"Crate.PCE", "[PARAMETERS]\nType=Land\nTileGroup=Crate\nAlpha=0\n"},
    {"Glass.PCE", "[PARAMETERS]\nType=Land\nTileGroup=Crate\nAlpha=40\n"},
    {"Ghost.PCE", "[PARAMETERS]\nType=Land\nTileGroup=NoSuchGroup\n"},
    {"MAN.PCE", "[PARAMETERS]\nType=Customer\nTileGroup=Crate\n"},
    {"ALIEN.PCE", "[PARAMETERS]\nType=customer\nTileGroup=Crate\n"},
    {"Pump.PCE", "[PARAMETERS]\nType=Fuel\nTileGroup=Crate\n"},
    {"Transporter.PCE", "[PARAMETERS]\nType=Transporter\nTileGroup=Crate\n"},
    {"NoParameters.PCE", "[OTHER]\nType=Land\n"},
    {"EmptyParameters.PCE", "; nothing in it\n[PARAMETERS]\n"},
    {"Taxi.PCE", "[PARAMETERS]\nType=Taxi\nTileGroup=Taxi\n"},
};

} // namespace

void GameTest::SetUp() {
    // Kernel and warn-once state are reset first, so an earlier test's warnings cannot silence
    // this one's.
    kvtesting::Harness::ResetKernel();
    KvResetWarnOnce();
    m_config = std::make_unique<testsupport::ScopedConfigDir>();
    ASSERT_FALSE(m_config->Path().empty());

    root = std::make_unique<TempRoot>();
    root->Write("tiles.dat", kTiles);
    root->WritePicture("Sprites\\switch.bmp", 80, 16);
    root->WriteMask("Sprites\\switch_mask.bmp", 80, 16);
    root->WritePicture("Sprites\\fuelsign.bmp", 48, 40);
    root->WritePicture("Sprites\\beacon.bmp", 64, 32);
    root->WritePicture("Sprites\\crate.bmp", 32, 32);
    root->WritePicture("Sprites\\blocks.bmp", 64, 16);
    root->WritePicture("Art\\block.bmp", 32, 32);
    root->WritePicture("Art\\door.bmp", 100, 21);
    root->WritePicture("Art\\cab.bmp", 40, 20);
    for (const PieceFile& p : kPieces) root->Write(std::string("Pieces\\") + p.name, p.text);
    // With bundled data the root moves to the build's data folder, and the files written above are
    // no longer seen.
    if (bundledData) KvSetDataRoot(HOVERFARE_BUILD_DATA_DIR);

    harness = std::make_unique<kvtesting::Harness>();
    app = std::make_unique<TestApp>();
    ASSERT_NE(app->Init(), 0);
}

void GameTest::TearDown() {
    if (app) {
        // Level objects and the customer and start lists are cleared before Uninit. Templates are
        // deleted only after the application is gone.
        app->DeleteLevelObjects();
        app->m_customers.RemoveAll();
        app->m_taxiStarts.RemoveAll();
        app->Uninit();
        app.reset();
    }
    PIECE_TEMPLATE::DeleteAll();
    harness.reset();
    kvtesting::Harness::ResetKernel();
    m_config.reset();
    root.reset();
}

void GameTest::DrawAlone(std::initializer_list<KvOverlay*> overlays) {
    // Every pixel not drawn by the given overlays reads as the 0 fill. The flip is what makes the
    // drawn result readable.
    LUMEN::BackBuffer().Fill(0);
    for (KvOverlay* o : overlays) o->DrawToBack();
    LUMEN::Flip();
}

void GameTest::WriteLevel(unsigned skill, unsigned level, const std::string& text) {
    char name[64];
    // Skill 1, level 7 gives Levels\SKILL1\Level_007.map.
    std::snprintf(name, sizeof name, "Levels\\SKILL%u\\Level_%03u.map", skill, level);
    root->Write(name, text);
}

void GameTest::LoadMap(const std::string& text, unsigned skill, unsigned level) {
    WriteLevel(skill, level, text);
    ASSERT_TRUE(app->SetCurrLevel(LEVEL(skill, level)));
    // Progress and tile answers are cleared, so state from an earlier map does not carry into this
    // load. A failed assert returns before loading.
    app->progress.clear();
    app->tileAnswers.clear();
    app->LoadLevel();
}

} // namespace lvltest
