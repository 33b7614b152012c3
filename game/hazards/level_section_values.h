#pragma once
// Values the hazards read from their level sections where the data could make the game misbehave:
// counts that allocate objects and file names that load pictures. Each refusal or cut gets a
// warning naming the level file, the section and the key.

#include "tessel/kv_inifile.h"
#include "tessel/kv_string.h"

// GetDword(key, def) taken as a signed count: below 0 reads 0, above limit reads limit (each warned).
int LevelCount(const KvInifile::SECTION& section, const char* key, int def, int limit);
// A count already read: the same cut and warning.
int LimitCount(const KvInifile::SECTION& section, const char* key, long long value, int limit);
// The key's file name when it may be opened (relative, no ".."), else empty (warned). Empty
// when the key is missing.
KvString LevelPictureName(const KvInifile::SECTION& section, const char* key);
// "file [section]" for warnings ("file" alone for the unnamed section).
KvString SectionPlace(const KvInifile::SECTION& section);
