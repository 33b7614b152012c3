/*
 * Keeps named high-score tables in one ini-style file. ReadStore parses the whole file into
 * sections and discards all of them if any line is malformed. Load then validates only the
 * requested table with ReadTable and copies it out. Save and Clear build the new section text and
 * hand it to Rewrite. Rewrite re-reads the file, keeps the first valid copy of every other table,
 * drops the target's old copy, renames a damaged file aside and writes the result. Table names and
 * keys match without regard to ASCII case.
 */
#include "quarry/high_score_store.h"

#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace quarry {
namespace {

// A file above this size fails KvReadUserFile and counts as damaged.
constexpr size_t kMaxFile = 1024 * 1024;
// Tables the caller does not name may hold any number of rows up to this.
constexpr int kAnyRows = 1000;
// IsValidTableName accepts names of up to 64 characters.
constexpr int kMaxTableName = 64;

// Only asks whether stat succeeds; a path that exists but cannot be stat'ed counts as absent.
bool Exists(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0;
}

// Lowers ASCII letters only, whatever the locale, so other bytes compare unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A null text gives an empty string.
std::string LowerCopy(const char* text) {
    std::string result(text ? text : "");
    for (char& c : result) c = Lower(c);
    return result;
}

std::string Trimmed(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// One table as the file holds it: keys in file order, as written.
struct StoredSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

// What the store made of its file.
struct StoreFile {
    bool present = false;
    bool intact = false;
    std::string damage;
    std::vector<StoredSection> sections;

    // The table's section, or null. As in every ini file, the first section of a name wins.
    const StoredSection* Find(const char* table) const {
        // Example: "arcade" finds a section headed "[ARCADE]".
        const std::string wanted = LowerCopy(table);
        for (const StoredSection& section : sections)
            if (LowerCopy(section.name.c_str()) == wanted) return &section;
        return nullptr;
    }
};

// Every line must be blank, a comment, a section header or a key line: anything else means the
// file is not ours (or was cut or overwritten), and no table in it is trusted.
bool ParseStore(const std::string& text, StoreFile& file) {
    if (text.find('\0') != std::string::npos) {
        file.damage = "it holds NUL bytes";
        return false;
    }
    // A leading UTF-8 byte order mark is skipped.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        // Every line is counted, blank and comment lines included, so damage messages give the
        // line in the file, counting from 1.
        ++number;
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[' && line.back() == ']') {
            // The name between the brackets is stored unchecked; Rewrite later treats a name that
            // fails IsValidTableName as damage.
            file.sections.push_back(StoredSection{Trimmed(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? std::string() : Trimmed(line.substr(0, equals));
        // A line with no '=', or with nothing before it, makes the whole file damaged.
        if (key.empty()) {
            file.damage = "line " + std::to_string(number) + " is not ini text";
            return false;
        }
        if (file.sections.empty()) {
            file.damage = "line " + std::to_string(number) + " is outside any table";
            return false;
        }
        // The key and the value are both trimmed, so "Name0 = x" stores ("Name0", "x"); the value
        // may be empty.
        file.sections.back().keys.emplace_back(key, Trimmed(line.substr(equals + 1)));
    }
    return true;
}

StoreFile ReadStore(const KvString& path) {
    StoreFile file;
    // A missing file is not damage: Load answers false without a log, and Rewrite writes a new
    // file.
    if (!Exists(path)) return file;
    file.present = true;
    std::vector<unsigned char> bytes;
    if (!KvReadUserFile(path, bytes, kMaxFile)) {
        file.damage = "it cannot be read or is larger than 1 MiB";
        return file;
    }
    file.intact = ParseStore(std::string(bytes.begin(), bytes.end()), file);
    // Dropping every section means a damaged file yields no tables. Rewrite then writes only the
    // new section into a fresh file.
    if (!file.intact) file.sections.clear();
    return file;
}

std::string Unquote(const std::string& value) {
    // One pair of quotes is removed only when both ends are quotes; a value of one lone quote
    // stays as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

bool ParseScore(const std::string& text, int& score) {
    // Leading zeros are accepted ("007" reads 7). A sign or anything else that is not a digit is
    // refused.
    if (text.empty() || text.size() > 10) return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Ten digits can reach 9999999999, so the value is checked against the int maximum.
    if (value > 2147483647LL) return false;
    score = static_cast<int>(value);
    return true;
}

// "Name3" -> ("name", 3). Row numbers are plain decimals.
bool SplitKey(const std::string& key, std::string& kind, int& row) {
    // Example: "Score12" gives ("score", 12). Rows run from 0 to 9999. Leading zeros are refused,
    // so "Name01" cannot be a second key for row 1.
    const std::string lower = LowerCopy(key.c_str());
    for (const char* prefix : {"name", "score"}) {
        const std::size_t length = std::char_traits<char>::length(prefix);
        if (lower.compare(0, length, prefix) != 0) continue;
        const std::string digits = lower.substr(length);
        if (digits.empty() || digits.size() > 4 || (digits.size() > 1 && digits[0] == '0')) return false;
        row = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            row = row * 10 + (c - '0');
        }
        kind = prefix;
        return true;
    }
    return false;
}

struct Rows {
    std::map<int, std::string> names;
    std::map<int, int> scores;
};

// The whole table or nothing: any bad key, name or score, or a row beyond the caller's count. A key
// given again is not read, as in every ini file: the first wins.
bool ReadTable(const StoredSection& section, int rowsAllowed, Rows& rows, std::string& why) {
    std::set<std::string> seen;
    for (const auto& [key, value] : section.keys) {
        // The duplicate test ignores case, so "name0" after "Name0" is skipped even if it is
        // invalid.
        if (!seen.insert(LowerCopy(key.c_str())).second) continue;
        std::string kind;
        int row = 0;
        if (!SplitKey(key, kind, row)) {
            why = "unknown key \"" + key + "\"";
            return false;
        }
        // The limit is the caller's row count. Example: a 10-row Load of a table that holds Name10
        // rejects the whole table.
        if (row >= rowsAllowed) {
            why =
                "row " + std::to_string(row) + " beyond the table's " + std::to_string(rowsAllowed) + " rows";
            return false;
        }
        if (kind == "name") {
            std::string name = Unquote(value);
            if (!IsValidHighscoreName(name.c_str())) {
                why = "name " + std::to_string(row) + " is longer than 16 characters or not printable";
                return false;
            }
            // A row may have only a name or only a score; Load fills the missing half with "" or
            // 0.
            rows.names[row] = name;
        } else {
            int score = 0;
            if (!ParseScore(value, score)) {
                why = "score " + std::to_string(row) + " is not a number from 0 to 2147483647";
                return false;
            }
            rows.scores[row] = score;
        }
    }
    return true;
}

bool IsValidTableName(const char* table) {
    if (!table || !*table) return false;
    int length = 0;
    for (const char* p = table; *p; ++p, ++length) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The length test fires on the 65th character, so names of exactly 64 characters pass.
        if (c < 0x20 || c > 0x7E || c == '[' || c == ']' || length >= kMaxTableName) return false;
    }
    // A leading or trailing blank would be trimmed off by ParseStore on reload, and the saved
    // header would no longer match the name.
    return table[0] != ' ' && table[0] != ';' && table[0] != '#' && table[length - 1] != ' ';
}

void Absent(HighscoreRow* rows, int n) {
    // A null array or a row count of 0 or less leaves nothing to clear.
    for (int i = 0; rows && i < n; ++i) rows[i] = HighscoreRow{};
}

std::string SectionText(const StoredSection& section) {
    std::string text = "[" + section.name + "]\n";
    // Keys are written back as parsed, trimmed and in file order; comments and blank lines of the
    // old file are not kept.
    for (const auto& [key, value] : section.keys) text += key + "=" + value + "\n";
    return text;
}

// Keeps a damaged file under a new name, so no save replaces what a player may want back.
bool KeepAside(const KvString& path) {
    std::string aside;
    // Tries path.bad first, then path.bad.1 up to path.bad.99.
    for (int i = 0; i < 100 && aside.empty(); ++i) {
        std::string name = std::string(path.c_str()) + ".bad";
        if (i > 0) name += "." + std::to_string(i);
        if (!Exists(name.c_str())) aside = name;
    }
    // With every name taken, a rename would replace a file kept earlier.
    if (aside.empty() || std::rename(path, aside.c_str()) != 0) {
        KvLog(KV_WARN, "the damaged high-score file \"%s\" cannot be renamed aside; it is left as it is",
              path.c_str());
        return false;
    }
    KvLog(KV_WARN, "the damaged high-score file \"%s\" is kept as \"%s\"", path.c_str(), aside.c_str());
    return true;
}

} // namespace

KvString HighScoreStore::DefaultPath() {
    KvString path = KvUserDir();
    path += "highscores.ini";
    return path;
}

bool HighScoreStore::Load(const char* table, HighscoreRow* rows, int n) const {
    // Rows are blanked first, so every false return still leaves n empty rows.
    Absent(rows, n);
    if (!rows || n <= 0 || !IsValidTableName(table)) return false;
    StoreFile file = ReadStore(m_path);
    if (!file.present) return false;
    if (!file.intact) {
        KvLog(KV_WARN, "high-score file \"%s\" is damaged (%s): table \"%s\" reads as empty", m_path.c_str(),
              file.damage.c_str(), table);
        return false;
    }
    const StoredSection* section = file.Find(table);
    // A table that is not in the file answers false without a log.
    if (!section) return false;
    Rows stored;
    std::string why;
    if (!ReadTable(*section, n, stored, why)) {
        KvLog(KV_WARN, "high-score table \"%s\" in \"%s\" is invalid (%s): it reads as empty", table,
              m_path.c_str(), why.c_str());
        return false;
    }
    // Example: if only Name0 and Score2 are stored and n is 3, the rows read (name, 0), ("", 0),
    // ("", score).
    for (int i = 0; i < n; ++i) {
        auto name = stored.names.find(i);
        auto score = stored.scores.find(i);
        rows[i].name = name == stored.names.end() ? "" : name->second.c_str();
        rows[i].score = score == stored.scores.end() ? 0 : score->second;
    }
    return true;
}

bool HighScoreStore::Save(const char* table, const HighscoreRow* rows, int n) const {
    // A table of more than kAnyRows rows would fail Rewrite's check of other tables on a later
    // save, so it is refused here.
    if (!IsValidTableName(table) || n < 0 || (n > 0 && !rows) || n > kAnyRows) {
        KvLog(KV_WARN, "high-score table \"%s\" not saved: bad table name or row count",
              table ? table : "(null)");
        return false;
    }
    std::string text = std::string("[") + table + "]\n";
    for (int i = 0; i < n; ++i) {
        // A cleaned name always passes IsValidHighscoreName, so Load accepts the saved table.
        const CString name = CleanHighscoreName(rows[i].name);
        // ParseScore takes no sign, so negative scores are stored as 0.
        const int score = rows[i].score < 0 ? 0 : rows[i].score;
        text += "Name" + std::to_string(i) + "=\"" + name.str() + "\"\n";
        text += "Score" + std::to_string(i) + "=" + std::to_string(score) + "\n";
    }
    return Rewrite(table, &text, n);
}

bool HighScoreStore::Clear(const char* table) const {
    if (!IsValidTableName(table)) return false;
    return Rewrite(table, nullptr, kAnyRows);
}

bool HighScoreStore::Rewrite(const char* table, const std::string* section, int rowsAllowed) const {
    StoreFile file = ReadStore(m_path);
    bool damaged = file.present && !file.intact;
    bool found = false;
    std::string text;
    std::set<std::string> seen;
    for (const StoredSection& other : file.sections) {
        // A later copy of a table is never read (the first wins): it goes without being damage.
        if (!seen.insert(LowerCopy(other.name.c_str())).second) continue;
        const bool same = LowerCopy(other.name.c_str()) == LowerCopy(table);
        Rows ignored;
        std::string why;
        // The target's old copy is checked against the new row count, and every other table
        // against kAnyRows. A table that fails is left out and marks the file damaged, so the file
        // is moved aside before the write.
        if (!ReadTable(other, same ? rowsAllowed : kAnyRows, ignored, why) ||
            !IsValidTableName(other.name.c_str())) {
            damaged = true;
            continue;
        }
        // The target's old copy is dropped; any new section is appended after all the others.
        if (same) {
            found = true;
            continue;
        }
        if (!text.empty()) text += "\n";
        text += SectionText(other);
    }
    // Clearing a table that is not there changes nothing.
    if (!section && !found && !damaged) return true;
    if (section) {
        if (!text.empty()) text += "\n";
        text += *section;
    }
    // If the damaged file cannot be moved aside, nothing is written and the call answers false.
    if (damaged && !KeepAside(m_path)) return false;
    KvMakeUserDir();
    return KvWriteFileAtomic(m_path, text.data(), text.size());
}

} // namespace quarry
