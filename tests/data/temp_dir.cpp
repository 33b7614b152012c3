#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    static int counter = 0;
    const fs::path base = fs::temp_directory_path();
    for (int i = 0; i < 1000; ++i) {
        const fs::path p =
            base / ("hoverfare-datagen-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        if (fs::create_directory(p)) {
            m_path = p.string();
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string ReadText(const std::string& path) {
    // One read of the whole file: a character at a time is slow in a sanitized build, and the
    // generator test reads every file of two data roots.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::string();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::string();
    const std::streamoff size = in.tellg();
    if (size <= 0) return std::string();
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(&text[0], size);
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
