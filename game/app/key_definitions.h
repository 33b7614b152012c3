#pragma once
// The seven key bindings of the game. Init lets the game library write the codes configured in
// keyboard.ini into them; every comparison reads them at the moment it is made.

#include "quarry/keydef.h"
#include "tessel/kv_string.h"

extern KEYDEF keyThrustLeft;
extern KEYDEF keyThrustRight;
extern KEYDEF keyThrustUp;
extern KEYDEF keyThrustDown;
extern KEYDEF keyLandingGear;
extern KEYDEF keyToggleRadar;
extern KEYDEF keyAccept;

// Equal codes, or the same ASCII letter in either case when both are characters. A virtual key
// and a character never match; other characters match only themselves.
bool KeyMatches(unsigned a, unsigned b);

// Accept's built-in key, Enter.
constexpr unsigned kAcceptDefault = 0x0d;

// When Accept and Landing Gear match each other, Accept goes back to Enter, with a warning naming
// the key file.
void KeepAcceptApart(const KvString& file);
// Two definitions that may not share a key: Accept and Landing Gear, compared as KeyMatches
// compares (the Accept hook turns Accept into Landing Gear, so one key for both would loop).
// Definitions are told apart by their names, so copies with other keys can be asked.
bool KeysClash(const KEYDEF& a, const KEYDEF& b);
