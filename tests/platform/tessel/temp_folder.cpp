/*
 * Test helpers. TempFolder makes a unique folder under TMPDIR or /tmp, writes and reads files
 * beneath it, and deletes the whole tree on destruction. ZipWriter builds a zip archive in memory.
 * Add appends each entry's local header and data to m_body and records the entry. Bytes copies
 * that body and appends the central directory and end record, so entries added later show only in
 * a later Bytes call. OpenDescriptorCount counts the entries of /proc/self/fd.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Removes depth-first. lstat means a symbolic link is unlinked rather than followed. A path that
// does not exist returns at once, and removal errors are ignored.
void RemoveTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* e = readdir(dir)) {
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                    RemoveTree(path + "/" + e->d_name);
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// Little-endian, as zip fields are: Put16 of 0x0102 appends 0x02 then 0x01, and Put32 writes its
// low half first.
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

} // namespace

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/hoverfare-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs this writable, null-terminated
    // copy.
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    // The trailing '/' lets callers append relative names directly; the destructor strips it
    // again.
    m_path = std::string(buffer.data()) + "/";
}

TempFolder::~TempFolder() {
    RemoveTree(m_path.substr(0, m_path.size() - 1));
}

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    const std::string full = m_path + relative;
    // Makes each parent folder in order: "a/b/c.txt" creates a, then a/b. Starting past m_path
    // skips the base folder. mkdir on a folder that already exists just fails, and the loop
    // carries on.
    for (size_t i = m_path.size(); i < full.size(); ++i) {
        if (full[i] == '/') mkdir(full.substr(0, i).c_str(), 0700);
    }
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    return full;
}

std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream in(m_path + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempFolder::Exists(const std::string& relative) const {
    struct stat st;
    return stat((m_path + relative).c_str(), &st) == 0;
}

void ZipWriter::Add(const std::string& name, const std::string& data, bool compress) {
    Entry e;
    e.name = name;
    // Size and CRC-32 are taken over the uncompressed data.
    e.size = static_cast<uint32_t>(data.size());
    e.crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    e.method = compress ? 8 : 0;
    std::string payload = data;
    if (compress) {
        z_stream z{};
        // Level 9, and negative window bits give a raw deflate stream with no zlib header or
        // trailer, which is the form a zip entry holds.
        deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // deflateBound plus a margin gives room for the whole output in one Z_FINISH call;
        // total_out then trims the buffer.
        std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(&out[0]);
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        payload = out;
    }
    e.compressed = static_cast<uint32_t>(payload.size());
    // The entry's local header starts at the current end of the body; Offsets() exposes these
    // positions.
    e.offset = static_cast<uint32_t>(m_body.size());
    m_offsets.push_back(e.offset);
    // Local header: version 20, no flags, the method, a zero time and date, CRC, both sizes, name
    // length and no extra field, followed by the name and payload.
    Put32(m_body, 0x04034b50);
    Put16(m_body, 20);
    Put16(m_body, 0);
    Put16(m_body, e.method);
    Put32(m_body, 0);
    Put32(m_body, e.crc);
    Put32(m_body, e.compressed);
    Put32(m_body, e.size);
    Put16(m_body, static_cast<uint16_t>(name.size()));
    Put16(m_body, 0);
    m_body += name;
    m_body += payload;
    m_entries.push_back(e);
}

std::string ZipWriter::Bytes() const {
    std::string out = m_body;
    const uint32_t cdStart = static_cast<uint32_t>(out.size());
    // One central directory record per entry repeats the local fields and adds the offset of the
    // entry's local header; the other fields are zero.
    for (const Entry& e : m_entries) {
        Put32(out, 0x02014b50);
        Put16(out, 20);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, e.method);
        Put32(out, 0);
        Put32(out, e.crc);
        Put32(out, e.compressed);
        Put32(out, e.size);
        Put16(out, static_cast<uint16_t>(e.name.size()));
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, 0);
        Put32(out, e.offset);
        out += e.name;
    }
    const uint32_t cdSize = static_cast<uint32_t>(out.size()) - cdStart;
    // End record: disk numbers 0, the entry count twice, the directory's size and start, and no
    // comment.
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint16_t>(m_entries.size()));
    Put16(out, static_cast<uint16_t>(m_entries.size()));
    Put32(out, cdSize);
    Put32(out, cdStart);
    Put16(out, 0);
    return out;
}

// The count includes "." and ".." and the descriptor opendir itself holds, so it is meaningful
// only when compared with another call. It is 0 if the folder cannot be read.
int OpenDescriptorCount() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++n;
        closedir(dir);
    }
    return n;
}
