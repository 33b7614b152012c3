/*
 * Builds level sections in memory by parsing text as a level file named file and returning the
 * requested section from that parse.
 */
#include "level_sections.h"

namespace testgame {

KvInifile::SECTION Section(const std::string& keys, const char* name, const char* file) {
    // A header line is prepended so the keys land in the section called name.
    const std::string text = std::string("[") + name + "]\n" + keys;
    KvInifile ini = KvInifile::FromText(text.c_str(), text.size(), file);
    return ini.GetSection(name);
}

KvInifile::SECTION Unnamed(const std::string& keys, const char* file) {
    KvInifile ini = KvInifile::FromText(keys.c_str(), keys.size(), file);
    return ini.NullSection();
}

} // namespace testgame
