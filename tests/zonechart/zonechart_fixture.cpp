/*
 * Test fixtures for the level-map library: a throwaway data root on disk, a kernel that logs each
 * call as text before passing it on, and a level map whose hooks write into that same log. Each
 * ZonechartTest owns one of each. Members are built in declaration order and destroyed in reverse,
 * so the map is torn down first, then the kernel restores the one it replaced, and last the folder
 * is deleted and the old data root put back.
 */
#include "zonechart_fixture.h"

#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"
#include "tessel/kv_path.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Flag(bool b) {
    return b ? "true" : "false";
}

// Output longer than 511 characters is cut off by vsnprintf, so a recorded call is truncated
// rather than overflowing the buffer.
std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Writes v as two bytes, low byte first (little-endian). For example 0x1234 appends 0x34 then
// 0x12.
void Put16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
// Writes the low 16 bits and then the high 16 bits, which gives four little-endian bytes.
void Put32(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

TempRoot::TempRoot() {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated buffer
    // and not the string's own storage.
    std::string pattern = (fs::temp_directory_path() / "zonechart-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // ADD_FAILURE does not stop the test. On failure m_path keeps the unfilled pattern.
    if (!mkdtemp(name.data())) ADD_FAILURE() << "cannot make a temporary folder";
    m_path = std::string(name.data()) + "/";
    // The previous root is copied now so the destructor can restore it after this folder is gone.
    m_previousRoot = KvDataRoot().c_str();
    KvSetDataRoot(m_path.c_str());
}

TempRoot::~TempRoot() {
    // The old root is restored before the folder is deleted. Errors from remove_all are ignored so
    // that teardown never throws.
    KvSetDataRoot(m_previousRoot.c_str());
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

void TempRoot::Write(const std::string& relative, const std::string& text) {
    std::string name = relative;
    for (char& c : name)
        if (c == '\\') c = '/';
    fs::path path = fs::path(m_path) / name;
    fs::create_directories(path.parent_path());
    // The temporary ofstream is destroyed at the end of this statement, so the file is flushed and
    // closed before the data root is reset on the next line.
    std::ofstream(path, std::ios::binary) << text;
    KvSetDataRoot(m_path.c_str()); // forget cached listings
}

void TempRoot::WritePicture(const std::string& relative, int w, int h) {
    // Each BMP row is padded to a multiple of 4 bytes. For w = 5, 15 bytes round up to 16.
    int stride = (w * 3 + 3) & ~3;
    // The header is a 14-byte file header plus a 40-byte info header, which is why the pixel data
    // starts at offset 54.
    std::string bmp = "BM";
    Put32(bmp, 54 + stride * h);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, w);
    Put32(bmp, h);
    Put16(bmp, 1);
    Put16(bmp, 24);
    Put32(bmp, 0);
    Put32(bmp, stride * h);
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, 0);
    Put32(bmp, 0);
    // A positive height makes the rows bottom-up, so row h-1 is written first and row 0, which
    // holds the key pixel, ends up as the top row.
    for (int row = h - 1; row >= 0; --row) {
        std::string line;
        for (int x = 0; x < w; ++x) {
            bool key = x == 0 && row == 0;
            // Pixels are stored blue, green, red. The key pixel (255, 0, 255) is therefore
            // magenta. Every other pixel's colour depends on x and row.
            line += char(key ? 255 : 10 + x * 7);    // blue
            line += char(key ? 0 : 20 + row * 5);    // green
            line += char(key ? 255 : 100 + x + row); // red
        }
        line.resize(stride, '\0');
        bmp += line;
    }
    Write(relative, bmp);
}

// Install's return value is stored so that the destructor can reinstall it, which lets recording
// kernels nest.
RecordingKernel::RecordingKernel() : m_previous(ZonechartKernel::Install(this)) {}
RecordingKernel::~RecordingKernel() {
    ZonechartKernel::Install(m_previous);
}

std::vector<std::string> RecordingKernel::Matching(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

// This call is not forwarded. The answer comes from the public field, so a test can act as an
// uninitialised kernel.
bool RecordingKernel::Initialized() {
    Note("Initialized");
    return initialized;
}

// Calls the base-class implementation by its qualified name, which bypasses virtual dispatch. The
// call is made only while forward is true; the call is recorded either way.
#define FORWARD(call)                                                                                        \
    if (forward) ZonechartKernel::call

void RecordingKernel::SetWrap(int width, int height) {
    Note(Text("SetWrap(%d, %d)", width, height));
    FORWARD(SetWrap(width, height));
}
void RecordingKernel::UseScalingWhenWrapping(bool on) {
    Note("UseScalingWhenWrapping(" + Flag(on) + ")");
    FORWARD(UseScalingWhenWrapping(on));
}
void RecordingKernel::SetScrollLimits(const RECT& r) {
    Note(Text("SetScrollLimits(%d, %d, %d, %d)", r.left, r.top, r.right, r.bottom));
    FORWARD(SetScrollLimits(r));
}
void RecordingKernel::ResetWorld() {
    Note("ResetWorld");
    FORWARD(ResetWorld());
}
void RecordingKernel::Scroll(int dx, int dy) {
    Note(Text("Scroll(%d, %d)", dx, dy));
    FORWARD(Scroll(dx, dy));
}
void RecordingKernel::ForceRedrawAll() {
    Note("ForceRedrawAll");
    FORWARD(ForceRedrawAll());
}
void RecordingKernel::LoadPlain(KvOverlay& o, const KvString& file, const KvString& mask, bool colorKey) {
    // When a mask is given it is recorded and the colour-key flag is left out.
    if (!mask.IsEmpty())
        Note(Text("LoadPlain(%s, mask %s)", file.c_str(), mask.c_str()));
    else
        Note(Text("LoadPlain(%s, key %s)", file.c_str(), Flag(colorKey).c_str()));
    FORWARD(LoadPlain(o, file, mask, colorKey));
}
void RecordingKernel::LoadTiled(KvTiledOverlay& o, const KvString& file, const KvString& mask, bool colorKey,
                                int cols, int rows, int count) {
    std::string how = mask.IsEmpty() ? "key " + Flag(colorKey) : std::string("mask ") + mask.c_str();
    Note(Text("LoadTiled(%s, %s, %d, %d, %d)", file.c_str(), how.c_str(), cols, rows, count));
    FORWARD(LoadTiled(o, file, mask, colorKey, cols, rows, count));
}
void RecordingKernel::SetAnimationSet(KvTiledOverlay& o, const int* frames, int count) {
    std::string list;
    // The frames are joined with commas. A count of 0 records "SetAnimationSet()".
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::to_string(frames[i]);
    Note("SetAnimationSet(" + list + ")");
    FORWARD(SetAnimationSet(o, frames, count));
}
void RecordingKernel::SetAnimationDelay(KvTiledOverlay& o, int ms) {
    Note(Text("SetAnimationDelay(%d)", ms));
    FORWARD(SetAnimationDelay(o, ms));
}
void RecordingKernel::Show(KvOverlay& o) {
    Note("Show");
    FORWARD(Show(o));
}
void RecordingKernel::Hide(KvOverlay& o) {
    Note("Hide");
    FORWARD(Hide(o));
}
void RecordingKernel::CopyPlain(KvOverlay& o, const KvOverlay* source) {
    Note("CopyPlain");
    FORWARD(CopyPlain(o, source));
}
void RecordingKernel::CopyTiled(KvTiledOverlay& o, const KvTiledOverlay* source) {
    Note("CopyTiled");
    FORWARD(CopyTiled(o, source));
}
void RecordingKernel::SetCurrentImage(KvTiledOverlay& o, int frame) {
    Note(Text("SetCurrentImage(%d)", frame));
    FORWARD(SetCurrentImage(o, frame));
}
void RecordingKernel::StartAnimation(KvTiledOverlay& o, bool oneShot, bool reverse) {
    Note("StartAnimation(" + Flag(oneShot) + ", " + Flag(reverse) + ")");
    FORWARD(StartAnimation(o, oneShot, reverse));
}
void RecordingKernel::SetZPos(KvOverlay& o, int z) {
    Note(Text("SetZPos(%d)", z));
    FORWARD(SetZPos(o, z));
}
void RecordingKernel::SetWorldPos(KvOverlay& o, int x, int y) {
    Note(Text("SetWorldPos(%d, %d)", x, y));
    FORWARD(SetWorldPos(o, x, y));
}
void RecordingKernel::SetType(KvOverlay& o, const KvString& type) {
    Note(Text("SetType(%s)", type.c_str()));
    FORWARD(SetType(o, type));
}
void RecordingKernel::RegisterThis(KvOverlay& o) {
    Note("RegisterThis");
    FORWARD(RegisterThis(o));
}
void RecordingKernel::UnregisterThis(KvOverlay& o) {
    Note("UnregisterThis");
    FORWARD(UnregisterThis(o));
}
void RecordingKernel::ClipToPlayfield(KvOverlay& o, bool on) {
    Note("ClipToPlayfield(" + Flag(on) + ")");
    FORWARD(ClipToPlayfield(o, on));
}
void RecordingKernel::SetGroup(KvOverlay& o, int group) {
    Note(Text("SetGroup(%d)", group));
    FORWARD(SetGroup(o, group));
}
void RecordingKernel::UseGlobalTransforms(KvOverlay& o, bool on) {
    Note("UseGlobalTransforms(" + Flag(on) + ")");
    FORWARD(UseGlobalTransforms(o, on));
}
void RecordingKernel::UseGlobalLightingEffects(KvOverlay& o, bool on) {
    Note("UseGlobalLightingEffects(" + Flag(on) + ")");
    FORWARD(UseGlobalLightingEffects(o, on));
}
void RecordingKernel::ReadPixel(KvOverlay& o) {
    // Recorded under a fixed text that does not carry the method's name.
    Note("GetPixel(0, 0, false, false)");
    FORWARD(ReadPixel(o));
}
void RecordingKernel::SetDraw(KvOverlay& o, bool on) {
    Note("SetDraw(" + Flag(on) + ")");
    FORWARD(SetDraw(o, on));
}
void RecordingKernel::MirrorImage(KvOverlay& o, bool x, bool y) {
    Note("MirrorImage(" + Flag(x) + ", " + Flag(y) + ")");
    FORWARD(MirrorImage(o, x, y));
}
void RecordingKernel::SetAngle(KvOverlay& o, int degrees) {
    Note(Text("SetAngle(%d)", degrees));
    FORWARD(SetAngle(o, degrees));
}
void RecordingKernel::Set1000Angle(KvOverlay& o, int thousandths) {
    Note(Text("Set1000Angle(%d)", thousandths));
    FORWARD(Set1000Angle(o, thousandths));
}

#undef FORWARD

bool TestMap::OnTileSection(const KvInifile::SECTION& section) {
    // The note is written before the hook runs, so anything the hook records appears after "tile
    // …".
    m_kernel.Note(std::string("tile ") + section.Name().c_str());
    if (inHook) inHook(*this, section);
    // Answers false only for section names listed in refuseTiles.
    return refuseTiles.count(section.Name().c_str()) == 0;
}

void TestMap::OnPieceSection(const KvInifile::SECTION& section) {
    m_kernel.Note(std::string("piece ") + section.Name().c_str());
    if (inHook) inHook(*this, section);
}

void TestMap::OnPieceFile(const KvInifile& ini, KvString fileName) {
    m_kernel.Note(std::string("file ") + fileName.c_str());
    // Each piece file yields "name:Id" taken from its [PARAMETERS] section, in call order.
    pieceFileKeys.push_back(std::string(fileName.c_str()) + ":" +
                            ini.GetSection("PARAMETERS").Get("Id").c_str());
    if (inPieceFile) inPieceFile(*this, ini);
}

std::vector<std::string> TestMap::TileNames() const {
    std::vector<std::string> names;
    for (POSITION pos = m_tiles.GetHeadPosition(); pos;) {
        const TILE* tile = m_tiles.GetNext(pos);
        // Tiles are listed in m_tiles order. Tiles whose m_shared is unset appear as "-".
        names.push_back(tile->m_shared ? tile->m_name.c_str() : "-");
    }
    return names;
}

ZonechartTest::ZonechartTest() = default;

ZonechartTest::~ZonechartTest() {
    // Hooks are cleared first so that no test lambda runs while Uninit tears the map down.
    map.inHook = nullptr;
    map.inPieceFile = nullptr;
    map.Uninit();
    // The shared overlay list and the tiles ini are static, so they are reset here to keep one
    // test's state out of the next.
    DELAYED_OVERLAY::Uninit();
    DELAYED_OVERLAY::g_iniTilesFile = KvInifile();
}

void ZonechartTest::StartMap() {
    // ASSERT_EQ in a void helper returns only from StartMap. The caller keeps running unless it
    // checks HasFatalFailure.
    ASSERT_EQ(map.Init(root.Path().c_str()), 1);
}

std::vector<DELAYED_OVERLAY*> ZonechartTest::Entries() {
    std::vector<DELAYED_OVERLAY*> entries;
    for (POSITION pos = DELAYED_OVERLAY::g_list.GetHeadPosition(); pos;)
        entries.push_back(DELAYED_OVERLAY::g_list.GetNext(pos));
    return entries;
}

// Returns the first entry in list order whose Key().equi(key) holds, or nullptr if no entry
// matches.
DELAYED_OVERLAY* ZonechartTest::EntryKeyed(const char* key) {
    for (DELAYED_OVERLAY* entry : Entries())
        if (entry->Key().equi(key)) return entry;
    return nullptr;
}

// Builds an ini from a string without touching the disk. The name is used as the file name.
KvInifile IniText(const std::string& text, const char* name) {
    return KvInifile::FromText(text.data(), text.size(), name);
}

KvInifile::SECTION SectionOf(const KvInifile& ini, const char* name) {
    return ini.GetSection(name);
}
