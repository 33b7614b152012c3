#include "user_folder.h"

#include "tessel/kv_reg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quarrytest {

UserFolder::UserFolder() {
    char pattern[] = "/tmp/quarry-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp");
    m_path = std::string(made) + "/";
    if (const char* previous = std::getenv("HOVERFARE_CONFIG_DIR")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    setenv("HOVERFARE_CONFIG_DIR", m_path.c_str(), 1);
    tesseltest::ResetSettings();
}

UserFolder::~UserFolder() {
    if (m_hadPrevious)
        setenv("HOVERFARE_CONFIG_DIR", m_previous.c_str(), 1);
    else
        unsetenv("HOVERFARE_CONFIG_DIR");
    tesseltest::ResetSettings();
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void UserFolder::Write(const char* name, const std::string& text) const {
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
