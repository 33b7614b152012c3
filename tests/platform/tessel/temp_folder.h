// A private temporary folder per test, with helpers to lay out files and a small zip writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Absolute path, ending with '/'.
    const std::string& Path() const { return m_path; }
    // Writes a file (folders created as needed) under the folder; answers its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string m_path;
};

// Builds a zip file in memory: stored or deflated entries.
class ZipWriter {
public:
    void Add(const std::string& name, const std::string& data, bool compress);
    std::string Bytes() const;
    // Offsets of each local header (for tests that damage entries).
    const std::vector<uint32_t>& Offsets() const { return m_offsets; }

private:
    struct Entry {
        std::string name;
        uint32_t crc, compressed, size, offset;
        uint16_t method;
    };
    std::string m_body;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_offsets;
};

// Open file descriptors of this process.
int OpenDescriptorCount();
