#include "core/number.h"

NUMBER::NUMBER() = default;

NUMBER::~NUMBER() = default;
