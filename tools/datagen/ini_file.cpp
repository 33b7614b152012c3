/*
 * Parses ini text into sections and keys with their line numbers, and supplies the ASCII string
 * helpers the checks share. ParseIni keeps every section and key in file order, repeats included.
 * Lookups through Find take the first match ignoring ASCII case.
 */
#include "ini_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace datagen {

namespace {
char Lower(char c) {
    // Only A to Z are folded; other bytes compare as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return s.substr(a, b - a);
}

// Empty fields are kept: "a//b" gives "a", "", "b", and "" gives one empty string.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool ParseInt(const std::string& s, long& v) {
    const std::string t = Trim(s);
    if (t.empty()) return false;
    size_t i = t[0] == '-' ? 1 : 0;
    // A lone "-" fails, as does anything over 10 characters with the sign counted.
    if (i == t.size() || t.size() > 10) return false;
    long r = 0;
    for (; i < t.size(); ++i) {
        // Only digits may follow the optional '-': " -42 " gives -42, while "+5" or "4 2" fail.
        if (t[i] < '0' || t[i] > '9') return false;
        r = r * 10 + (t[i] - '0');
    }
    v = t[0] == '-' ? -r : r;
    return true;
}

const IniKey* IniSection::Find(const std::string& key) const {
    for (const IniKey& k : keys)
        if (EqualNoCase(k.key, key)) return &k;
    return nullptr;
}

std::string IniSection::Get(const std::string& key) const {
    const IniKey* k = Find(key);
    return k ? k->value : std::string();
}

int IniSection::LineOf(const std::string& key) const {
    const IniKey* k = Find(key);
    return k ? k->line : line;
}

const IniSection* IniFile::Find(const std::string& name) const {
    for (const IniSection& s : sections)
        if (EqualNoCase(s.name, name)) return &s;
    return nullptr;
}

IniFile ParseIni(const std::string& textIn, const std::string& shownName) {
    IniFile f;
    f.path = shownName;
    std::string text = textIn;
    // A leading UTF-8 byte order mark is dropped so it does not stick to the first key or header.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    // Keys before the first header go into the unnamed section.
    IniSection* cur = &f.unnamed;
    int lineNo = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            const size_t close = t.find(']');
            IniSection s;
            // The name is what lies between '[' and the first ']', or the rest of the line when
            // ']' is missing; anything after ']' is ignored.
            s.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            s.line = lineNo;
            f.sections.push_back(s);
            // cur is re-pointed after every push_back, as growing the vector may move the
            // sections.
            cur = &f.sections.back();
            continue;
        }
        const size_t eq = t.find('=');
        // Lines with no '=' are skipped without error.
        if (eq == std::string::npos) continue;
        IniKey k;
        k.key = Trim(t.substr(0, eq));
        // The value is everything after the first '=': "a = b=c" gives key "a" and value "b=c".
        k.value = Trim(t.substr(eq + 1));
        k.line = lineNo;
        if (k.key.empty()) continue;
        cur->keys.push_back(k);
    }
    return f;
}

bool LoadIni(const std::string& path, const std::string& shownName, IniFile& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out = ParseIni(text, shownName);
    return true;
}

} // namespace datagen
