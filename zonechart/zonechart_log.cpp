/*
 * Builds location text for warnings and falls back to fixed labels when an ini has no file name. A
 * section Door of an unnamed ini gives "level section [Door]".
 */
#include "zonechart/zonechart_log.h"

KvString ZcWhere(const KvInifile& ini, const KvString& sectionName) {
    KvString file = ini.FileName();
    KvString where = file.IsEmpty() ? KvString("level section") : file;
    where += " [";
    where += sectionName;
    where += "]";
    return where;
}

KvString ZcWhere(const KvInifile::SECTION& section) {
    return ZcWhere(section.Inifile(), section.Name());
}

KvString ZcTilesName(const KvInifile& tiles) {
    KvString file = tiles.FileName();
    return file.IsEmpty() ? KvString("tiles.dat") : file;
}
