/*
 * Builds and destroys the beam-end marker on the PIECE base.
 */
#include "core/projector.h"

PROJECTOR::PROJECTOR() = default;

PROJECTOR::~PROJECTOR() = default;
