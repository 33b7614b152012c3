#pragma once
// Small path questions of the level map.

#include "tessel/kv_string.h"

bool ZcEndsWithSeparator(const KvString& path);
// Whether the path, taken lexically ("." and ".." folded, either separator), stays
// inside the root. A relative path must not climb above its start. An empty root
// accepts everything.
bool ZcInsideRoot(const KvString& path, const KvString& root);
