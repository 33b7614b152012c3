/*
 * Applies and saves key bindings kept in ini sections. ApplyKeyLayout starts from the data ini and
 * switches to the user's keyboard.ini when that file has the section. ApplyKeySection then sets
 * each KEYDEF's key from its named value, keeps the old key and logs when the text is bad, and
 * reports keys that share a code. SaveKeyLayout writes the current keys back to the user's file,
 * replacing only the first section of that name and keeping every other line.
 */
#include "quarry/key_layout.h"

#include "quarry/key_code.h"
#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace quarry {
namespace {

// Key files are a few lines; anything bigger is not one.
constexpr size_t kMaxKeyFile = 64 * 1024;

bool ReadUserKeyFile(const char* section, KvInifile& out) {
    const KvString path = UserKeyFilePath();
    std::vector<unsigned char> bytes;
    // A missing, unreadable or oversized user file leaves out unchanged.
    if (!KvReadUserFile(path, bytes, kMaxKeyFile)) return false;
    KvInifile ini = KvInifile::FromText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
    // Without the section, the user file is ignored whole, and out keeps the data ini.
    if (!ini.GetSection(section).IsValid()) return false;
    out = ini;
    return true;
}

} // namespace

KvString UserKeyFilePath() {
    KvString path = KvUserDir();
    path += "keyboard.ini";
    return path;
}

KvString ApplyKeyLayout(const LIST<KEYDEF*>& defs, const KvInifile& dataIni, const char* section) {
    if (!section) return KvString();
    KvInifile ini = dataIni;
    // The result is not needed: ini is still the data file when the user file is not used.
    ReadUserKeyFile(section, ini);
    return ApplyKeySection(defs, ini, section);
}

KvString ApplyKeySection(const LIST<KEYDEF*>& defs, const KvInifile& ini, const char* section) {
    if (!section) return KvString();
    KvInifile::SECTION keys = ini.GetSection(section);
    if (!keys.IsValid()) return KvString();
    const KvString file = ini.FileName();
    for (POSITION at = defs.GetHeadPosition(); at;) {
        KEYDEF* def = defs.GetNext(at);
        // Null entries and entries without a name are skipped.
        if (!def || !def->name) continue;
        const KvString value = keys.Get(def->name);
        // A missing or empty value leaves the key as it was.
        if (value.IsEmpty()) continue;
        unsigned code = 0;
        char shown[16];
        if (ParseKeyCode(value, code)) {
            def->key = code;
        } else {
            KvLog(KV_WARN, "%s [%s] %s=%s is not a key; keeping %s", file.c_str(), section, def->name,
                  value.c_str(), KeyCodeName(def->key, shown));
        }
    }
    // b starts just after first, so each pair is compared once. Three equal keys give three
    // messages, and all of them keep their code.
    for (POSITION a = defs.GetHeadPosition(); a;) {
        const KEYDEF* first = defs.GetNext(a);
        for (POSITION b = a; b && first;) {
            const KEYDEF* second = defs.GetNext(b);
            char shown[16];
            if (second && second->key == first->key)
                KvLog(KV_INFO, "keys \"%s\" and \"%s\" are both %s", first->name, second->name,
                      KeyCodeName(first->key, shown));
        }
    }
    // Answers the name of the file the keys came from, or an empty string when the section is
    // missing.
    return file;
}

KvString KeyCodeText(unsigned code) {
    char shown[16];
    const char* name = KeyCodeName(code, shown);
    // Quoted characters only where no ini reader could take them for syntax (';', '=', '[').
    const bool quoted = name == shown && shown[0] == '\'';
    const char c = quoted ? shown[1] : '\0';
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Example: 0x41 stays "'A'", while a quoted ';' is written in hex instead.
    if (quoted && !plain) std::snprintf(shown, sizeof shown, "0x%X", code);
    return KvString(name == shown ? shown : name);
}

namespace {

// The section's name as a header line names it ("[KeyDefs]" with blanks around), else "".
std::string HeaderName(const std::string& line) {
    const size_t open = line.find_first_not_of(" \t");
    // Blanks and tabs may come before '['. Text after ']' is ignored, and a line with no ']' is
    // not a header.
    if (open == std::string::npos || line[open] != '[') return "";
    const size_t close = line.find(']', open);
    if (close == std::string::npos) return "";
    return line.substr(open + 1, close - open - 1);
}

bool SameName(const std::string& a, const char* b) {
    return KvString(a.c_str()).equi(b);
}

} // namespace

bool SaveKeyLayout(const LIST<KEYDEF*>& defs, const char* section) {
    if (!section) return false;
    const KvString path = UserKeyFilePath();
    std::vector<unsigned char> bytes;
    // A missing file is fine and the save starts empty. An existing file that cannot be read stops
    // the save, so it is not replaced by this section alone.
    if (!KvReadUserFile(path, bytes, kMaxKeyFile) && ::access(path.c_str(), F_OK) == 0) {
        KvLog(KV_WARN, "%s cannot be read (or is no key file); the keys were not saved", path.c_str());
        return false;
    }
    std::string block = "[";
    block += section;
    block += "]\n";
    for (POSITION at = defs.GetHeadPosition(); at;) {
        const KEYDEF* def = defs.GetNext(at);
        if (!def || !def->name) continue;
        block += def->name;
        block += "=";
        block += KeyCodeText(def->key).c_str();
        block += "\n";
    }
    // The first section of that name is replaced (the reader takes the first); the rest stays.
    const std::string old(bytes.begin(), bytes.end());
    std::string text;
    bool replaced = false;
    bool skipping = false;
    size_t at = 0;
    while (at < old.size()) {
        size_t end = old.find('\n', at);
        // end includes the '\n', so each line is copied with its own ending.
        end = end == std::string::npos ? old.size() : end + 1;
        const std::string line = old.substr(at, end - at);
        at = end;
        const std::string header = HeaderName(line);
        // The next header ends the old section that is being skipped.
        if (skipping && !header.empty()) skipping = false;
        if (!replaced && !header.empty() && SameName(header, section)) {
            text += block;
            replaced = true;
            // The old section's lines, its comments included, are dropped up to the next header.
            skipping = true;
            continue;
        }
        if (skipping) continue;
        text += line;
        // A last line without a newline gets one, so anything that follows starts on its own line.
        if (line.back() != '\n') text += "\n";
    }
    if (!replaced) {
        // A blank line between the file's last section and ours.
        if (!text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, "\n\n") != 0)) text += "\n";
        text += block;
    }
    KvMakeUserDir();
    return KvWriteFileAtomic(path, text.data(), text.size());
}

} // namespace quarry
