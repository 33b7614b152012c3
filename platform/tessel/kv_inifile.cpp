/*
 * Parses ini text into sections of key/value pairs held in one shared Data block, so copies of a
 * KvInifile and every SECTION handle see the same contents and keep it alive. Each section keeps
 * its keys in file order in a vector, with a KvNameIndex from hash to position. Sections are heap
 * objects that store their own position in index, so a POSITION is simply a section pointer. Key
 * lookups try the process-wide override prefixes set by SetOverrides first, then the bare key; Put
 * edits only the in-memory copy.
 */
#include "tessel/kv_inifile.h"

#include "tessel/kv_ascii.h"
#include "tessel/kv_name_index.h"

#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct KvInifile::SECTION::Data {
    KvString name;
    size_t index = 0;                                // among the named sections
    std::vector<std::pair<KvString, KvString>> keys; // as written, the first of a repeated key only
    KvNameIndex keyIndex;                            // into keys
};

// Sections are owned one by one, so handles and walk positions survive anything Put does.
struct KvInifile::Data {
    KvString fileName;
    bool loaded = false;
    // Holds the keys before the first header; it is not in sections, so no walk reaches it.
    SECTION::Data unnamed;
    std::vector<std::unique_ptr<SECTION::Data>> sections;
    KvNameIndex sectionIndex; // into sections: the first section of each name
};

namespace {

std::vector<std::string>& Overrides() {
    // Allocated once and never freed, so it stays usable for the whole run, including static
    // destruction.
    static std::vector<std::string>* prefixes = new std::vector<std::string>;
    return *prefixes;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void Trim(const char*& begin, const char*& end) {
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
}

using SectionData = KvInifile::SECTION::Data;

// The stored key equal to prefix + key, ignoring case: through the index, with no allocation.
std::pair<KvString, KvString>* FindKey(SectionData* s, const char* prefix, size_t pn, const char* key,
                                       size_t kn) {
    const KvNameIndex::Hash hash = KvNameIndex::HashOf(key, kn, KvNameIndex::HashOf(prefix, pn));
    // A hash candidate matches only if its length is pn + kn and both parts agree ignoring ASCII
    // case: prefix "EXPERT_" with key "speed" finds a stored "expert_Speed" (7 + 5 = 12
    // characters).
    const int64_t at = s->keyIndex.Find(hash, [&](uint32_t i) {
        const KvString& stored = s->keys[i].first;
        const char* text = stored.c_str();
        return static_cast<size_t>(stored.GetLength()) == pn + kn && KvEqualNoCase(text, pn, prefix, pn) &&
               KvEqualNoCase(text + pn, kn, key, kn);
    });
    return at < 0 ? nullptr : &s->keys[static_cast<size_t>(at)];
}

// Appends a key FindKey did not find.
void AddKey(SectionData* s, KvString key, KvString value) {
    const KvNameIndex::Hash hash = KvNameIndex::HashOf(key.c_str(), static_cast<size_t>(key.GetLength()));
    // The index stores positions, so it is added before the push, while keys.size() is still the
    // new key's position.
    s->keyIndex.Add(hash, static_cast<uint32_t>(s->keys.size()));
    s->keys.emplace_back(std::move(key), std::move(value));
}

SectionData* FindSection(const KvInifile::Data& d, const char* name, size_t length) {
    // The lambda gives the index the stored name of candidate i; a negative result means no
    // section of that name.
    const int64_t at = d.sectionIndex.FindName(name, length, [&](uint32_t i) {
        const KvString& stored = d.sections[i]->name;
        return std::string_view(stored.c_str(), static_cast<size_t>(stored.GetLength()));
    });
    return at < 0 ? nullptr : d.sections[static_cast<size_t>(at)].get();
}

void Parse(KvInifile::Data& d, const char* text, size_t length) {
    const char* p = text;
    const char* end = text + length;
    // A UTF-8 byte-order mark at the start is skipped.
    if (length >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    SectionData* current = &d.unnamed;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lineEnd) lineEnd = end;
        const char* b = p;
        const char* e = lineEnd;
        // The cursor moves past the newline before trimming, so the last line needs no newline; a
        // CR before it is dropped for CRLF files.
        p = lineEnd < end ? lineEnd + 1 : end;
        if (e > b && e[-1] == '\r') --e;
        Trim(b, e);
        if (b == e || *b == ';' || *b == '#') continue;
        if (*b == '[') {
            const char* nb = b + 1;
            // The name ends at the first ']' or at the line's end when there is none; text after
            // ']' is ignored, so "[ Car ] x" names "Car".
            const char* ne = static_cast<const char*>(std::memchr(nb, ']', static_cast<size_t>(e - nb)));
            if (!ne) ne = e;
            Trim(nb, ne);
            auto s = std::make_unique<SectionData>();
            s->name = KvString(nb, static_cast<int>(ne - nb));
            // This is the section's place in sections, which GetNextSection uses to find the one
            // after it.
            s->index = d.sections.size();
            const size_t nameLength = static_cast<size_t>(s->name.GetLength());
            // A repeated name is a section of its own, but the first one is what GetSection finds.
            if (!FindSection(d, s->name.c_str(), nameLength))
                d.sectionIndex.Add(KvNameIndex::HashOf(s->name.c_str(), nameLength),
                                   static_cast<uint32_t>(s->index));
            current = s.get();
            d.sections.push_back(std::move(s));
            continue;
        }
        // Lines without '=' are skipped; the split is at the first '=', so "path = a=b" gives key
        // "path" and value "a=b".
        const char* eq = static_cast<const char*>(std::memchr(b, '=', static_cast<size_t>(e - b)));
        if (!eq) continue;
        const char* kb = b;
        const char* ke = eq;
        const char* vb = eq + 1;
        const char* ve = e;
        Trim(kb, ke);
        Trim(vb, ve);
        // A NUL byte ends a name (the strings are C strings): a key that starts with one is empty.
        KvString key(kb, static_cast<int>(ke - kb));
        if (key.IsEmpty()) continue;
        // The first of repeated keys wins.
        if (FindKey(current, "", 0, key.c_str(), static_cast<size_t>(key.GetLength()))) continue;
        AddKey(current, std::move(key), KvString(vb, static_cast<int>(ve - vb)));
    }
}

} // namespace

KvInifile::KvInifile() : m_data(std::make_shared<Data>()) {}

KvInifile::KvInifile(const char* name, bool, bool) : m_data(std::make_shared<Data>()) {
    // Kept as passed until the file is found, so a failed load still reports the requested name.
    m_data->fileName = name ? name : "";
    KvResolvedPath where;
    if (!KvResolveDataPath(name, &where) || where.isFolder) {
        if (!where.refused) KvLog(KV_WARN, "ini file \"%s\" not found", name ? name : "");
        return;
    }
    const KvFile file = KvReadDataFile(name);
    if (!file.IsValid()) return; // the reader said why
    m_data->fileName = where.source == KvResolvedPath::DISK ? where.diskPath : KvDataRoot() + where.relative;
    m_data->loaded = true;
    Parse(*m_data, reinterpret_cast<const char*>(file.Data()), file.Size());
}

KvInifile::~KvInifile() = default;

KvInifile KvInifile::FromText(const char* text, size_t length, const char* fileName) {
    KvInifile ini;
    ini.m_data->fileName = fileName ? fileName : "";
    ini.m_data->loaded = true;
    // loaded is set even for null text, which leaves only an empty unnamed section.
    if (text) Parse(*ini.m_data, text, length);
    return ini;
}

bool KvInifile::IsLoaded() const {
    return m_data->loaded;
}

KvString KvInifile::FileName() const {
    return m_data->fileName;
}

int KvInifile::NumSections() const {
    return static_cast<int>(m_data->sections.size());
}

POSITION KvInifile::GetFirstSection() const {
    // The POSITION is the section's Data pointer, cast; GetNextSection casts it back.
    return m_data->sections.empty() ? nullptr : reinterpret_cast<POSITION>(m_data->sections.front().get());
}

KvInifile::SECTION KvInifile::GetNextSection(POSITION& position) const {
    SectionData* s = reinterpret_cast<SectionData*>(position);
    if (!s) mfc::IndexFailure("KvInifile::GetNextSection of a null position");
    // The next section comes from the stored index, so a walk needs no search; position becomes
    // null after the last.
    const size_t next = s->index + 1;
    position =
        next < m_data->sections.size() ? reinterpret_cast<POSITION>(m_data->sections[next].get()) : nullptr;
    return SECTION(*this, s);
}

KvInifile::SECTION KvInifile::NullSection() const {
    return SECTION(*this, &m_data->unnamed);
}

KvInifile::SECTION KvInifile::GetSection(const char* name) const {
    const char* n = name ? name : "";
    SectionData* s = FindSection(*m_data, n, std::strlen(n));
    return s ? SECTION(*this, s) : SECTION();
}

LIST<KvInifile> KvInifile::LoadAllInifiles(const char* folder, const char* pattern, bool) {
    LIST<KvInifile> result;
    const LIST<KvString> names = KvFindFiles(folder, pattern);
    KvString base(folder ? folder : "");
    // A separator is added unless the folder already ends in '/' or '\\': "data/ini" and "a.ini"
    // give "data/ini/a.ini". Files that fail to load still appear, with IsLoaded() false.
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '/' && base[base.GetLength() - 1] != '\\')
        base += "/";
    for (POSITION pos = names.GetHeadPosition(); pos;) result.AddTail(KvInifile(base + names.GetNext(pos)));
    return result;
}

void KvInifile::SetOverrides(const char* const* prefixes, int count) {
    std::vector<std::string>& list = Overrides();
    list.clear();
    // The list is replaced, not extended; null and empty prefixes are dropped, and the order given
    // is the order Get tries.
    for (int i = 0; prefixes && i < count; ++i) {
        if (prefixes[i] && *prefixes[i]) list.emplace_back(prefixes[i]);
    }
}

KvInifile::SECTION::SECTION(const KvInifile& ini, Data* section)
    : m_name(section->name), m_ini(ini), m_section(section) {}

KvString KvInifile::SECTION::Get(const char* key) const {
    if (!m_section || !key) return KvString();
    const size_t kn = std::strlen(key);
    // The first matching prefix wins over the bare key: with {"EXPERT_"} and both "Speed=3" and
    // "EXPERT_Speed=5", Get("Speed") returns "5".
    for (const std::string& prefix : Overrides()) {
        if (const auto* kv = FindKey(m_section, prefix.data(), prefix.size(), key, kn)) return kv->second;
    }
    const auto* kv = FindKey(m_section, "", 0, key, kn);
    return kv ? kv->second : KvString();
}

DWORD KvInifile::SECTION::GetDword(const char* key, DWORD def) const {
    const KvString value = Get(key);
    if (value.IsEmpty()) return def;
    return static_cast<DWORD>(value.atol());
}

bool KvInifile::SECTION::GetBool(const char* key, bool def) const {
    KvString value = Get(key);
    value.trim(" \t");
    // For example " Yes " trims to "Yes" and gives true; "2" is in neither list and gives def.
    if (value == "1" || value.equi("true") || value.equi("yes") || value.equi("on")) return true;
    if (value == "0" || value.equi("false") || value.equi("no") || value.equi("off")) return false;
    return def;
}

void KvInifile::SECTION::Put(const char* key, const char* value) {
    if (!m_section || !key || !*key) return;
    // Only the bare key is looked up, so a stored prefixed key for the same name still wins in
    // Get.
    if (auto* kv = FindKey(m_section, "", 0, key, std::strlen(key))) {
        kv->second = value;
        return;
    }
    AddKey(m_section, KvString(key), KvString(value));
}

int KvInifile::SECTION::KeyCount() const {
    // Counts stored keys, one per name, including keys Put appended.
    return m_section ? static_cast<int>(m_section->keys.size()) : 0;
}
