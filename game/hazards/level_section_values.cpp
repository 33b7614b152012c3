/*
 * Wraps reads of level-section values in range checks. A warning naming the file and section is
 * logged whenever a count is cut. LevelCount reads through LimitCount, and both use SectionPlace
 * to label their warnings.
 */
#include "hazards/level_section_values.h"

#include "common/level_file_name.h"
#include "tessel/kv_log.h"

KvString SectionPlace(const KvInifile::SECTION& section) {
    KvString place = section.Inifile().FileName();
    if (!section.Name().IsEmpty()) {
        place += " [";
        place += section.Name();
        place += "]";
    }
    return place;
}

int LimitCount(const KvInifile::SECTION& section, const char* key, long long value, int limit) {
    if (value < 0) {
        // Example: NumClouds -3 logs this warning and makes nothing.
        KvLog(KV_WARN, "%s: %s %lld is below 0; none are made", SectionPlace(section).c_str(), key, value);
        return 0;
    }
    if (value > limit) {
        KvLog(KV_WARN, "%s: %s %lld is more than this game makes; %d are made", SectionPlace(section).c_str(),
              key, value, limit);
        return limit;
    }
    return static_cast<int>(value);
}

int LevelCount(const KvInifile::SECTION& section, const char* key, int def, int limit) {
    // The value is a DWORD of a signed number: "-3" comes back as 0xFFFFFFFD.
    const int value = static_cast<int>(section.GetDword(key, static_cast<DWORD>(def)));
    return LimitCount(section, key, value, limit);
}

KvString LevelPictureName(const KvInifile::SECTION& section, const char* key) {
    const KvString name = section.Get(key);
    // A missing key passes through as empty; only a name that is present is checked.
    if (name.IsEmpty()) return name;
    if (!LevelFileNameAllowed(name, section, key)) return KvString();
    return name;
}
