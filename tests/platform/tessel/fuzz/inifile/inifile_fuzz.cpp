// libFuzzer target: one ini file, read through the resolver as the game reads its data files, and
// from memory as the key file is read; then walked the way the game's readers walk it. Every
// answer is held against a plain reading of the ini rules (lines, comments, headers, the first
// '=', blanks trimmed, repeated sections kept, the first of repeated keys, ASCII case ignored;
// names and values are C strings, so a NUL byte ends one).

#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tests/support/fuzz_scratch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keys the game's readers ask for, in the cases they are written in.
const char* const kKeys[] = {"Filename", "FileName", "Cols", "Rows",  "NumImages", "Persistent", "XPos",
                             "YPos",     "Angle",    "Type", "Piece", "Sound",     "Speed",      "Visible"};
const char kPrefix[] = "EXPERT_";

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Text(const KvString& s) {
    return std::string(s.c_str(), static_cast<size_t>(s.GetLength()));
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string CText(const std::string& s) {
    return s.substr(0, s.find('\0'));
}

// A section as the rules read it: its name and its keys, the first of each name (ignoring case).
struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
    std::map<std::string, size_t> index; // lower-case key -> its place in keys

    const std::string* Find(const std::string& key) const {
        const auto it = index.find(Lower(key));
        return it == index.end() ? nullptr : &keys[it->second].second;
    }
    void Put(const std::string& key, const std::string& value) {
        const auto it = index.find(Lower(key));
        if (it != index.end()) {
            keys[it->second].second = value;
            return;
        }
        index.emplace(Lower(key), keys.size());
        keys.emplace_back(key, value);
    }
    // What Get answers: with the override prefix, the prefixed key first.
    std::string Get(const std::string& key, bool prefixed) const {
        const std::string* found = prefixed ? Find(kPrefix + key) : nullptr;
        if (!found) found = Find(key);
        return found ? *found : std::string();
    }
};

struct Model {
    Section unnamed;
    std::vector<Section> sections;
    std::map<std::string, size_t> firstOf; // lower-case name -> its first section (a file may hold
                                           // tens of thousands: no walk per look-up)

    explicit Model(std::string text) {
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        Section* current = &unnamed;
        size_t start = 0;
        while (start < text.size()) {
            size_t stop = text.find('\n', start);
            if (stop == std::string::npos) stop = text.size();
            std::string line = text.substr(start, stop - start);
            start = stop + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line = Trimmed(line);
            if (line.empty() || line[0] == ';' || line[0] == '#') continue;
            if (line[0] == '[') {
                sections.emplace_back();
                sections.back().name = CText(Trimmed(line.substr(1, line.find(']') - 1)));
                firstOf.emplace(Lower(sections.back().name), sections.size() - 1);
                current = &sections.back();
                continue;
            }
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = CText(Trimmed(line.substr(0, eq)));
            if (!key.empty() && !current->Find(key)) current->Put(key, CText(Trimmed(line.substr(eq + 1))));
        }
    }

    const Section* First(const std::string& name) const {
        const auto it = firstOf.find(Lower(name));
        return it == firstOf.end() ? nullptr : &sections[it->second];
    }
};

// A section of many keys is held against the model at a few hundred of them, the first and the
// last among them: a file of tens of thousands of keys in one section, read three times and walked
// with its repeated sections, would otherwise take longer to check than to read.
constexpr size_t kKeysChecked = 256;

void Same(const KvInifile::SECTION& section, const Section& model, bool prefixed) {
    Check(section.IsValid());
    Check(section.KeyCount() == static_cast<int>(model.keys.size()));
    const size_t n = model.keys.size(), step = n > kKeysChecked ? n / kKeysChecked : 1;
    for (size_t i = 0; i < n; i = i + step < n || i + 1 == n ? i + step : n - 1) {
        const auto& kv = model.keys[i];
        Check(Text(section.Get(kv.first.c_str())) == model.Get(kv.first, prefixed));
    }
    for (const char* key : kKeys) {
        Check(Text(section.Get(key)) == model.Get(key, prefixed));
        section.GetDword(key, 7);
        section.GetBool(key, true);
    }
}

void Walk(const KvInifile& ini, Model& model, bool prefixed) {
    Check(ini.NumSections() == static_cast<int>(model.sections.size()));
    size_t walked = 0;
    for (POSITION at = ini.GetFirstSection(); at; ++walked) {
        KvInifile::SECTION section = ini.GetNextSection(at);
        Check(walked < model.sections.size());
        Section& expected = model.sections[walked];
        Check(Text(section.Name()) == expected.name);
        Same(section, expected, prefixed);
        // A section found by name is the first of that name.
        Same(ini.GetSection(expected.name.c_str()), *model.First(expected.name), prefixed);
        // A change replaces the key of that name or adds one, and reads back.
        section.Put("Fuzzed", "1");
        expected.Put("Fuzzed", "1");
        Same(section, expected, prefixed);
    }
    Check(walked == model.sections.size());
    Same(ini.NullSection(), model.unnamed, prefixed);
    const Section* parameters = model.First("Parameters");
    const KvInifile::SECTION found = ini.GetSection("Parameters");
    Check(found.IsValid() == (parameters != nullptr));
    if (parameters) Same(found, *parameters, prefixed);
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* const expert[] = {kPrefix};
    const bool prefixed = size % 2 != 0;
    KvInifile::SetOverrides(expert, prefixed ? 1 : 0);
    {
        Model model(text);
        KvInifile ini("Levels\\FUZZ.INI");
        Check(ini.IsLoaded());
        Walk(ini, model, prefixed);
        KvInifile copy = ini; // copies share the data, as the level reader's do: the changes show
        Walk(copy, model, prefixed);
    }
    Model model(text);
    Walk(KvInifile::FromText(text.data(), text.size(), "fuzz.ini"), model, prefixed);
    KvInifile::SetOverrides(nullptr, 0);
    return 0;
}
