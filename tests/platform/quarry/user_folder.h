#pragma once
// A private per-user folder (HOVERFARE_CONFIG_DIR) for one test, removed afterwards.

#include <string>

namespace quarrytest {

class UserFolder {
public:
    UserFolder();
    ~UserFolder();
    UserFolder(const UserFolder&) = delete;
    UserFolder& operator=(const UserFolder&) = delete;

    const std::string& Path() const { return m_path; } // ends with '/'
    std::string File(const char* name) const { return m_path + name; }
    void Write(const char* name, const std::string& text) const;
    std::string Read(const char* name) const;
    bool Exists(const char* name) const;

private:
    std::string m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

} // namespace quarrytest
