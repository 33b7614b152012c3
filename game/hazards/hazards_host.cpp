/*
 * Defines the global host pointer, which starts out null.
 */
#include "hazards/hazards_host.h"

HazardsHost* g_hazardsHost = nullptr;
