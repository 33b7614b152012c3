/*
 * Builds the pad sign; SetActive stores the lit flag, reporting a change.
 */
#include "core/number.h"

NUMBER::NUMBER() = default;

NUMBER::~NUMBER() = default;

bool NUMBER::SetActive(bool on) {
    if (active == on) return false;
    active = on;
    return true;
}
