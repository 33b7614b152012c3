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

namespace test {
// Replaces the system paths (not the environment); an empty list means none.
void SetSoundFontSystemPaths(const std::vector<std::string>& paths);
void ResetSoundFontSystemPaths();
} // namespace test

} // namespace chime
