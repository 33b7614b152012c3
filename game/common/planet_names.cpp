/*
 * Holds the planet names; PlanetNameAt reads them with a bounds check.
 */
#include "common/planet_names.h"

const char* const PlanetNames[PlanetNameCount] = {"Vuzeverivu", "Zizaz7", "DAZERIRED", "CREDITS"};

const char* PlanetNameAt(int index) {
    return index >= 0 && index < PlanetNameCount ? PlanetNames[index] : "";
}
