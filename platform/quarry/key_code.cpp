/*
 * Converts key codes between their text form in key files and their number. ParseKeyCode accepts a
 * quoted printable character, a decimal or 0x hex number, or a name from kNamedKeys, then checks
 * the result with IsValidCode. KeyCodeName goes the other way: it prefers the table name, then a
 * quoted character, then hex. Characters are codes below 0x10000; virtual keys sit in the upper 16
 * bits.
 */
#include "quarry/key_code.h"

#include <cstdio>
#include <cstring>

namespace quarry {
namespace {

// Example: 0x25 becomes 0x250000.
constexpr unsigned Virtual(unsigned vk) {
    return vk << 16;
}

struct NamedKey {
    const char* name;
    unsigned code;
};

// Keys that type a character are delivered as that character; the others as virtual keys.
const NamedKey kNamedKeys[] = {
    {"Left", Virtual(0x25)},
    {"Right", Virtual(0x27)},
    {"Up", Virtual(0x26)},
    {"Down", Virtual(0x28)},
    {"Space", 0x20},
    {"Tab", 0x09},
    {"Enter", 0x0D},
    {"Esc", 0x1B},
    {"Backspace", 0x08},
    {"Home", Virtual(0x24)},
    {"End", Virtual(0x23)},
    {"PageUp", Virtual(0x21)},
    {"PageDown", Virtual(0x22)},
    {"Insert", Virtual(0x2D)},
    {"Delete", Virtual(0x2E)},
    {"F1", Virtual(0x70)},
    {"F2", Virtual(0x71)},
    {"F3", Virtual(0x72)},
    {"F4", Virtual(0x73)},
    {"F5", Virtual(0x74)},
    {"F6", Virtual(0x75)},
    {"F7", Virtual(0x76)},
    {"F8", Virtual(0x77)},
    {"F9", Virtual(0x78)},
    {"F10", Virtual(0x79)},
    {"F11", Virtual(0x7A)},
    {"F12", Virtual(0x7B)},
    {"Shift", Virtual(0x10)},
    {"Ctrl", Virtual(0x11)},
    {"Alt", Virtual(0x12)},
};

// Lowers ASCII letters only.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (Lower(*a) != Lower(*b)) return false;
    // Both strings must end together, so "F1" does not match "F10".
    return *a == *b;
}

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // For base 10 the letters give values of 10 or more and are refused.
    return value < base ? value : -1;
}

bool ParseNumber(const char* text, unsigned& out) {
    int base = 10;
    // text[1] is read only after text[0] was '0', so a one-character "0" reads its terminator
    // here, not past it.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    // "0x" with no digits is refused.
    if (*text == '\0') return false;
    unsigned long long value = 0;
    for (; *text; ++text) {
        int digit = DigitValue(*text, base);
        if (digit < 0) return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Checking after each digit keeps the 64-bit value from overflowing: at most 0xFFFFFFFF x
        // 16 + 15 before the test.
        if (value > 0xFFFFFFFFull) return false;
    }
    out = static_cast<unsigned>(value);
    return true;
}

// A character below 0x10000, or a virtual-key code 1..0xFF shifted left by 16.
bool IsValidCode(unsigned code) {
    if (code == 0) return false;
    if (code < 0x10000) return true;
    // Example: 0x250000 passes, while 0x250001 (both halves set) and 0x1000000 (above 0xFF) fail.
    return (code & 0xFFFF) == 0 && (code >> 16) <= 0xFF;
}

} // namespace

bool ParseKeyCode(const char* text, unsigned& code) {
    if (!text || !*text) return false;
    unsigned value = 0;
    const std::size_t length = std::strlen(text);
    if (text[0] == '\'') {
        // Exactly three characters are needed; "'''" is accepted as the quote character itself.
        if (length != 3 || text[2] != '\'') return false;
        const unsigned char c = static_cast<unsigned char>(text[1]);
        if (c < 0x20 || c > 0x7E) return false;
        value = c;
    } else if (text[0] >= '0' && text[0] <= '9') {
        if (!ParseNumber(text, value)) return false;
    } else {
        bool found = false;
        for (const NamedKey& key : kNamedKeys)
            if (EqualNoCase(text, key.name)) {
                value = key.code;
                found = true;
                break;
            }
        if (!found) return false;
    }
    // Numbers pass the same test as names and characters, so "0" or "0x1FFFF" is refused.
    if (!IsValidCode(value)) return false;
    code = value;
    return true;
}

const char* KeyCodeName(unsigned code, char (&buffer)[16]) {
    for (const NamedKey& key : kNamedKeys)
        if (key.code == code) return key.name;
    if (code > 0x20 && code <= 0x7E)
        std::snprintf(buffer, sizeof buffer, "'%c'", static_cast<char>(code));
    else
        std::snprintf(buffer, sizeof buffer, "0x%X", code);
    return buffer;
}

} // namespace quarry
