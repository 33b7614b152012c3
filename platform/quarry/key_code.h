#pragma once
// Key codes as keyboard.ini writes them: a code below 0x10000 is a character, a virtual key is its
// code shifted left by 16.

namespace quarry {

// One value of [KeyDefs]: a number (decimal or 0x hex), one character in single quotes, or a key
// name (Left, Space, F1, ...; case ignored). false for anything else, 0 included.
bool ParseKeyCode(const char* text, unsigned& code);

// Readable form of a code for messages ("Left", "' '", "0x41").
const char* KeyCodeName(unsigned code, char (&buffer)[16]);

} // namespace quarry
