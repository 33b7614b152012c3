// Ini files read by the rules of the game's ini reader, keeping line numbers and
// repeats so that the checks can point at the faulty line.
#pragma once

#include <string>
#include <vector>

namespace datagen {

struct IniKey {
    std::string key, value;
    int line = 0;
};

struct IniSection {
    std::string name;
    int line = 0; // 0 for the unnamed section
    std::vector<IniKey> keys;

    // First key of that name, ignoring case; null when absent.
    const IniKey* Find(const std::string& key) const;
    std::string Get(const std::string& key) const;
    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    // Line of the key, or of the section header when absent.
    int LineOf(const std::string& key) const;
};

struct IniFile {
    std::string path; // as shown in messages
    IniSection unnamed;
    std::vector<IniSection> sections;

    // First section of that name, ignoring case.
    const IniSection* Find(const std::string& name) const;
};

bool LoadIni(const std::string& path, const std::string& shownName, IniFile& out, std::string& why);
IniFile ParseIni(const std::string& text, const std::string& shownName);

// ASCII helpers of the checks.
bool EqualNoCase(const std::string& a, const std::string& b);
std::string Trim(const std::string& s);
std::vector<std::string> Split(const std::string& s, char sep);
// Whole-string decimal integer with an optional leading '-'.
bool ParseInt(const std::string& s, long& v);

} // namespace datagen
