/*
 * Path helpers that accept '/' and '\' alike, and a resolver that turns a data name into a file
 * under one data root, on disk or in the archive. A lazily created Resolver holds the root, its
 * split components and a cache of sorted folder listings. The root is fixed by KvSetDataRoot or,
 * at the first lookup, from HOVERFARE_DATA or the executable's folder. KvResolveDataPath folds the
 * name, checks that it stays under the root, matches each component on disk ignoring case, and
 * falls back to the archive. The per-user folder helpers pick a config folder from the environment
 * and create it.
 */
#include "tessel/kv_path.h"

#include "tessel/kv_ascii.h"

#include "tessel/kv_archive.h"
#include "tessel/kv_log.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

bool IsSep(char c) {
    return c == '/' || c == '\\';
}

// Index of the start of the file name (after the last separator).
size_t NameStart(const char* path) {
    // For example, "a\b\c.map" gives 4; with no separator the name starts at 0.
    size_t start = 0;
    for (size_t i = 0; path[i]; ++i) {
        if (IsSep(path[i])) start = i + 1;
    }
    return start;
}

// Splits at both separators, folding "." and ".."; false when ".." climbs above the start.
bool Normalise(const std::string& path, std::vector<std::string>& parts) {
    parts.clear();
    size_t i = 0;
    // Running to i == size reads the part after the last separator, which is empty for a trailing
    // one. Empty parts (doubled or leading separators) and "." are dropped, so "/x//./y/" gives
    // {x, y}, while "a/../.." fails at the second "..".
    while (i <= path.size()) {
        size_t j = i;
        while (j < path.size() && !IsSep(path[j])) ++j;
        const std::string part = path.substr(i, j - i);
        if (part.empty() || part == ".") {
            // nothing
        } else if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else {
            parts.push_back(part);
        }
        i = j + 1;
    }
    return true;
}

std::string ExeDir() {
    char buffer[PATH_MAX];
    // readlink does not terminate the text, so one byte is kept free for the NUL written below.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    buffer[n] = '\0';
    std::string path(buffer);
    const size_t slash = path.rfind('/');
    // Keeps the trailing '/', so the caller can append "data/" directly.
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Absolute, '/' separators, trailing '/'.
std::string MakeRoot(const char* folder) {
    std::string path = folder ? folder : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    // A relative or empty folder is taken from the working folder, so "data" in /home/u becomes
    // /home/u/data.
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        std::string base = getcwd(cwd, sizeof cwd) ? cwd : "";
        path = base + "/" + path;
    }
    char real[PATH_MAX];
    // realpath succeeds only for an existing path and then also resolves links; otherwise the
    // joined path is folded as written.
    if (realpath(path.c_str(), real)) path = real;
    std::vector<std::string> parts;
    Normalise(path, parts);
    // Rebuilt from its components, so the root always starts and ends with '/'.
    std::string out = "/";
    for (const std::string& p : parts) out += p + "/";
    return out;
}

// Process-wide resolver state: root is the folded root string, rootParts holds its components for
// the prefix check on absolute names, and listings caches each folder's entries by its path
// string.
struct Resolver {
    std::string root;
    bool rootSet = false;
    std::vector<std::string> rootParts;
    std::unordered_map<std::string, std::vector<std::string>> listings;

    void SetRoot(const char* folder) {
        root = MakeRoot(folder);
        Normalise(root, rootParts);
        // Listings are keyed by paths under the old root, so they are dropped with it.
        listings.clear();
        rootSet = true;
    }
    // Called before every use of root, so the first lookup fixes the root unless KvSetDataRoot ran
    // earlier.
    void EnsureRoot() {
        if (rootSet) return;
        const char* env = std::getenv("HOVERFARE_DATA");
        SetRoot(env && *env ? env : (ExeDir() + "data/").c_str());
    }
    const std::vector<std::string>& Listing(const std::string& folder) {
        auto it = listings.find(folder);
        if (it != listings.end()) return it->second;
        // The empty entry is made before opendir, so a missing or unreadable folder is cached as
        // empty and is not opened again. Entries added after a folder was listed are found only by
        // the exact-case lstat.
        std::vector<std::string>& names = listings[folder];
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* e = readdir(dir)) {
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.push_back(e->d_name);
            }
            closedir(dir);
        }
        // Bytewise order makes the first case-insensitive match in KvResolveDataPath's loop the
        // bytewise-first one.
        std::sort(names.begin(), names.end());
        return names;
    }
};

Resolver& State() {
    // Allocated once and never deleted, so it is not destroyed at exit.
    static Resolver* r = new Resolver;
    return *r;
}

} // namespace

bool IsRelativePath(const char* path) {
    // Null and empty count as relative; "C:x" counts as absolute even without a separator.
    if (!path || !*path) return true;
    if (IsSep(path[0])) return false;
    const char c = path[0];
    if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':') return false;
    return true;
}

KvString ExtractFileName(const char* path) {
    if (!path) return KvString();
    const char* name = path + NameStart(path);
    const char* dot = std::strrchr(name, '.');
    // A name whose only dot is its first character, like ".cfg", is kept whole and has no
    // extension; "pack.tar.gz" gives "pack.tar".
    if (!dot || dot == name) return KvString(name);
    return KvString(name, static_cast<int>(dot - name));
}

KvString ExtractFileExt(const char* path) {
    if (!path) return KvString();
    const char* name = path + NameStart(path);
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name) return KvString();
    return KvString(dot);
}

KvString ExtractDirectory(const char* path) {
    if (!path) return KvString();
    // Keeps everything up to and including the last separator; a bare name gives length 0.
    return KvString(path, static_cast<int>(NameStart(path)));
}

void KvSetDataRoot(const char* folder) {
    State().SetRoot(folder);
}

KvString KvDataRoot() {
    State().EnsureRoot();
    return KvString(State().root.c_str());
}

bool KvResolveDataPath(const char* name, KvResolvedPath* out) {
    Resolver& r = State();
    r.EnsureRoot();
    KvResolvedPath result;
    // out is reset first so that every return leaves a defined result, with source NONE unless
    // something is found.
    if (out) *out = result;
    if (!name) return false;

    std::string path(name);
    std::vector<std::string> parts;
    if (!IsRelativePath(name)) {
        // Absolute: only inside the data root (compared ignoring case, as some callers
        // upper-case whole paths built from the root).
        const bool drive = !IsSep(name[0]);
        // A drive-letter path is always refused. Folding comes before the prefix check, so with
        // root /g/data/ the name "/g/data/../x" is compared as {g, x} and refused.
        bool inside = !drive && Normalise(path, parts) && parts.size() >= r.rootParts.size();
        for (size_t i = 0; inside && i < r.rootParts.size(); ++i)
            inside = KvEqualNoCase(parts[i], r.rootParts[i]);
        if (!inside) {
            result.refused = true;
            if (out) *out = result;
            KvLog(KV_WARN, "refused data path \"%s\": outside the data root %s", name, r.root.c_str());
            return false;
        }
        // What remains is root-relative: with root /g/data/, "/g/data/maps/a.map" leaves {maps,
        // a.map}.
        parts.erase(parts.begin(), parts.begin() + static_cast<long>(r.rootParts.size()));
    } else if (!Normalise(path, parts)) {
        result.refused = true;
        if (out) *out = result;
        KvLog(KV_WARN, "refused data path \"%s\": it climbs out of the data root %s", name, r.root.c_str());
        return false;
    }

    std::string relative;
    // An empty name folds to no parts, so it resolves to the root folder itself.
    for (size_t i = 0; i < parts.size(); ++i) relative += (i ? "/" : "") + parts[i];

    // Disk: each component exactly, else ignoring case (bytewise-first of the listing).
    std::string disk = r.root;
    std::string matched;
    bool onDisk = true;
    struct stat st;
    for (size_t i = 0; i < parts.size() && onDisk; ++i) {
        std::string candidate = disk + parts[i];
        std::string found;
        // lstat finds an exact-case component even when it is a dangling link; the final stat
        // below decides.
        if (lstat(candidate.c_str(), &st) == 0) {
            found = parts[i];
        } else {
            for (const std::string& entry : r.Listing(disk)) {
                if (KvEqualNoCase(entry, parts[i])) {
                    found = entry;
                    break;
                }
            }
        }
        if (found.empty()) {
            onDisk = false;
            break;
        }
        disk += found;
        matched += (i ? "/" : "") + found;
        // No '/' goes after the last component, so disk is the exact file or folder path.
        if (i + 1 < parts.size()) disk += "/";
    }
    // stat follows links, so a component that exists but whose target does not falls through to
    // the archive.
    if (onDisk && stat(disk.c_str(), &st) == 0) {
        result.source = KvResolvedPath::DISK;
        result.isFolder = S_ISDIR(st.st_mode);
        result.diskPath = KvString(disk.c_str());
        result.relative = KvString(matched.c_str());
        if (out) *out = result;
        return true;
    }

    // Then the archive, by the root-relative name.
    if (const KvArchive::Entry* e = KvTheArchive().Find(relative.c_str())) {
        result.source = KvResolvedPath::ARCHIVE;
        result.isFolder = e->folder;
        result.relative = KvString(relative.c_str());
        if (out) *out = result;
        return true;
    }
    // relative is filled in even when nothing is found.
    result.relative = KvString(relative.c_str());
    if (out) *out = result;
    return false;
}

KvString KvUserDir() {
    std::string dir;
    const char* config = std::getenv("HOVERFARE_CONFIG_DIR");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) {
        dir = config;
    } else if (xdg && xdg[0] == '/') {
        // XDG_CONFIG_HOME counts only when it is absolute; otherwise HOME is used.
        dir = std::string(xdg) + "/hoverfare";
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            // Without HOME, the password database gives the home folder, and failing that /tmp is
            // used.
            home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
        }
        dir = std::string(home) + "/.config/hoverfare";
    }
    // Guarantees the trailing '/' even when HOVERFARE_CONFIG_DIR is given without one.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return KvString(dir.c_str());
}

bool KvMakeUserDir() {
    const std::string dir = KvUserDir().c_str();
    // Each prefix ending at a '/' is created in turn, then the whole path; starting at 1 skips the
    // leading "/". EEXIST is accepted, so existing folders pass. For example,
    // "/h/.config/hoverfare/" makes /h, /h/.config and /h/.config/hoverfare, then the same path
    // with a '/', which already exists.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        const std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            KvLog(KV_WARN, "cannot create the settings folder %s: %s", part.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}
