/*
 * Lists the places a SoundFont may be found and picks the first readable one: HOVERFARE_SOUNDFONT
 * taken whole, then SDL_SOUNDFONTS split at semicolons, then fixed system paths. The system list
 * lives in a static that is never freed, and tests replace and reset it through the test
 * namespace.
 */
#include "chime/sound_font.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace chime {
namespace {

std::vector<std::string> DefaultSystemPaths() {
    return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
            "/usr/share/sounds/sf2/TimGM6mb.sf2"};
}

std::vector<std::string>& SystemPaths() {
    // Allocated and never deleted, so the list stays usable even during static destruction.
    static auto* paths = new std::vector<std::string>(DefaultSystemPaths());
    return *paths;
}

void AddEnvironment(std::vector<std::string>& out, const char* variable, char separator) {
    const char* value = std::getenv(variable);
    if (!value) return;
    std::string rest = value;
    std::size_t start = 0;
    // A zero separator takes the whole value as one path. Empty pieces are skipped, so "a;;b"
    // gives "a" and "b".
    while (start <= rest.size()) {
        std::size_t stop = separator ? rest.find(separator, start) : std::string::npos;
        if (stop == std::string::npos) stop = rest.size();
        if (stop > start) out.push_back(rest.substr(start, stop - start));
        start = stop + 1;
    }
}

bool IsReadableFile(const std::string& path) {
    struct stat info {};
    // The path must be a regular file that the process may read; folders and unreadable files are
    // passed over.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

} // namespace

std::vector<std::string> SoundFontCandidates() {
    std::vector<std::string> result;
    AddEnvironment(result, "HOVERFARE_SOUNDFONT", '\0');
    AddEnvironment(result, "SDL_SOUNDFONTS", ';');
    for (const std::string& path : SystemPaths()) result.push_back(path);
    return result;
}

std::string FindSoundFont() {
    for (const std::string& path : SoundFontCandidates())
        if (IsReadableFile(path)) return path;
    return std::string();
}

// Checks only the first 12 bytes: a RIFF header whose form type is "sfbk" or "DLS ". A shorter
// file fails.
bool LooksLikeSoundFont(const std::string& path) {
    unsigned char head[12] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool whole = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    return whole && std::memcmp(head, "RIFF", 4) == 0 &&
           (std::memcmp(head + 8, "sfbk", 4) == 0 || std::memcmp(head + 8, "DLS ", 4) == 0);
}

namespace test {

void SetSoundFontSystemPaths(const std::vector<std::string>& paths) {
    SystemPaths() = paths;
}
void ResetSoundFontSystemPaths() {
    SystemPaths() = DefaultSystemPaths();
}

} // namespace test

} // namespace chime
