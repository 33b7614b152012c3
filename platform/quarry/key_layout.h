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
// The same from one ini only (the bundled layout: the data root's file, without the player's).
KvString ApplyKeySection(const LIST<KEYDEF*>& defs, const KvInifile& ini, const char* section);

// A code as [KeyDefs] writes it so that the reader gives it back: a key name, a letter or digit
// in single quotes, else a 0x number.
KvString KeyCodeText(unsigned code);

// Writes the definitions' keys into the section of the per-user key file, atomically, keeping
// the file's other sections and lines. A file that exists but cannot be read is left alone.
// false (with a warning naming the file) when nothing was written.
bool SaveKeyLayout(const LIST<KEYDEF*>& defs, const char* section);

} // namespace quarry
