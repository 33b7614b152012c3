#include "app/key_definitions.h"

#include "quarry/key_code.h"
#include "tessel/kv_log.h"

// Constant-initialised, so they hold their defaults before any constructor runs.
KEYDEF keyThrustLeft = {"Thrust Left", 0x250000};
KEYDEF keyThrustRight = {"Thrust Right", 0x270000};
KEYDEF keyThrustUp = {"Thrust Up", 0x260000};
KEYDEF keyThrustDown = {"Thrust Down", 0x280000};
KEYDEF keyLandingGear = {"Landing Gear", 0x20};
KEYDEF keyToggleRadar = {"Toggle Radar", 0x09};
KEYDEF keyAccept = {"Accept", kAcceptDefault};

namespace {

bool IsAsciiLetter(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned AsciiUpper(unsigned c) {
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

} // namespace

bool KeyMatches(unsigned a, unsigned b) {
    if (a == b) return true;
    if (a >= 0x10000 || b >= 0x10000) return false;
    // Only ASCII letters fold: the C library's classification is undefined beyond one byte.
    return IsAsciiLetter(a) && IsAsciiLetter(b) && AsciiUpper(a) == AsciiUpper(b);
}

bool KeysClash(const KEYDEF& a, const KEYDEF& b) {
    const bool pair = (a.name == keyAccept.name && b.name == keyLandingGear.name) ||
                      (a.name == keyLandingGear.name && b.name == keyAccept.name);
    return pair && KeyMatches(a.key, b.key);
}

void KeepAcceptApart(const KvString& file) {
    // Accept on a key that the game takes for Landing Gear only repeats it, and leaves Enter
    // accepting nothing: Accept goes back to Enter.
    if (keyAccept.key == kAcceptDefault) return;
    if (!KeysClash(keyAccept, keyLandingGear)) return;
    char accept[16], gear[16];
    KvLog(KV_WARN,
          "%s [KeyDefs]: Accept=%s is the Landing Gear key (%s) as the game matches keys; Accept stays Enter",
          file.IsEmpty() ? "keyboard.ini" : file.c_str(), quarry::KeyCodeName(keyAccept.key, accept),
          quarry::KeyCodeName(keyLandingGear.key, gear));
    keyAccept.key = kAcceptDefault;
}
