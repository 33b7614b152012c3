/*
 * Reads a zip archive in place. Open finds the end record near the end of the file, reads the
 * whole central directory once, and builds an entry list plus a case-insensitive name index,
 * leaving out entries that Read could not handle. Read opens the file again on each call, checks
 * the entry's local header, copies or inflates the data, and verifies the size and CRC. Find and
 * List work only on the in-memory index. Open answers false only when there is no regular file; a
 * file that is not a usable zip still counts as open, with whatever entries were read.
 */
#include "tessel/kv_archive.h"

#include "tessel/kv_ascii.h"

#include "tessel/kv_file.h"
#include "tessel/kv_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Little-endian record signatures and fixed header sizes of the zip format's
// end-of-central-directory record, central header and local header.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;

// Zip fields are little-endian: the bytes 0x34 0x12 read as 0x1234 whatever the host's byte order.
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// pread neither needs nor moves the file offset. A short read continues from where it stopped,
// EINTR retries, and end of file (0) or any other error fails.
bool ReadAt(int fd, uint64_t offset, void* buffer, size_t size) {
    unsigned char* p = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        offset += static_cast<uint64_t>(n);
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Closes the descriptor on every return path; fd is negative when open failed.
struct Fd {
    int fd;
    explicit Fd(const char* path) : fd(open(path, O_RDONLY | O_CLOEXEC)) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

} // namespace

bool KvArchive::Open(const char* diskPath) {
    Close();
    if (!diskPath) return false;
    Fd file(diskPath);
    struct stat st;
    if (file.fd < 0 || fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        KvLog(KV_INFO, "no data archive %s; reading from disk only", diskPath);
        return false;
    }
    m_path = diskPath;
    m_fileSize = static_cast<uint64_t>(st.st_size);

    // The end record sits in the last 64 KiB + 22 bytes (a comment may follow it).
    const uint64_t tail = std::min<uint64_t>(m_fileSize, 65535 + kEndSize);
    std::vector<unsigned char> buffer(static_cast<size_t>(tail));
    if (tail < kEndSize || !ReadAt(file.fd, m_fileSize - tail, buffer.data(), buffer.size())) {
        KvLog(KV_WARN, "data archive %s is not a zip file; ignored", diskPath);
        return true;
    }
    long endAt = -1;
    // The scan goes backwards from the last position where a 22-byte record can start, so the
    // occurrence nearest the end wins.
    for (long i = static_cast<long>(tail - kEndSize); i >= 0; --i) {
        if (U32(&buffer[static_cast<size_t>(i)]) == kEndSignature) {
            endAt = i;
            break;
        }
    }
    if (endAt < 0) {
        KvLog(KV_WARN, "data archive %s is not a zip file; ignored", diskPath);
        return true;
    }
    const unsigned char* end = &buffer[static_cast<size_t>(endAt)];
    // Offsets 10, 12 and 16 of the end record hold the total entry count, the directory size and
    // the directory offset.
    const uint16_t entries = U16(end + 10);
    const uint32_t cdSize = U32(end + 12);
    const uint32_t cdOffset = U32(end + 16);
    const uint64_t endPos = m_fileSize - tail + static_cast<uint64_t>(endAt);
    if (entries == 0xFFFF || cdSize == 0xFFFFFFFFu || cdOffset == 0xFFFFFFFFu) {
        KvLog(KV_WARN, "data archive %s uses zip64, which is not supported; ignored", diskPath);
        return true;
    }
    // The directory must end before the end record starts. The sum is taken in 64 bits so it
    // cannot wrap.
    if (uint64_t(cdOffset) + cdSize > endPos) {
        KvLog(KV_WARN, "data archive %s: central directory lies outside the file; ignored", diskPath);
        return true;
    }
    std::vector<unsigned char> cd(cdSize);
    if (cdSize && !ReadAt(file.fd, cdOffset, cd.data(), cd.size())) {
        KvLog(KV_WARN, "data archive %s: cannot read the central directory", diskPath);
        return true;
    }
    size_t at = 0;
    for (unsigned i = 0; i < entries; ++i) {
        // Each pass first checks that the fixed 46-byte header fits and starts with its signature.
        // A damaged directory keeps the entries taken so far.
        if (at + kCentralSize > cd.size() || U32(&cd[at]) != kCentralSignature) {
            KvLog(KV_WARN, "data archive %s: central directory truncated after %u entries", diskPath, i);
            break;
        }
        const unsigned char* h = &cd[at];
        const uint16_t flags = U16(h + 8);
        Entry e;
        e.method = U16(h + 10);
        e.crc = U32(h + 16);
        e.compressedSize = U32(h + 20);
        e.size = U32(h + 24);
        const uint16_t nameLength = U16(h + 28);
        const uint16_t extraLength = U16(h + 30);
        const uint16_t commentLength = U16(h + 32);
        e.headerOffset = U32(h + 42);
        // The next header follows this one's name, extra field and comment. Example: at 0 with a
        // 9-byte name, 24-byte extra field and no comment gives next = 79.
        const size_t next = at + kCentralSize + nameLength + extraLength + commentLength;
        if (next > cd.size()) {
            KvLog(KV_WARN, "data archive %s: central directory truncated after %u entries", diskPath, i);
            break;
        }
        e.name.assign(reinterpret_cast<const char*>(h + kCentralSize), nameLength);
        std::replace(e.name.begin(), e.name.end(), '\\', '/');
        at = next;
        // A trailing slash marks a folder, which is stored without it, so "Levels/" becomes
        // "Levels".
        if (!e.name.empty() && e.name.back() == '/') {
            e.folder = true;
            e.name.pop_back();
        }
        // Empty names and names with an embedded NUL are skipped without a warning.
        if (e.name.empty() || e.name.find('\0') != std::string::npos) continue;
        if (!e.folder) {
            const char* why = nullptr;
            // Only files are vetted. Flag bit 0 means encryption, and only methods 0 (stored) and
            // 8 (deflate) are accepted.
            if (flags & 1)
                why = "is encrypted";
            else if (e.method != 0 && e.method != 8)
                why = "uses an unsupported compression method";
            else if (e.size == 0xFFFFFFFFu || e.compressedSize == 0xFFFFFFFFu ||
                     e.headerOffset == 0xFFFFFFFFu)
                why = "uses zip64";
            else if (e.size > KV_MAX_DATA_FILE)
                why = "is larger than 64 MiB";
            else if (e.method == 0 && e.size != e.compressedSize)
                why = "has inconsistent sizes";
            if (why) {
                KvLog(KV_WARN, "data archive %s: entry \"%s\" %s; ignored", diskPath, e.name.c_str(), why);
                continue;
            }
        }
        // Keys are lower-cased, so names that differ only in case count as equal.
        const std::string key = KvLowerCase(e.name);
        if (m_index.count(key)) continue; // the first of equal names wins
        // The index holds positions in m_entries, not pointers, so later push_backs do not
        // invalidate it.
        m_index[key] = m_entries.size();
        m_entries.push_back(std::move(e));
    }
    return true;
}

void KvArchive::Close() {
    m_path.clear();
    m_fileSize = 0;
    m_entries.clear();
    m_index.clear();
}

const KvArchive::Entry* KvArchive::Find(const char* relative) const {
    // An empty archive answers null without a look-up.
    if (!relative || m_entries.empty()) return nullptr;
    auto it = m_index.find(KvLowerCase(relative));
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

bool KvArchive::Read(const Entry& e, std::vector<unsigned char>& out) const {
    out.clear();
    if (e.folder) return false;
    // The file is opened anew for each read, so no descriptor stays open between calls.
    Fd file(m_path.c_str());
    unsigned char local[kLocalSize];
    // The 30-byte local header must lie inside the file, and is checked for that before it is
    // read.
    if (file.fd < 0 || uint64_t(e.headerOffset) + kLocalSize > m_fileSize ||
        !ReadAt(file.fd, e.headerOffset, local, sizeof local) || U32(local) != kLocalSignature) {
        KvLog(KV_WARN, "data archive %s: entry \"%s\" has a bad local header", m_path.c_str(),
              e.name.c_str());
        return false;
    }
    // Deflate makes at most 1032 bytes of each byte it stores: a size beyond that is a lie, refused
    // before the buffer for it is allocated (a 50-byte entry may claim 64 MiB).
    if (e.method == 8 && uint64_t(e.size) > uint64_t(e.compressedSize) * 1032 + 1024) {
        // With compressedSize 50 the bound is 50*1032+1024 = 52624 bytes, so a claim of 64 MiB is
        // refused here.
        KvLog(KV_WARN, "data archive %s: entry \"%s\" does not inflate to its size", m_path.c_str(),
              e.name.c_str());
        return false;
    }
    // The data follows the local header's own name and extra lengths (offsets 26 and 28), which
    // need not match the central directory's, so they are read from the local header.
    const uint64_t dataAt = uint64_t(e.headerOffset) + kLocalSize + U16(local + 26) + U16(local + 28);
    if (dataAt + e.compressedSize > m_fileSize) {
        KvLog(KV_WARN, "data archive %s: entry \"%s\" lies beyond the end of the file", m_path.c_str(),
              e.name.c_str());
        return false;
    }
    std::vector<unsigned char> packed(e.compressedSize);
    if (!packed.empty() && !ReadAt(file.fd, dataAt, packed.data(), packed.size())) {
        KvLog(KV_WARN, "data archive %s: cannot read entry \"%s\"", m_path.c_str(), e.name.c_str());
        return false;
    }
    // Stored data is already the entry's bytes; Open made sure its size equals compressedSize.
    if (e.method == 0) {
        out.swap(packed);
    } else {
        out.resize(e.size);
        z_stream z;
        std::memset(&z, 0, sizeof z);
        // Negative window bits select raw deflate without a zlib header, which is how zip stores
        // it.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
        z.next_in = packed.data();
        z.avail_in = static_cast<uInt>(packed.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        // A single Z_FINISH call inflates into a buffer of exactly the declared size. The stream
        // must both end and fill it, so output that is too short or too long fails.
        const int rc = inflate(&z, Z_FINISH);
        const bool ok = rc == Z_STREAM_END && z.total_out == e.size;
        inflateEnd(&z);
        if (!ok) {
            KvLog(KV_WARN, "data archive %s: entry \"%s\" does not inflate to its size", m_path.c_str(),
                  e.name.c_str());
            out.clear();
            return false;
        }
    }
    // CRC-32 of the unpacked bytes, compared with the directory's value; on a mismatch out is
    // emptied.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data(), static_cast<uInt>(out.size()));
    if (crc != e.crc) {
        KvLog(KV_WARN, "data archive %s: entry \"%s\" fails its CRC check", m_path.c_str(), e.name.c_str());
        out.clear();
        return false;
    }
    return true;
}

void KvArchive::List(const char* folder, std::vector<std::string>& names) const {
    // The prefix is lower-cased, given forward slashes and stripped of trailing slashes, then one
    // slash is added back. So "Levels\" and "levels/" both become "levels/", and "" stays empty,
    // which matches every name.
    std::string prefix = KvLowerCase(folder ? folder : "");
    std::replace(prefix.begin(), prefix.end(), '\\', '/');
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty()) prefix += '/';
    for (const Entry& e : m_entries) {
        const std::string lower = KvLowerCase(e.name);
        if (lower.compare(0, prefix.size(), prefix) != 0) continue;
        // Only names with no further '/' are direct children. Under "levels",
        // "Levels/SKILL1/x.map" is skipped and the folder "Levels/SKILL1" is kept as "SKILL1".
        // names is appended to, not cleared.
        const std::string rest = e.name.substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
    }
}

KvArchive& KvTheArchive() {
    // Allocated once and never deleted, so it stays usable even during static destruction.
    static KvArchive* archive = new KvArchive;
    return *archive;
}
