#pragma once
// Warnings of the level map. Text from data files is always passed through %s.

#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tessel/kv_string.h"

#define ZcWarn(...) KvLog(KV_WARN, __VA_ARGS__)

// "<file> [<section>]" for messages about one section of an ini file.
KvString ZcWhere(const KvInifile::SECTION& section);
KvString ZcWhere(const KvInifile& ini, const KvString& sectionName);
// The name to show for tiles.dat (the path as found, or "tiles.dat").
KvString ZcTilesName(const KvInifile& tiles);
