// libFuzzer target: one highscores.ini in the user folder, read by the high-score store as the
// high-score screen reads it, then a new row entered and saved, and the table cleared. What was
// readable stays readable, a damaged file is kept aside byte for byte, and a saved table loads
// back as saved.

#include "quarry/high_score_store.h"
#include "quarry/high_score_table.h"
#include "tessel/kv_log.h"
#include "tests/support/fuzz_scratch.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kRows = 5;

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Table {
    bool loaded = false;
    quarry::HighscoreRow rows[kRows];
    bool operator==(const Table& o) const {
        if (loaded != o.loaded) return false;
        for (int i = 0; i < kRows; ++i)
            if (rows[i].name != o.rows[i].name || rows[i].score != o.rows[i].score) return false;
        return true;
    }
};

Table Load(const quarry::HighScoreStore& store, const char* name) {
    Table t;
    t.loaded = store.Load(name, t.rows, kRows);
    return t;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Setup {
    fuzzsupport::Scratch scratch;
    KvLogCapture quiet{false};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    setup->quiet.Clear();
    const std::string folder = setup->scratch.UserDir();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::string path = folder + "highscores.ini";
    fuzzsupport::Scratch::Write(path, data, size);
    const std::string original(reinterpret_cast<const char*>(data), size);

    const quarry::HighScoreStore store(path.c_str());
    Table table = Load(store, "Default");
    const Table other = Load(store, "Expert");
    Check(Load(store, "Default") == table); // reading changes nothing
    Check(ReadAll(path) == original);

    // A game ends: the player's row goes in where it qualifies and the table is saved.
    const quarry::HighscoreRow entry{CString(original.substr(0, 20).c_str()), 1 + static_cast<int>(size)};
    if (quarry::QualifiesForTable(table.rows, kRows, entry.score))
        Check(quarry::InsertHighscore(entry, table.rows, kRows) >= 0);
    if (store.Save("Default", table.rows, kRows)) {
        Table saved = Load(store, "Default");
        Check(saved.loaded);
        for (int i = 0; i < kRows; ++i) {
            Check(saved.rows[i].name == quarry::CleanHighscoreName(table.rows[i].name));
            Check(saved.rows[i].score == (table.rows[i].score < 0 ? 0 : table.rows[i].score));
        }
        // Another table that was readable before is still there, unchanged.
        if (other.loaded) Check(Load(store, "Expert") == other);
    }
    // Whatever the save put aside is the file as it was.
    for (const auto& aside : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = aside.path().filename().string();
        if (name.rfind("highscores.ini.bad", 0) == 0) Check(ReadAll(aside.path().string()) == original);
    }

    if (store.Clear("Default")) Check(!Load(store, "Default").loaded);
    if (other.loaded) Check(Load(store, "Expert") == other);
    return 0;
}
