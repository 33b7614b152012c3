/*
 * Defines the one global cab host pointer, which stays null until an application sets it.
 */
#include "cab/cab_host.h"

CabHost* g_cabHost = nullptr;
