#pragma once
// Names of sound and song files: under the data root's sound folder, found through the one data
// resolver (disk, then the archive; names outside the data root refused).

#include <cstdint>
#include <string>
#include <vector>

namespace chime {

// A relative name becomes root + "Sounds\" + name; an absolute one is kept.
std::string SoundFilePath(const char* name);
// Finds a sound or song as written, then with ".ogg", ".wav" and ".kvw" appended; "" when none.
// `reported` tells that the resolver already warned about the name (refused), so the caller
// need not warn again.
std::string FindSoundFile(const char* name, bool& reported);
// The whole file, through the resolver; false with the reason.
bool ReadSoundFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace chime
