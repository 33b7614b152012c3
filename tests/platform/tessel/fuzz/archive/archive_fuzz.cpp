// libFuzzer target: one data archive (zip), opened the way the game opens ZOR001.DAT, then read
// through the resolver as the game reads its data: listings, every entry, an ini among them.

#include "tessel/kv_archive.h"
#include "tessel/kv_file.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_win_app.h"
#include "tests/support/fuzz_scratch.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Entries read per input; a zip names many more only to slow the run down.
constexpr size_t kEntriesRead = 64;

void Check(bool ok) {
    if (!ok) std::abort();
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
    for (const KvArchive::Entry& entry : archive.Entries()) {
        const KvArchive::Entry* found = archive.Find(entry.name.c_str());
        Check(found != nullptr);
        if (entry.folder || read++ >= kEntriesRead) continue;
        std::vector<unsigned char> bytes;
        if (archive.Read(entry, bytes)) Check(bytes.size() == entry.size);
        // The same entry through the resolver, as every data reader gets it.
        // The resolver folds the name, so it may land on another entry; it is that one's bytes.
        KvResolvedPath where;
        const KvFile file = KvReadDataFile(entry.name.c_str());
        if (file.IsValid() && KvResolveDataPath(entry.name.c_str(), &where) &&
            where.source == KvResolvedPath::ARCHIVE) {
            const KvArchive::Entry* resolved = archive.Find(where.relative.c_str());
            Check(resolved != nullptr && file.Size() == resolved->size);
        }
    }
    std::vector<std::string> names;
    archive.List("", names);
    archive.List("Levels", names);
    const LIST<KvString> maps = KvFindFiles("Levels/SKILL1", "*.map");
    for (POSITION at = maps.GetHeadPosition(); at;) maps.GetNext(at);
    const KvInifile tiles("tiles.dat");
    tiles.NumSections();
    KvWinApp::SetArchiveFile("");
    return 0;
}
