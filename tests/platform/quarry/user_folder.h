#pragma once
// A private per-user folder (HOVERFARE_CONFIG_DIR) for one test, removed afterwards.

#include "scoped_config_dir.h"

#include <string>

namespace quarrytest {

class UserFolder {
public:
    UserFolder();

    const std::string& Path() const { return m_folder.Path(); } // ends with '/'
    std::string File(const char* name) const { return Path() + name; }
    void Write(const char* name, const std::string& text) const;
    std::string Read(const char* name) const;
    bool Exists(const char* name) const;

private:
    testsupport::ScopedConfigDir m_folder;
};

} // namespace quarrytest
