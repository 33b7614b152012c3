#pragma once
// The player's key bindings: [KeyDefs] of "keyboard.ini" in the per-user folder when it has the
// section, else of the data root's file, written into the game's key definitions.

#include "engine_headers/list.h"
#include "quarry/keydef.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_string.h"

namespace quarry {

// The per-user key file.
KvString UserKeyFilePath();

// Each definition whose name is a key of the section gets the configured code; a value that is no
// key code keeps the built-in default, with a warning naming the file. Missing file, section or
// key: defaults. Two definitions on one code are accepted and logged. Answers the name of the file
// whose section was read (empty when none was).
KvString ApplyKeyLayout(const LIST<KEYDEF*>& defs, const KvInifile& dataIni, const char* section);

} // namespace quarry
