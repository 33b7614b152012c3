// libFuzzer target: one data archive (zip), opened the way the game opens ZOR001.DAT, then read
// through the resolver as the game reads its data: listings, every entry, an ini among them.
// What the archive answers is held against the file's own bytes: each entry stands on a central
// record of the file; what an entry reads is the content stored at its local header; an entry
// whose stored content is whole is read.

#include "tessel/kv_archive.h"
#include "tessel/kv_file.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_win_app.h"
#include "tests/support/fuzz_scratch.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Entries read per input; a zip names many more only to slow the run down.
constexpr size_t kEntriesRead = 64;

using Bytes = std::vector<unsigned char>;

void Check(bool ok) {
    if (!ok) std::abort();
}

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Some central record of the file (signature "PK\1\2" anywhere) gives this entry its name (a
// folder with its '/', '\' read as '/'), method, CRC, sizes and local header offset.
bool OnACentralRecord(const uint8_t* data, size_t size, const KvArchive::Entry& e) {
    for (size_t at = 0; at + 46 <= size; ++at) {
        const uint8_t* h = data + at;
        if (U32(h) != 0x02014b50) continue;
        const size_t nameLength = U16(h + 28);
        if (at + 46 + nameLength > size) continue;
        std::string name(reinterpret_cast<const char*>(h + 46), nameLength);
        for (char& c : name)
            if (c == '\\') c = '/';
        if (name != e.name + (e.folder ? "/" : "")) continue;
        if (e.folder || (U16(h + 10) == e.method && U32(h + 16) == e.crc && U32(h + 20) == e.compressedSize &&
                         U32(h + 24) == e.size && U32(h + 42) == e.headerOffset))
            return true;
    }
    return false;
}

// The content stored for the entry at its local header, unpacked; false when there is none whole
// (no local header, bytes beyond the file, a stream that does not inflate to the entry's size).
bool StoredContent(const uint8_t* data, size_t size, const KvArchive::Entry& e, Bytes& out) {
    const uint64_t local = e.headerOffset;
    if (local + 30 > size || U32(data + local) != 0x04034b50) return false;
    const uint64_t start = local + 30 + U16(data + local + 26) + U16(data + local + 28);
    if (start + e.compressedSize > size) return false;
    const uint8_t* packed = data + start;
    if (e.method == 0) {
        out.assign(packed, packed + e.compressedSize);
        return out.size() == e.size;
    }
    // Inflated a piece at a time, and no further than one byte past the entry's size: a stream
    // that goes on is not the entry's, and a size that lies costs nothing.
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed);
    z.avail_in = e.compressedSize;
    out.clear();
    unsigned char piece[16384];
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= e.size) {
        z.next_out = piece;
        z.avail_out = sizeof piece;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), piece, piece + (sizeof piece - z.avail_out));
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END && out.size() == e.size;
}

uint32_t Crc(const Bytes& bytes) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

struct Setup {
    fuzzsupport::Scratch scratch;
    KvLogCapture quiet{false};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    setup->quiet.Clear();
    fuzzsupport::Scratch::Write(setup->scratch.DataRoot() + "ZOR001.DAT", data, size);
    KvWinApp::SetArchiveFile("ZOR001.DAT");
    const KvArchive& archive = KvTheArchive();

    size_t read = 0;
    std::set<std::string> names;
    for (const KvArchive::Entry& entry : archive.Entries()) {
        // One entry a name, ignoring case, found by it in any case.
        Check(!entry.name.empty() && entry.name.find('\0') == std::string::npos);
        Check(names.insert(Lower(entry.name)).second);
        Check(archive.Find(entry.name.c_str()) == &entry);
        Check(archive.Find(Lower(entry.name).c_str()) == &entry);
        if (read++ >= kEntriesRead) continue;
        Check(OnACentralRecord(data, size, entry));
        if (entry.folder) continue;
        Bytes bytes;
        const bool ok = archive.Read(entry, bytes);
        Bytes stored;
        const bool whole = StoredContent(data, size, entry, stored) && Crc(stored) == entry.crc;
        Check(ok == whole);
        if (ok) Check(bytes == stored);
        // The same entry through the resolver, as every data reader gets it. The resolver folds
        // the name, so it may land on another entry: it reads that one's bytes.
        KvResolvedPath where;
        const KvFile file = KvReadDataFile(entry.name.c_str());
        if (file.IsValid() && KvResolveDataPath(entry.name.c_str(), &where) &&
            where.source == KvResolvedPath::ARCHIVE) {
            const KvArchive::Entry* resolved = archive.Find(where.relative.c_str());
            Check(resolved != nullptr);
            Bytes again;
            Check(archive.Read(*resolved, again));
            Check(Bytes(file.Data(), file.Data() + file.Size()) == again);
        }
    }
    // A name that is none of the entries' is not found.
    std::string other = "x";
    while (names.count(other)) other += 'x';
    Check(archive.Find(other.c_str()) == nullptr);
    std::vector<std::string> listed;
    archive.List("", listed);
    archive.List("Levels", listed);
    const LIST<KvString> maps = KvFindFiles("Levels/SKILL1", "*.map");
    for (POSITION at = maps.GetHeadPosition(); at;) maps.GetNext(at);
    const KvInifile tiles("tiles.dat");
    tiles.NumSections();
    KvWinApp::SetArchiveFile("");
    return 0;
}
