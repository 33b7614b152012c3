// Level sections made in memory, as the level map hands them to the game.
#pragma once

#include "tessel/kv_inifile.h"

#include <string>

namespace testgame {

// The section "[name]" with the given keys ("Key=Value" lines), of a level file named file (the
// name warnings give).
KvInifile::SECTION Section(const std::string& keys, const char* name = "S", const char* file = "test.map");
// The unnamed section (the level's parameters) of a level file of these lines.
KvInifile::SECTION Unnamed(const std::string& keys, const char* file = "test.map");

} // namespace testgame
