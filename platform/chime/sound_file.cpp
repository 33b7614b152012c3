/*
 * Maps game sound names to data paths and reads them. Relative names go under the data root's
 * Sounds folder, and FindSoundFile resolves them through the data resolver while capturing its
 * log. The captured lines are passed on afterwards, so the caller learns whether the resolver
 * already warned.
 */
#include "chime/sound_file.h"

#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

namespace chime {
namespace {

// Passes a held-back log line on unchanged, to whoever listens now.
void Forward(const std::string& line) {
    // Expects lines like "hoverfare: warning: data: x missing", which is logged as library "data"
    // at KV_WARN with message "x missing". A line without the "hoverfare: " prefix or a following
    // ": " is dropped.
    static const std::string warning = "hoverfare: warning: ";
    static const std::string info = "hoverfare: ";
    const bool isWarning = line.compare(0, warning.size(), warning) == 0;
    std::size_t start = isWarning ? warning.size() : info.size();
    std::size_t colon = line.find(": ", start);
    if (line.compare(0, info.size(), info) != 0 || colon == std::string::npos) return;
    const std::string library = line.substr(start, colon - start);
    KvLogWrite(library.c_str(), isWarning ? KV_WARN : KV_INFO, "%s", line.c_str() + colon + 2);
}

} // namespace

std::string SoundFilePath(const char* name) {
    if (!name) return std::string();
    if (!IsRelativePath(name)) return name;
    return std::string(KvDataRoot().c_str()) + "Sounds\\" + name;
}

std::string FindSoundFile(const char* name, bool& reported) {
    reported = false;
    const std::string path = SoundFilePath(name);
    if (path.empty()) return path;
    KvResolvedPath found;
    std::vector<std::string> lines;
    bool ok = false;
    {
        // The capture holds the resolver's output, so reported can be set from its warning count
        // before the lines are passed on.
        KvLogCapture seen;
        ok = KvResolveDataPath(path.c_str(), &found) && !found.isFolder;
        lines = seen.Lines();
        reported = seen.Warnings() > 0;
    }
    for (const std::string& line : lines) Forward(line);
    // A refused name stays refused with any extension.
    if (ok || reported) return ok ? path : std::string();
    // Extensions are tried only when the name as written was neither found nor refused, and these
    // tries are not captured.
    for (const char* extension : {".ogg", ".wav", ".kvw"}) {
        const std::string candidate = path + extension;
        if (KvResolveDataPath(candidate.c_str(), &found) && !found.isFolder) return candidate;
    }
    return std::string();
}

bool ReadSoundFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    KvFile file = KvReadDataFile(path.c_str());
    if (!file.IsValid()) {
        error = "cannot be read";
        return false;
    }
    bytes.assign(file.Data(), file.Data() + file.Size());
    return true;
}

} // namespace chime
