/*
 * Judges data-file names from level files: IsPlainDataName splits a name at each '\' or '/' and
 * refuses any part that is exactly "..", and the section overload of LevelFileNameAllowed builds
 * "file [section]" and hands it to the string overload, which logs the refusal.
 */
#include "common/level_file_name.h"

#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstring>

bool IsPlainDataName(const char* name) {
    if (!name || !*name || !IsRelativePath(name)) return false;
    for (const char* part = name; *part;) {
        const size_t n = std::strcspn(part, "\\/");
        if (n == 2 && part[0] == '.' && part[1] == '.') return false;
        part += n;
        // Steps past the separator, so empty parts as in "a//b" are passed over, and a trailing
        // separator ends the walk.
        if (*part) ++part;
    }
    return true;
}

bool LevelFileNameAllowed(const KvString& name, const KvString& levelFile, const char* key) {
    if (IsPlainDataName(name)) return true;
    KvLog(KV_WARN, "%s: %s=%s is refused: only files inside the data folder are read", levelFile.c_str(), key,
          name.c_str());
    return false;
}

bool LevelFileNameAllowed(const KvString& name, const KvInifile::SECTION& section, const char* key) {
    KvString where = section.Inifile().FileName();
    where += " [";
    where += section.Name();
    where += "]";
    return LevelFileNameAllowed(name, where, key);
}
