// KvInifile: ini text read through the resolver. Copies share one data block.
#pragma once

#include "engine_headers/list.h"
#include "tessel/kv_string.h"

#include <memory>

class KvInifile {
public:
    class SECTION;

    // Empty; only the unnamed section.
    KvInifile();
    // Parses a file through the resolver (disk or archive). Missing or unreadable: empty,
    // IsLoaded() false, one warning. The flags are accepted and ignored.
    explicit KvInifile(const char* name, bool flag1 = false, bool flag2 = false);
    KvInifile(const KvInifile&) = default;
    KvInifile& operator=(const KvInifile&) = default;
    ~KvInifile();

    // Parses ini text held in memory (fileName is reported as the file's name).
    static KvInifile FromText(const char* text, size_t length, const char* fileName = "");

    bool IsLoaded() const;
    // The file as found: the real disk path, or root + entry for an archive entry.
    KvString FileName() const;
    // Named sections only.
    int NumSections() const;
    // Named sections in file order, repeats included; null after the last.
    POSITION GetFirstSection() const;
    SECTION GetNextSection(POSITION& position) const;
    // Keys before the first header; always exists.
    SECTION NullSection() const;
    // First section of that name, ignoring case; an invalid SECTION when none.
    SECTION GetSection(const char* name) const;

    // One parsed ini per KvFindFiles match, in its order.
    static LIST<KvInifile> LoadAllInifiles(const char* folder, const char* pattern, bool flag = false);
    // Key prefixes tried before every key ({"EXPERT_"}, 1); null or 0 clears them.
    static void SetOverrides(const char* const* prefixes, int count);

    struct Data;

private:
    std::shared_ptr<Data> m_data;
};

// A handle on one section; shares the ini's data.
class KvInifile::SECTION {
public:
    SECTION() = default;
    SECTION(const SECTION&) = default;
    SECTION& operator=(const SECTION&) = default;
    ~SECTION() = default;

    bool IsValid() const { return m_section != nullptr; }
    KvString Name() const { return m_name; }
    // Value or "" (override prefixes first).
    KvString Get(const char* key) const;
    // Missing or empty -> def; else (DWORD)atol.
    DWORD GetDword(const char* key, DWORD def) const;
    // 1/true/yes/on, 0/false/no/off (trimmed, any case); anything else -> def.
    bool GetBool(const char* key, bool def) const;
    // Replaces the first occurrence or appends; memory only. Never adds, removes or moves
    // a section, so a walk over the sections is not disturbed.
    void Put(const char* key, const char* value);
    int KeyCount() const;
    const KvInifile& Inifile() const { return m_ini; }

    struct Data;

private:
    friend class KvInifile;
    SECTION(const KvInifile& ini, Data* section);

    KvString m_name;
    KvInifile m_ini;
    Data* m_section = nullptr;
};
