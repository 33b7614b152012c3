#include "core/fuel.h"

FUEL::FUEL() = default;

FUEL::~FUEL() = default;
