/*
 * Gives a scope its own settings folder. It makes a temporary directory, points
 * HOVERFARE_CONFIG_DIR at it and resets the settings, and the destructor undoes each step.
 */
#include "scoped_config_dir.h"

#include "tessel/kv_reg.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

ScopedConfigDir::ScopedConfigDir() {
    std::string pattern = (fs::temp_directory_path() / "hoverfare-config-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data())) m_path = std::string(name.data()) + "/";
    const char* previous = std::getenv("HOVERFARE_CONFIG_DIR");
    m_hadPrevious = previous != nullptr;
    if (previous) m_previous = previous;
    // When no folder could be made, the variable is left as it was.
    if (!m_path.empty()) setenv("HOVERFARE_CONFIG_DIR", m_path.c_str(), 1);
    tesseltest::ResetSettings();
}

ScopedConfigDir::~ScopedConfigDir() {
    // A variable that was unset before is unset again rather than set to an empty string.
    if (m_hadPrevious)
        setenv("HOVERFARE_CONFIG_DIR", m_previous.c_str(), 1);
    else
        unsetenv("HOVERFARE_CONFIG_DIR");
    tesseltest::ResetSettings();
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
}

} // namespace testsupport
