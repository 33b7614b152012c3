#pragma once
// TAXIDEF: a taxi start position of the level (copied by value).

#include "tessel/kv_string.h"

struct TAXIDEF {
    int x = 0;
    int y = 0;
    // The cab's image number at this start.
    int firstImage = 0;
    // The pad the start belongs to.
    int pad = 0;
    bool hasDoor = false;
    // The level file's section that made it, for warnings.
    KvString section;
};
