/*
 * Builds and destroys the mini-map sprite with default base construction.
 */
#include "core/radar.h"

RADAR::RADAR() = default;

RADAR::~RADAR() = default;
