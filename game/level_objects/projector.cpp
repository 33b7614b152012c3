/*
 * Reads the pad number a projector piece serves.
 */
#include "level_objects/projector.h"

#include "tessel/kv_string.h"

PROJECTOR::PROJECTOR(const KvInifile::SECTION& section) : PIECE(section) {
    number = section.Get("Number").atol();
    // Never drawn.
    m_draw = 0;
}

PROJECTOR::~PROJECTOR() = default;
