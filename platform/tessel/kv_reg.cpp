/*
 * Keeps settings like registry values in a text file in the per-user folder. One Store, created on
 * first use and never freed, loads the file lazily on its first access. It holds sections in
 * first-written order, each with a KvNameIndex for case-insensitive lookup of section and value
 * names. Every saving Set rewrites the whole file from memory through Save. KvReg and KvConstReg
 * are front ends whose key string is the section name; KvConstReg joins a sub-key with '\'.
 */
#include "tessel/kv_reg.h"

#include "tessel/kv_ascii.h"
#include "tessel/kv_name_index.h"

#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstring>
#include <unistd.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// settings.ini: one section per key, values either an unquoted decimal DWORD or a quoted,
// escaped text. Read once; every change rewrites the file atomically.

namespace {

// This is the reader's size limit; a file the reader refuses but that exists is kept as a damaged
// one.
constexpr size_t kMaxSettingsFile = 1024 * 1024;
// Bad lines named one by one; beyond that one line sums up the rest.
constexpr int kBadLinesNamed = 5;

// isText chooses whether number or text holds the value; the other field keeps its default.
struct Value {
    std::string name; // case as first written
    bool isText = false;
    DWORD number = 0;
    std::string text;
};

struct Section {
    std::string name;
    std::vector<Value> values; // in the order first written
    KvNameIndex index;         // into values

    // The returned pointer lives in values, so it stays valid only until the next Add to this
    // section.
    Value* Find(const char* name, size_t length) {
        const int64_t at =
            index.FindName(name, length, [&](uint32_t i) { return std::string_view(values[i].name); });
        return at < 0 ? nullptr : &values[static_cast<size_t>(at)];
    }
    // Appends a value Find did not find.
    Value& Add(Value value) {
        // The index stores the value's place in values, so values must not be erased or reordered
        // while the index holds it.
        index.Add(KvNameIndex::HashOf(value.name.data(), value.name.size()),
                  static_cast<uint32_t>(values.size()));
        values.push_back(std::move(value));
        return values.back();
    }
};

bool ParseDword(const std::string& s, DWORD& out) {
    // At most ten digits are allowed, so v cannot overflow 64 bits. Signs, blanks and "4294967296"
    // are refused, while leading zeros such as "007" are accepted.
    if (s.empty() || s.size() > 10) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return false;
    out = static_cast<DWORD>(v);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseText(const std::string& s, std::string& out) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    const std::string in = s.substr(1, s.size() - 2);
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        // An unescaped quote inside the text is refused, so each value holds exactly one quoted
        // string.
        if (c == '"') return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= in.size()) return false;
        switch (in[i]) {
        case '\\':
        case '"':
            out += in[i];
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        // Exactly two hex digits of either case must follow; fewer make the whole value fail.
        case 'x': {
            const int hi = i + 1 < in.size() ? HexDigit(in[i + 1]) : -1;
            const int lo = i + 2 < in.size() ? HexDigit(in[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// Writes what ParseText reads back unchanged. Quotes and backslashes are escaped, and line breaks,
// tabs and other control bytes become escapes, so no value ever splits a line of the file. Bytes
// from 0x80 up are written raw.
std::string Escape(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A name that cannot be written back as a key line.
bool BadName(const char* name) {
    // These are the characters Load reads differently: '=' ends a name, '[' starts a header, a
    // line break ends the line, a leading blank is trimmed, and a leading ';' or '#' makes a
    // comment.
    if (!name || !*name) return true;
    for (const char* p = name; *p; ++p) {
        if (*p == '=' || *p == '\n' || *p == '\r' || *p == '[' || *p == ']') return true;
    }
    return name[0] == ' ' || name[0] == '\t' || name[0] == ';' || name[0] == '#';
}

class Store {
public:
    static Store& Get() {
        static Store* store = new Store; // never destroyed: settings may be read at exit
        return *store;
    }

    // Only memory is cleared; the file is left alone.
    void Reset() {
        m_loaded = false;
        m_keepFile = false;
        m_sections.clear();
        m_sectionIndex.Clear();
    }

    // A file that was there but could not be used is kept until a value really changes:
    // defaults that GetPut fills in stay in memory.
    bool KeepsDamagedFile() {
        Load();
        return m_keepFile;
    }

    const Value* Find(const KvString& key, const char* name) {
        Load();
        // Load runs before the null check, so even a null name reads the file.
        if (!name) return nullptr;
        Section* s = FindSection(key.c_str(), static_cast<size_t>(key.GetLength()));
        return s ? s->Find(name, std::strlen(name)) : nullptr;
    }

    bool Set(const KvString& key, const char* name, const Value& value, bool save = true) {
        Load();
        if (BadName(name)) {
            KvLog(KV_WARN, "setting name \"%s\" cannot be stored", name ? name : "");
            return false;
        }
        // A value keeps the name's case from its first write; a later write with other case
        // changes only its contents.
        Section* s = FindOrAddSection(std::string(key.c_str(), static_cast<size_t>(key.GetLength())));
        Value* slot = s->Find(name, std::strlen(name));
        if (!slot) {
            Value fresh;
            fresh.name = name;
            slot = &s->Add(std::move(fresh));
        }
        // All three fields are copied, so a value that switches between number and text keeps no
        // stale part.
        slot->isText = value.isText;
        slot->number = value.number;
        slot->text = value.text;
        // With save false, the change stays only in memory and counts as a success.
        return save ? Save() : true;
    }

private:
    Section* FindSection(const char* key, size_t length) {
        const int64_t at = m_sectionIndex.FindName(
            key, length, [&](uint32_t i) { return std::string_view(m_sections[i].name); });
        return at < 0 ? nullptr : &m_sections[static_cast<size_t>(at)];
    }

    // A repeated section header goes on with the section first written.
    Section* FindOrAddSection(std::string key) {
        // The key is taken by value so that a new section can move it in.
        if (Section* s = FindSection(key.data(), key.size())) return s;
        m_sectionIndex.Add(KvNameIndex::HashOf(key.data(), key.size()),
                           static_cast<uint32_t>(m_sections.size()));
        m_sections.push_back(Section{std::move(key), {}, {}});
        return &m_sections.back();
    }

    std::string Path() const { return std::string(KvUserDir().c_str()) + "settings.ini"; }

    void Load() {
        if (m_loaded) return;
        // Set before reading, so a failed or damaged load is not retried until Reset.
        m_loaded = true;
        m_sections.clear();
        m_sectionIndex.Clear();
        const std::string path = Path();
        std::vector<unsigned char> bytes;
        if (!KvReadUserFile(path.c_str(), bytes, kMaxSettingsFile)) {
            // Missing: defaults. There but unreadable or too large: the reader warned.
            m_keepFile = access(path.c_str(), F_OK) == 0;
            return;
        }
        // An empty file has no bytes (and no buffer) to search.
        if (!bytes.empty() && std::memchr(bytes.data(), 0, bytes.size())) {
            KvLog(KV_WARN, "settings file %s is damaged (NUL bytes); using defaults until the next change",
                  path.c_str());
            m_keepFile = true;
            return;
        }
        int badLines = 0;
        int goodValues = 0;
        const std::string text(bytes.begin(), bytes.end());
        Section* current = nullptr;
        size_t lineNo = 0;
        // at moves past each '\n'; a last line without one still ends at text.size().
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 1;
            ++lineNo;
            // Lines ending in "\r\n" are read like those ending in "\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t b = line.find_first_not_of(" \t");
            if (b == std::string::npos || line[b] == ';' || line[b] == '#') continue;
            // Trims both ends; since b was found, the line is not empty here.
            line = line.substr(b, line.find_last_not_of(" \t") + 1 - b);
            if (line[0] == '[') {
                // Only the text up to the first ']' counts and anything after it is ignored; "[]"
                // names an empty section.
                const size_t close = line.find(']');
                if (close == std::string::npos) {
                    KvLog(KV_WARN, "settings file %s, line %zu: bad section header; skipped", path.c_str(),
                          lineNo);
                    // Value lines under a bad header have no section, so they count as bad lines
                    // until the next good header.
                    current = nullptr;
                    continue;
                }
                current = FindOrAddSection(line.substr(1, close - 1));
                continue;
            }
            const size_t eq = line.find('=');
            Value v;
            // eq > 0 refuses a line that begins with '='.
            bool ok = current && eq != std::string::npos && eq > 0;
            if (ok) {
                // The name ends before any blanks ahead of '=', so "Volume = 80" gives the name
                // "Volume" and the raw value "80".
                v.name = line.substr(0, line.find_last_not_of(" \t", eq - 1) + 1);
                const size_t vb = line.find_first_not_of(" \t", eq + 1);
                const std::string raw = vb == std::string::npos ? std::string() : line.substr(vb);
                // A number is tried first, so only a quoted value becomes text; an empty value
                // fails both and the line is bad.
                if (ParseDword(raw, v.number))
                    v.isText = false;
                else if (ParseText(raw, v.text))
                    v.isText = true;
                else
                    ok = false;
            }
            if (!ok || BadName(v.name.c_str())) {
                if (++badLines <= kBadLinesNamed)
                    KvLog(KV_WARN, "settings file %s, line %zu: not a setting; skipped", path.c_str(),
                          lineNo);
                continue;
            }
            // Repeated names count as good values too, although only the first one is kept.
            ++goodValues;
            // The first of repeated names wins.
            if (!current->Find(v.name.data(), v.name.size())) current->Add(std::move(v));
        }
        if (badLines > kBadLinesNamed)
            KvLog(KV_WARN, "settings file %s: %d more lines that are not settings skipped", path.c_str(),
                  badLines - kBadLinesNamed);
        // Nothing in it was understood: not a settings file we wrote; keep it like a damaged one.
        if (badLines > 0 && goodValues == 0) m_keepFile = true;
    }

    bool Save() {
        std::string text;
        for (const Section& s : m_sections) {
            // Sections with no values still get their header line, and a blank line follows each
            // section.
            text += "[" + s.name + "]\n";
            for (const Value& v : s.values) {
                text += v.name + "=" + (v.isText ? Escape(v.text) : std::to_string(v.number)) + "\n";
            }
            text += "\n";
        }
        // The folder may be missing on the first save, so it is created here.
        if (!KvMakeUserDir()) return false;
        const std::string path = Path();
        if (!KvWriteFileAtomic(path.c_str(), text.data(), text.size())) return false;
        // Cleared only after a successful write, so after a failed save the defaults from GetPut
        // go on staying only in memory.
        m_keepFile = false;
        return true;
    }

    bool m_loaded = false;
    bool m_keepFile = false;
    std::vector<Section> m_sections; // in the order first written
    KvNameIndex m_sectionIndex;      // into m_sections
};

// Builds a numeric Value; isText stays false.
Value Number(DWORD v) {
    Value value;
    value.number = v;
    return value;
}

} // namespace

// A null key is treated as an empty one.
KvReg::KvReg(const char* key) : m_key(key ? key : "") {}

KvReg::~KvReg() = default;

bool KvReg::GetPut(const char* name, bool& value, bool def) {
    const Value* v = Store::Get().Find(m_key, name);
    // A text value under this name counts as missing and is replaced by the number for def.
    if (v && !v->isText) {
        value = v->number != 0;
        return true;
    }
    value = def;
    Store& store = Store::Get();
    // The default is stored so that the file lists it, but it is not written while a damaged file
    // is kept. The false return tells the caller the default was used.
    store.Set(m_key, name, Number(def ? 1 : 0), !store.KeepsDamagedFile());
    return false;
}

bool KvReg::Put(const char* name, bool value) {
    // Stored as the number 1 or 0, which GetPut reads back as true or false.
    return PutDword(name, value ? 1 : 0);
}

bool KvReg::Put(const char* name, const char* text) {
    Value value;
    value.isText = true;
    value.text = text ? text : "";
    return Store::Get().Set(m_key, name, value);
}

bool KvReg::PutDword(const char* name, DWORD value) {
    return Store::Get().Set(m_key, name, Number(value));
}

DWORD KvReg::GetDword(const char* name, DWORD def) const {
    const Value* v = Store::Get().Find(m_key, name);
    // A text value returns def, as if it were missing.
    return v && !v->isText ? v->number : def;
}

bool KvReg::GetString(const char* name, CString& out) const {
    const Value* v = Store::Get().Find(m_key, name);
    if (!v || !v->isText) return false;
    out = CString(v->text.c_str(), static_cast<int>(v->text.size()));
    return true;
}

KvConstReg::KvConstReg(const KvReg& key, const char* subKey) : m_key(key.KeyName()) {
    if (subKey && *subKey) {
        // For example, key "Game" with sub-key "Scores" reads the section "Game\Scores"; an empty
        // sub-key leaves the key as it is.
        m_key += "\\";
        m_key += subKey;
    }
}

bool KvConstReg::Get(const char* name, DWORD& value) const {
    // While m_open is false, every Get answers false and leaves value untouched.
    if (!m_open) return false;
    const Value* v = Store::Get().Find(m_key, name);
    if (!v || v->isText) return false;
    value = v->number;
    return true;
}

bool KvConstReg::Get(const char* name, bool& value) const {
    DWORD number = 0;
    if (!Get(name, number)) return false;
    // Any nonzero number reads as true.
    value = number != 0;
    return true;
}

bool KvConstReg::Get(const char* name, CString& value) const {
    if (!m_open) return false;
    const Value* v = Store::Get().Find(m_key, name);
    if (!v || !v->isText) return false;
    value = CString(v->text.c_str(), static_cast<int>(v->text.size()));
    return true;
}

namespace tesseltest {
// For tests: the next access to a setting reloads it from the settings file in whatever user
// folder KvUserDir gives at that moment.
void ResetSettings() {
    Store::Get().Reset();
}
} // namespace tesseltest
