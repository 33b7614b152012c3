// A private settings folder (settings.ini, keyboard.ini, high scores) for as long as it lives:
// HOVERFARE_CONFIG_DIR points at a new temporary folder and the settings are read afresh; the
// previous folder comes back and the temporary one is removed at the end.
#pragma once

#include <string>

namespace testsupport {

class ScopedConfigDir {
public:
    ScopedConfigDir();
    ~ScopedConfigDir();
    ScopedConfigDir(const ScopedConfigDir&) = delete;
    ScopedConfigDir& operator=(const ScopedConfigDir&) = delete;

    // Ends with '/'; empty when no folder could be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

} // namespace testsupport
