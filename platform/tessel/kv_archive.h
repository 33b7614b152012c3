// The data archive: a zip file (stored or deflated entries) under the data root.
#pragma once

#include "tessel/kv_string.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class KvArchive {
public:
    struct Entry {
        std::string name; // as stored, '/' separators, relative to the data root
        uint32_t crc = 0;
        uint32_t compressedSize = 0;
        uint32_t size = 0;
        uint32_t headerOffset = 0;
        uint16_t method = 0;
        bool folder = false;
    };

    // Reads the central directory once. A missing file is an empty archive (one info line);
    // a damaged one keeps the entries read before the damage (warnings name the file).
    bool Open(const char* diskPath);
    void Close();
    bool IsOpen() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }

    // Case-insensitive look-up of a root-relative name ("Levels/SKILL1/x.map").
    const Entry* Find(const char* relative) const;
    // The entry's bytes, size and CRC checked; false (with a warning) when damaged.
    bool Read(const Entry& entry, std::vector<unsigned char>& out) const;
    // Names of the entries (files and folders) directly inside folder ("" = the root).
    void List(const char* folder, std::vector<std::string>& names) const;
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::string m_path;
    uint64_t m_fileSize = 0;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_index; // lower-case name -> entry
};

// The process-wide archive that KvWinApp::SetArchiveFile names.
KvArchive& KvTheArchive();
