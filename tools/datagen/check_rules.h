// The rule sets of the data checks, each stopping at its first fault (CheckFault).
#pragma once

#include "check_context.h"

#include <string>

namespace datagen {

// Files the game names itself.
void CheckGameFiles(const CheckContext& ctx);
// tiles.dat: fills ctx.groups.
void CheckTileGroups(CheckContext& ctx);
// Pieces\*.PCE: fills ctx.templates; animation sections and voices.
void CheckTemplates(CheckContext& ctx);
// Levels\SKILLn\Level_nnn.map: parameters, contents and texts.
void CheckLevels(const CheckContext& ctx);
// MissionText\*.mis.
void CheckMissionTexts(const CheckContext& ctx);

// Shared by the rule sets.
void CheckSound(const CheckContext& ctx, const std::string& name, const std::string& file, int line);
void CheckSong(const CheckContext& ctx, const std::string& path, const std::string& file, int line);
// Every character has a glyph in the font's character list.
bool InGlyphs(const std::string& text, const std::string& glyphs, char& bad);
extern const char* const kEarthGlyphs;
extern const char* const kFlyingGlyphs;

} // namespace datagen
