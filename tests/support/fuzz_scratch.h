// A fuzz target's own folders: a data root and a user folder, made empty once per process and
// removed at exit, so a run never reads or writes the player's files.
#pragma once

#include "tessel/kv_path.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzsupport {

class Scratch {
public:
    // Sets the data root and HOVERFARE_CONFIG_DIR to folders inside the scratch folder.
    Scratch() : m_top(Folder()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_top, ignored);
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
    // "scratch/" in HOVERFARE_FUZZ_WORK, the fixed folder CI and tools/fuzz.sh give each target:
    // paths are input to the code under test, so a folder of another name would make one input
    // cover other code. A second process of the target at the same time (libFuzzer's -fork and
    // -jobs) finds the folder taken and works beside it, in a folder named after its process.
    // Without the variable (a target run by hand), a new temporary folder.
    static std::string Folder() {
        const char* work = std::getenv("HOVERFARE_FUZZ_WORK");
        if (!work || !*work) {
            std::string pattern = (std::filesystem::temp_directory_path() / "hoverfare-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            return pattern + "/";
        }
        const std::string base = std::string(work) + "/";
        std::filesystem::create_directories(base);
        // Held, open, for as long as the process lives.
        const int lock = open((base + "scratch.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) == 0) return base + "scratch/";
        if (lock >= 0) close(lock);
        return base + "scratch-" + std::to_string(getpid()) + "/";
    }

    std::string m_top;
};

} // namespace fuzzsupport
