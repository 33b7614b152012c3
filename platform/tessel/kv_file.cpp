/*
 * Reads whole files into memory and writes per-user files by replacing them. Data files are
 * located with KvResolveDataPath and then read either from disk through ReadWhole or from the
 * archive given by KvTheArchive. KvFindFiles merges both sources into one case-folded, sorted
 * listing filtered by KvMatchPattern. Per-user files bypass the resolver: KvReadUserFile reads a
 * given path, and KvWriteFileAtomic writes a temporary file beside the target and renames it over
 * it. g_writeFault, set through tesseltest::SetWriteFault, makes writes fail at a chosen stage.
 */
#include "tessel/kv_file.h"

#include "tessel/kv_ascii.h"

#include "tessel/kv_archive.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0 means no fault, 1 fails before any byte is written, 2 fails in place of the rename; it stays
// set until changed.
int g_writeFault = 0;

// Reads a regular file of at most maxSize bytes. 1: ok, 0: missing, -1: error (errno kept).
int ReadWhole(const char* path, std::vector<unsigned char>& out, size_t maxSize, bool* tooBig) {
    out.clear();
    if (tooBig) *tooBig = false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : -1;
    struct stat st;
    // Anything but a regular file, and a failed fstat, is reported as EISDIR.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    // Checked before the vector grows, so an oversized file allocates nothing; tooBig tells the
    // caller this -1 is not an I/O error.
    if (static_cast<uint64_t>(st.st_size) > maxSize) {
        close(fd);
        if (tooBig) *tooBig = true;
        return -1;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            close(fd);
            errno = e;
            return -1;
        }
        // A file that shrank since fstat ends early and the vector is cut to what was read; bytes
        // past st_size are never read.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    close(fd);
    return 1;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

KvFile::KvFile(KvString name, std::vector<unsigned char> bytes)
    : m_name(std::move(name)), m_bytes(std::move(bytes)), m_valid(true) {}

KvString KvFile::AsString() const {
    return KvString(reinterpret_cast<const char*>(m_bytes.data()), static_cast<int>(m_bytes.size()));
}

KvFile KvReadDataFile(const char* name) {
    KvResolvedPath where;
    // A folder is answered like a missing file: an invalid KvFile and no warning.
    if (!KvResolveDataPath(name, &where) || where.isFolder) return KvFile();
    std::vector<unsigned char> bytes;
    if (where.source == KvResolvedPath::DISK) {
        bool tooBig = false;
        if (ReadWhole(where.diskPath, bytes, KV_MAX_DATA_FILE, &tooBig) != 1) {
            if (tooBig)
                KvLog(KV_WARN, "data file %s is larger than 64 MiB; not read", where.diskPath.c_str());
            else
                KvLog(KV_WARN, "cannot read data file %s: %s", where.diskPath.c_str(), std::strerror(errno));
            return KvFile();
        }
        return KvFile(where.diskPath, std::move(bytes));
    }
    const KvArchive::Entry* e = KvTheArchive().Find(where.relative);
    if (!e || !KvTheArchive().Read(*e, bytes)) return KvFile();
    return KvFile(KvString("archive:") + e->name.c_str(), std::move(bytes));
}

bool KvDataFileExists(const char* name) {
    KvResolvedPath where;
    return KvResolveDataPath(name, &where) && !where.isFolder;
}

bool KvMatchPattern(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    // Iterative '*' matching with one backtrack point.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern && (*pattern == '?' || KvAsciiLower(*pattern) == KvAsciiLower(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // Trailing stars match an empty rest, so "a*" matches "a"; '?' never matches past the end of
    // name.
    return *pattern == '\0';
}

LIST<KvString> KvFindFiles(const char* folder, const char* pattern) {
    LIST<KvString> result;
    // lower-case name -> (name, from disk)
    std::map<std::string, std::pair<std::string, bool>> found;
    // Keeps one entry per lower-cased name: disk beats archive, and within one source the
    // bytewise-smaller spelling wins, so disk "B.ini" beats disk "b.ini" because 'B' sorts before
    // 'b'.
    auto offer = [&](const std::string& name, bool disk) {
        if (!KvMatchPattern(pattern, name.c_str())) return;
        const std::string key = KvLowerCase(name);
        auto it = found.find(key);
        if (it == found.end()) {
            found[key] = {name, disk};
        } else if ((disk && !it->second.second) || (disk == it->second.second && name < it->second.first)) {
            it->second = {name, disk};
        }
    };

    KvResolvedPath where;
    // A null or empty folder means the data root ".".
    const bool exists = KvResolveDataPath(folder && *folder ? folder : ".", &where);
    if (exists && where.source == KvResolvedPath::DISK && where.isFolder) {
        if (DIR* dir = opendir(where.diskPath.c_str())) {
            while (dirent* e = readdir(dir)) {
                std::string path = std::string(where.diskPath.c_str()) + "/" + e->d_name;
                struct stat st;
                // stat follows links, and the regular-file test drops ".", "..", subfolders and
                // other special entries.
                if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) offer(e->d_name, true);
            }
            closedir(dir);
        }
    }
    // The archive is listed whenever the resolver did not refuse the folder, even when it was
    // found on disk, so both sources merge.
    if (!where.refused) {
        std::vector<std::string> names;
        const std::string relative = where.relative.c_str();
        KvTheArchive().List(relative.c_str(), names);
        for (const std::string& n : names) {
            const std::string full = relative.empty() ? n : relative + "/" + n;
            const KvArchive::Entry* e = KvTheArchive().Find(full.c_str());
            if (e && !e->folder) offer(n, false);
        }
    }

    std::vector<std::string> names;
    for (const auto& kv : found) names.push_back(kv.second.first);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = KvLowerCase(a), lb = KvLowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    for (const std::string& n : names) result.AddTail(KvString(n.c_str()));
    return result;
}

bool KvWriteFileAtomic(const char* path, const void* data, size_t size) {
    if (!path || !*path) return false;
    const std::string target(path);
    // The process number keeps two writers apart. The C library prints it, so that writing costs
    // the same instrumented code whatever the number: a fuzz run of one commit covers the same.
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp.%ld", static_cast<long>(getpid()));
    const std::string temp = target + suffix;
    const size_t slash = target.rfind('/');
    // Folder to fsync after the rename, kept with its trailing slash: "/a/b/c.ini" gives "/a/b/",
    // a bare "c.ini" gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);

    // O_TRUNC empties a temporary file left by an earlier run with the same process number; mode
    // 0600 applies only to a new file.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        KvLog(KV_WARN, "cannot write %s: %s", path, std::strerror(errno));
        return false;
    }
    // errno is saved at once so the warning names the first failure, not one caused by close or
    // unlink.
    bool ok = g_writeFault != 1 && WriteAll(fd, data, size) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && (g_writeFault == 2 || rename(temp.c_str(), target.c_str()) != 0)) {
        ok = false;
        error = g_writeFault == 2 ? EIO : errno;
    }
    // On any failure the temporary file is removed and the target stays as it was; injected faults
    // are reported as EIO.
    if (!ok) {
        unlink(temp.c_str());
        KvLog(KV_WARN, "cannot write %s: %s; the old file is kept", path,
              std::strerror(g_writeFault ? EIO : error));
        return false;
    }
    // Makes the rename itself durable; failing to open or sync the folder does not change the
    // answer.
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

bool KvReadUserFile(const char* path, std::vector<unsigned char>& out, size_t maxSize) {
    bool tooBig = false;
    if (!path) return false;
    // A missing file (rc 0) fails quietly; only oversized files and I/O errors are logged.
    const int rc = ReadWhole(path, out, maxSize, &tooBig);
    if (rc == 1) return true;
    if (tooBig)
        KvLog(KV_WARN, "%s is larger than %zu bytes; ignored", path, maxSize);
    else if (rc < 0)
        KvLog(KV_WARN, "cannot read %s: %s", path, std::strerror(errno));
    out.clear();
    return false;
}

namespace tesseltest {
void SetWriteFault(int stage) {
    g_writeFault = stage;
}
} // namespace tesseltest
