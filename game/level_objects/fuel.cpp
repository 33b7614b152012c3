/*
 * Defines the fuel pad marker's constructor and destructor out of line.
 */
#include "level_objects/fuel.h"

FUEL::FUEL() = default;

FUEL::~FUEL() = default;
