/*
 * Defines the global HudHost pointer, which starts out null.
 */
#include "hud/hud_host.h"

HudHost* g_hudHost = nullptr;
