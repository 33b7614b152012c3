/*
 * Holds the single application pointer that passengers reach; it starts null.
 */
#include "passengers/passengers_host.h"

PassengersHost* g_passengersHost = nullptr;
