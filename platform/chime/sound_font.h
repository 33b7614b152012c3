#pragma once
// Where MIDI music finds its General MIDI SoundFont, without any configuration.

#include <string>
#include <vector>

namespace chime {

// In order: HOVERFARE_SOUNDFONT, each path of SDL_SOUNDFONTS (';'-separated), then the files the
// Debian SoundFont packages install.
std::vector<std::string> SoundFontCandidates();
// The first candidate that is a readable regular file, or "".
std::string FindSoundFont();

// The file starts as a SoundFont does (a RIFF "sfbk" file, or RIFF "DLS " for the synthesiser's
// other kind). The mixer takes any file as its SoundFont and plays silence when the synthesiser
// cannot read it.
bool LooksLikeSoundFont(const std::string& path);

namespace test {
// Replaces the system paths (not the environment); an empty list means none.
void SetSoundFontSystemPaths(const std::vector<std::string>& paths);
void ResetSoundFontSystemPaths();
} // namespace test

} // namespace chime
