#pragma once
// The hazards the cab meets through the trigger pair (shields, mine triggers) take the collision
// type of the piece template "Trigger", which start-up registers against the cab.

#include "lumen/kv_overlay.h"
#include "tessel/kv_inifile.h"

// Sets the template's type; without the template the overlay keeps its type, with one warning per
// run naming the level file and section that asked first.
void UseTriggerCollisionType(KvOverlay& overlay, const KvInifile::SECTION& section);
