// Whole files read through the resolver, listings, and atomic writes of per-user files.
#pragma once

#include "tessel/kv_string.h"
#include "engine_headers/list.h"

#include <cstddef>
#include <vector>

// A whole file in memory. Move-only.
class KvFile {
public:
    KvFile() = default;
    KvFile(KvString name, std::vector<unsigned char> bytes);
    KvFile(KvFile&&) noexcept = default;
    KvFile& operator=(KvFile&&) noexcept = default;
    KvFile(const KvFile&) = delete;
    KvFile& operator=(const KvFile&) = delete;

    bool IsValid() const { return m_valid; }
    size_t Size() const { return m_bytes.size(); }
    const unsigned char* Data() const { return m_bytes.data(); }
    // All bytes as a string (a NUL byte ends it for C string use).
    KvString AsString() const;
    // Resolved disk path, or "archive:<entry>".
    const KvString& Name() const { return m_name; }

private:
    KvString m_name;
    std::vector<unsigned char> m_bytes;
    bool m_valid = false;
};

// Largest data file the game reads.
constexpr size_t KV_MAX_DATA_FILE = 64u * 1024 * 1024;

// Reads a data file through the resolver (disk, then the archive). Missing or refused:
// an invalid file; a file that exists but cannot be read: invalid, with a warning.
KvFile KvReadDataFile(const char* name);
// Existence through the resolver; opens no file.
bool KvDataFileExists(const char* name);

// Names (without folder) of the files in a data folder matching a '*'/'?' pattern, ignoring
// case; disk and archive together; sorted ignoring case, then bytewise; names that differ
// only in case are listed once (disk first, then the bytewise-first).
LIST<KvString> KvFindFiles(const char* folder, const char* pattern);
// '*'/'?' match ignoring ASCII case.
bool KvMatchPattern(const char* pattern, const char* name);

// Writes a per-user file atomically: "<path>.tmp.<pid>", fsync, rename, fsync the folder.
// On failure the old file stays whole, a warning names the file and the answer is false.
bool KvWriteFileAtomic(const char* path, const void* data, size_t size);
// Reads a per-user file (no resolver); false when missing, unreadable or above maxSize.
bool KvReadUserFile(const char* path, std::vector<unsigned char>& out, size_t maxSize);

namespace tesseltest {
// Makes the next atomic writes fail at a stage: 0 none, 1 writing the temporary file,
// 2 the rename.
void SetWriteFault(int stage);
} // namespace tesseltest
