// A fuzz target's own folders: a fresh temporary data root and user folder, made once per process
// and removed at exit, so a run never reads or writes the player's files.
#pragma once

#include "tessel/kv_path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

class Scratch {
public:
    // Sets the data root and HOVERFARE_CONFIG_DIR to folders inside a new temporary folder.
    Scratch() {
        std::string pattern = (TempFolder() / "hoverfare-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_top = pattern + "/";
        std::filesystem::create_directories(DataRoot());
        std::filesystem::create_directories(UserDir());
        KvSetDataRoot(DataRoot().c_str());
        setenv("HOVERFARE_CONFIG_DIR", UserDir().c_str(), 1);
        static std::string removed;
        removed = m_top;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
    }

    std::string DataRoot() const { return m_top + "data/"; }
    std::string UserDir() const { return m_top + "user/"; }

    // Writes bytes to a file (folders made as needed), replacing what was there.
    static void Write(const std::string& path, const uint8_t* data, size_t size) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    // TMPDIR when set; else memory-backed /dev/shm when there is one, where the stores' fsyncs
    // cost nothing, so a run tries many more inputs.
    static std::filesystem::path TempFolder() {
        const char* chosen = std::getenv("TMPDIR");
        std::error_code ignored;
        if ((!chosen || !*chosen) && std::filesystem::is_directory("/dev/shm", ignored) &&
            access("/dev/shm", W_OK) == 0)
            return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    std::string m_top;
};

} // namespace fuzzsupport
