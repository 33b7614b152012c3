/*
 * Gives one test its own settings folder through a ScopedConfigDir, with files in it read, written
 * and checked by name; construction throws when no folder path exists.
 */
#include "user_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quarrytest {

UserFolder::UserFolder() {
    if (Path().empty()) throw std::runtime_error("no temporary settings folder");
}

void UserFolder::Write(const char* name, const std::string& text) const {
    // Binary mode keeps the bytes exact, so tests can compare whole files.
    std::ofstream file(File(name), std::ios::binary);
    file << text;
}

std::string UserFolder::Read(const char* name) const {
    std::ifstream file(File(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool UserFolder::Exists(const char* name) const {
    return std::filesystem::exists(File(name));
}

} // namespace quarrytest
