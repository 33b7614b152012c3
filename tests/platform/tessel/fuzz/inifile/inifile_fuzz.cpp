// libFuzzer target: one ini file, read through the resolver as the game reads its data files, and
// from memory as the key file is read; then walked the way the game's readers walk it.

#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tests/support/fuzz_scratch.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Keys the game's readers ask for, in the cases they are written in.
const char* const kKeys[] = {"Filename", "FileName", "Cols", "Rows",  "NumImages", "Persistent", "XPos",
                             "YPos",     "Angle",    "Type", "Piece", "Sound",     "Speed",      "Visible"};

void Check(bool ok) {
    if (!ok) std::abort();
}

void Walk(const KvInifile& ini, bool prefixed) {
    int walked = 0;
    for (POSITION at = ini.GetFirstSection(); at;) {
        KvInifile::SECTION section = ini.GetNextSection(at);
        ++walked;
        Check(section.IsValid());
        // The first section of a name is the one found by it.
        Check(ini.GetSection(section.Name()).IsValid());
        for (const char* key : kKeys) {
            const KvString value = section.Get(key);
            section.GetDword(key, 7);
            section.GetBool(key, true);
            if (!value.IsEmpty()) Check(!section.Get(key).IsEmpty());
        }
        const int keys = section.KeyCount();
        section.Put("Fuzzed", "1");
        if (!prefixed) Check(section.Get("fuzzed") == "1");
        Check(section.KeyCount() <= keys + 1);
    }
    Check(walked == ini.NumSections());
    KvInifile::SECTION none = ini.NullSection();
    Check(none.IsValid());
    none.Get("Filename");
    ini.GetSection("Parameters").Get("Gravity");
}

struct Setup {
    fuzzsupport::Scratch scratch;
    KvLogCapture quiet{false};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    setup->quiet.Clear();
    fuzzsupport::Scratch::Write(setup->scratch.DataRoot() + "Levels/fuzz.ini", data, size);
    const char* const expert[] = {"EXPERT_"};
    const bool prefixed = size % 2 != 0;
    KvInifile::SetOverrides(expert, prefixed ? 1 : 0);
    {
        KvInifile ini("Levels\\FUZZ.INI");
        Check(ini.IsLoaded());
        Walk(ini, prefixed);
        KvInifile copy = ini; // copies share the data, as the level reader's do
        Walk(copy, prefixed);
    }
    Walk(KvInifile::FromText(reinterpret_cast<const char*>(data), size, "fuzz.ini"), prefixed);
    KvInifile::SetOverrides(nullptr, 0);
    return 0;
}
