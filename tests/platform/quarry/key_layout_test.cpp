// [KeyDefs] of keyboard.ini into the game's key definitions.

#include "quarry/key_layout.h"

#include "tessel/kv_log.h"
#include "user_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace quarrytest {
namespace {

// Three bindings with their default codes are held in a LIST by pointer, so ApplyKeyLayout changes
// the fixture's own KEYDEFs.
class KeyLayoutTest : public ::testing::Test {
protected:
    KEYDEF left{"Thrust Left", 0x250000};
    KEYDEF gear{"Landing Gear", 0x20};
    KEYDEF accept{"Accept", 0x0D};
    LIST<KEYDEF*> defs;
    UserFolder user;

    void SetUp() override {
        defs.AddTail(&left);
        defs.AddTail(&gear);
        defs.AddTail(&accept);
    }

    // The text is parsed as if it were the bundled data/keyboard.ini; that label is the file name
    // the warnings are expected to mention.
    void Apply(const std::string& dataText) {
        KvInifile data = KvInifile::FromText(dataText.data(), dataText.size(), "data/keyboard.ini");
        quarry::ApplyKeyLayout(defs, data, "KeyDefs");
    }
};

TEST_F(KeyLayoutTest, EachValueFormOrTheDefault) {
    const struct {
        const char* value;
        unsigned expected;
        int warnings;
    } cases[] = {
        {"0x41", 0x41, 0},    {"65", 65, 0},      {"' '", 0x20, 0},  {"Left", 0x250000, 0},
        {"abc", 0x250000, 1}, {"0", 0x250000, 1}, {"", 0x250000, 0}, {"0x270000", 0x270000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Left is reset for each case, because a value accepted in one case would otherwise become
        // the next case's default.
        left.key = 0x250000;
        KvLogCapture log;
        // An unparsable value such as abc or 0 keeps the default and gives one warning naming both
        // the file and the binding; an empty value keeps the default with no warning.
        Apply(std::string("[KeyDefs]\nThrust Left=") + c.value + "\n");
        EXPECT_EQ(c.expected, left.key);
        EXPECT_EQ(c.warnings, log.Warnings());
        if (c.warnings) {
            EXPECT_EQ(1, log.WarningsContaining("keyboard.ini"));
            EXPECT_EQ(1, log.WarningsContaining("Thrust Left"));
        }
    }
}

TEST_F(KeyLayoutTest, NamesIgnoreCaseAndOtherKeysStay) {
    // The section and binding names match whatever their case, and the unknown binding changes
    // neither Left nor Accept.
    Apply("; player keys\n[keydefs]\nlanding gear='g'\nUnknown Binding=0x41\n");
    EXPECT_EQ(unsigned('g'), gear.key);
    EXPECT_EQ(0x250000u, left.key);
    EXPECT_EQ(0x0Du, accept.key);
}

TEST_F(KeyLayoutTest, NoSectionOrNoFileKeepsTheDefaults) {
    KvLogCapture log;
    Apply("[Other]\nThrust Left=0x41\n");
    Apply("");
    EXPECT_EQ(0x250000u, left.key);
    EXPECT_EQ(0x20u, gear.key);
    EXPECT_EQ(0, log.Warnings());
}

TEST_F(KeyLayoutTest, ThePerUserFileWins) {
    // ApplyKeyLayout also reads keyboard.ini from the user folder; when that file has the section,
    // none of the bundled section is used.
    user.Write("keyboard.ini", "[KeyDefs]\r\nThrust Left=0x44\r\n");
    Apply("[KeyDefs]\nThrust Left=0x41\nAccept=Space\n");
    EXPECT_EQ(0x44u, left.key);
    EXPECT_EQ(0x0Du, accept.key); // only the per-user file is read when it has the section

    // A per-user file without the section leaves the data root's in charge.
    left.key = 0x250000;
    user.Write("keyboard.ini", "[Something]\nThrust Left=0x44\n");
    Apply("[KeyDefs]\nThrust Left=0x41\n");
    EXPECT_EQ(0x41u, left.key);
}

TEST_F(KeyLayoutTest, TwoBindingsOnOneKeyAreAcceptedAndLogged) {
    KvLogCapture log;
    Apply("[KeyDefs]\nAccept=' '\n");
    EXPECT_EQ(0x20u, accept.key);
    EXPECT_EQ(0x20u, gear.key);
    // Sharing a key is allowed and only noted in the log, not as a warning.
    EXPECT_TRUE(log.Contains("Landing Gear"));
    EXPECT_EQ(0, log.Warnings());
}

} // namespace
} // namespace quarrytest
