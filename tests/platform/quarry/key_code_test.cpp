// keyboard.ini values into key codes.

#include "quarry/key_code.h"

#include <gtest/gtest.h>

namespace quarrytest {
namespace {

// The forms accepted are hex with 0x or 0X, decimal, one quoted character and key names in any
// case; 2424832 is 0x250000 written in decimal, so both spellings give Left.
TEST(KeyCode, ValueForms) {
    const struct {
        const char* text;
        unsigned code;
    } good[] = {
        {"0x41", 0x41},         {"65", 65},
        {"' '", 0x20},          {"'q'", 'q'},
        {"Left", 0x250000},     {"left", 0x250000},
        {"0x250000", 0x250000}, {"2424832", 0x250000},
        {"Space", 0x20},        {"Enter", 0x0D},
        {"ESC", 0x1B},          {"Tab", 0x09},
        {"Backspace", 0x08},    {"PageUp", 0x210000},
        {"F12", 0x7B0000},      {"ctrl", 0x110000},
        {"0X0d", 0x0D},         {"0xFF0000", 0xFF0000},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        unsigned code = 12345;
        EXPECT_TRUE(quarry::ParseKeyCode(c.text, code));
        EXPECT_EQ(c.code, code);
    }
    // Refused values include zero, a tail after digits, a sign, 0x10001 (a character in the low
    // bits mixed with a high byte), anything above 0xFF0000, F13, a trailing space and a quoted
    // tab.
    const char* bad[] = {"abc",     "0",         "0x0",         "",    "'ab'",  "''", "'",   "12px", "-5",
                         "0x10001", "0x1000000", "99999999999", "F13", "Left ", "0x", "'\t'"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        unsigned code = 777;
        EXPECT_FALSE(quarry::ParseKeyCode(text, code));
        // On failure the output keeps its previous value, 777.
        EXPECT_EQ(777u, code);
    }
    unsigned code = 0;
    EXPECT_FALSE(quarry::ParseKeyCode(nullptr, code));
}

TEST(KeyCode, NamesForMessages) {
    char buffer[16];
    EXPECT_STREQ("Left", quarry::KeyCodeName(0x250000, buffer));
    EXPECT_STREQ("Space", quarry::KeyCodeName(0x20, buffer));
    EXPECT_STREQ("'a'", quarry::KeyCodeName('a', buffer));
    // A code with no name is written as hex, and the 16-byte buffer holds the longest name used
    // here.
    EXPECT_STREQ("0x910000", quarry::KeyCodeName(0x910000, buffer));
}

} // namespace
} // namespace quarrytest
