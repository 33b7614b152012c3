#pragma once
// Files that a level file names (sounds, songs, picture sizes) are opened only inside the data
// folder: a name must be relative and must not climb with "..". Anything else is refused with a
// warning that names the level file, the key and the name.

#include "tessel/kv_inifile.h"
#include "tessel/kv_string.h"

// Relative and without a ".." component ('\' and '/' both separate).
bool IsPlainDataName(const char* name);
// IsPlainDataName, or a warning naming the section's file, the key and the name.
bool LevelFileNameAllowed(const KvString& name, const KvInifile::SECTION& section, const char* key);
bool LevelFileNameAllowed(const KvString& name, const KvString& levelFile, const char* key);
