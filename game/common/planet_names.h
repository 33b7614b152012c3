#pragma once
// The planets' names, by planet number minus one; the entry after the last planet is the credits.

constexpr int PlanetNameCount = 4;
extern const char* const PlanetNames[PlanetNameCount];

// PlanetNames[index], or "" for an index outside the table (a planet number from the settings
// file may be anything).
const char* PlanetNameAt(int index);
