#include "tessel/kv_file.h"
#include "tessel/kv_path.h"
#include "tessel/kv_log.h"
#include "tessel/kv_reg.h"

#include "name_index_cases.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HOVERFARE_CONFIG_DIR", (home.Path() + "cfg").c_str(), 1);
        tesseltest::ResetSettings();
    }
    void TearDown() override {
        tesseltest::SetWriteFault(0);
        tesseltest::ResetSettings();
    }
    std::string File() const { return home.Read("cfg/settings.ini"); }
    // Forget what is in memory, as a new run would.
    void Restart() const { tesseltest::ResetSettings(); }

    TempFolder home;
    KvReg reg;
};

TEST_F(Settings, BoolsAndDwordsReadEachOther) {
    EXPECT_TRUE(reg.Put("QuickStart", false));
    Restart();
    EXPECT_EQ(reg.GetDword("QuickStart", 1), 0u);
    EXPECT_TRUE(reg.PutDword("QuickStart", 0));
    bool value = true;
    EXPECT_TRUE(reg.GetPut("quickstart", value, true)); // names ignore case
    EXPECT_FALSE(value);
    EXPECT_TRUE(reg.PutDword("QuickStart", 7));
    EXPECT_TRUE(reg.GetPut("QuickStart", value, false));
    EXPECT_TRUE(value);
}

TEST_F(Settings, GetPutWritesTheDefaultOfAnAbsentValue) {
    bool value = false;
    EXPECT_FALSE(reg.GetPut("ShowArrowsAndCallouts", value, true));
    EXPECT_TRUE(value);
    EXPECT_NE(File().find("ShowArrowsAndCallouts=1"), std::string::npos);
    EXPECT_EQ(File().find("[Hoverfare II]"), 0u);
}

TEST_F(Settings, AnEmptyFileHoldsNoSettingsAndIsReplaced) {
    home.Write("cfg/settings.ini", "");
    KvLogCapture log;
    bool value = false;
    EXPECT_FALSE(reg.GetPut("QuickStart", value, true));
    EXPECT_TRUE(value);
    EXPECT_EQ(log.Warnings(), 0);
    EXPECT_NE(File().find("QuickStart=1"), std::string::npos);
}

TEST_F(Settings, TextAndNumbersDoNotMix) {
    EXPECT_TRUE(reg.Put("LastName", "Al \"Ace\"\\n\ttab"));
    EXPECT_TRUE(reg.PutDword("BestLevel", 0x0203));
    Restart();
    CString name;
    EXPECT_TRUE(reg.GetString("LastName", name));
    EXPECT_STREQ(name, "Al \"Ace\"\\n\ttab");
    EXPECT_EQ(reg.GetDword("LastName", 99), 99u); // a text where a number is expected: absent
    EXPECT_FALSE(reg.GetString("BestLevel", name));
    EXPECT_EQ(reg.GetDword("BestLevel", 0), 0x0203u);
    EXPECT_EQ(reg.GetDword("Missing", 5), 5u);
}

TEST_F(Settings, TextWithNewlinesTabsAndControlCharactersComesBackWhole) {
    const std::string text = std::string("two\nlines\tand \x01\x1f\x7f\r") + "\\\"";
    EXPECT_TRUE(reg.Put("LastName", text.c_str()));
    EXPECT_TRUE(reg.PutDword("BestLevel", 257));
    // One line per value in the file, whatever the text holds.
    const std::string file = File();
    EXPECT_NE(file.find("LastName=\"two\\nlines\\tand \\x01\\x1F\\x7F\\x0D\\\\\\\"\"\n"), std::string::npos)
        << file;
    Restart();
    CString back;
    ASSERT_TRUE(reg.GetString("LastName", back));
    EXPECT_EQ(std::string(back.c_str()), text);
    EXPECT_EQ(reg.GetDword("BestLevel", 0), 257u);
    // Written by hand: lower-case hex reads as well.
    home.Write("cfg/settings.ini", "[Hoverfare II]\nLastName=\"a\\x1b\\x7Fb\"\n");
    Restart();
    ASSERT_TRUE(reg.GetString("LastName", back));
    EXPECT_EQ(std::string(back.c_str()), "a\x1b\x7f"
                                         "b");
}

TEST_F(Settings, ConstRegReadsKeysAndSubKeys) {
    KvReg sub("Hoverfare II\\Sound");
    sub.PutDword("MusicVolume", 80);
    reg.Put("EnableJoystick", true);
    KvConstReg app(reg);
    bool joystick = false;
    EXPECT_TRUE(app.Get("EnableJoystick", joystick));
    EXPECT_TRUE(joystick);
    KvConstReg sound(reg, "Sound");
    DWORD volume = 0;
    EXPECT_TRUE(sound.Get("MusicVolume", volume));
    EXPECT_EQ(volume, 80u);
    CString text;
    EXPECT_FALSE(sound.Get("MusicVolume", text));
    sound.Close();
    EXPECT_FALSE(sound.Get("MusicVolume", volume));
}

TEST_F(Settings, DamagedFileGivesDefaultsOneWarningAndIsKept) {
    const std::string damaged("QuickStart=0\0\0\0\0", 16);
    home.Write("cfg/settings.ini", damaged);
    KvLogCapture log;
    EXPECT_EQ(reg.GetDword("QuickStart", 1), 1u);
    EXPECT_EQ(reg.GetDword("EnableJoystick", 1), 1u);
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(log.WarningsContaining("settings.ini"), 1);
    EXPECT_EQ(File(), damaged); // replaced only by the next successful write
    EXPECT_TRUE(reg.PutDword("QuickStart", 0));
    EXPECT_EQ(File().find('\0'), std::string::npos);
}

// A file that is there but cannot be used keeps its bytes while start-up fills in defaults
// (GetPut); only a real change replaces it.
TEST_F(Settings, DefaultsFilledInDoNotReplaceAnUnusableFile) {
    struct Case {
        const char* what;
        std::string bytes;
        int warnings;
    } cases[] = {
        {"NUL bytes", std::string("[Hoverfare II]\nQuickStart=0\0\0", 30), 1},
        {"nothing understood", "QuickStart=0\nSoundVolume: 80\n", 2},
        {"too large", std::string(1024 * 1024 + 1, 'x'), 1},
    };
    for (const Case& c : cases) {
        home.Write("cfg/settings.ini", c.bytes);
        Restart();
        KvLogCapture log;
        bool value = false;
        EXPECT_FALSE(reg.GetPut("QuickStart", value, true)) << c.what;
        EXPECT_TRUE(value) << c.what;
        EXPECT_TRUE(reg.GetPut("QuickStart", value, false)) << c.what; // the default holds for the run
        EXPECT_TRUE(value) << c.what;
        EXPECT_EQ(log.Warnings(), c.warnings) << c.what;
        EXPECT_TRUE(File() == c.bytes) << c.what;
        EXPECT_TRUE(reg.PutDword("EnableJoystick", 0)) << c.what; // a real change writes all
        Restart();
        EXPECT_EQ(reg.GetDword("QuickStart", 5), 1u) << c.what;
        EXPECT_EQ(reg.GetDword("EnableJoystick", 5), 0u) << c.what;
    }
}

TEST_F(Settings, GarbageLinesGiveFewWarnings) {
    std::string text = "[Hoverfare II]\nQuickStart=0\n";
    for (int i = 0; i < 1000; ++i) text += "not a setting\n";
    home.Write("cfg/settings.ini", text);
    KvLogCapture log;
    EXPECT_EQ(reg.GetDword("QuickStart", 1), 0u);
    EXPECT_EQ(log.Warnings(), 6); // five named lines and one for the rest
    EXPECT_EQ(log.WarningsContaining("995 more"), 1);
}

TEST_F(Settings, BadLinesAreSkippedOthersKept) {
    home.Write("cfg/settings.ini", "[Hoverfare II]\nA=12\nB=twelve\nC=\"x\"\nD=99999999999\n");
    KvLogCapture log;
    EXPECT_EQ(reg.GetDword("A", 0), 12u);
    CString c;
    EXPECT_TRUE(reg.GetString("C", c));
    EXPECT_EQ(reg.GetDword("B", 5), 5u);
    EXPECT_EQ(reg.GetDword("D", 5), 5u);
    EXPECT_EQ(log.Warnings(), 2);
}

// A hand-edited file: names and sections written twice in other cases. The first spelling, the first
// value and the order as written are kept, and a save writes them back as before.
TEST_F(Settings, RepeatedNamesInOtherCasesKeepTheFirstTable) {
    home.Write("cfg/settings.ini", "[Hoverfare II]\nQuickStart=1\nquickstart=0\nLastName=\"Ace\"\n\n"
                                   "[Hoverfare II\\Sound]\nMusicVolume=80\n\n"
                                   "[HOVERFARE II]\nQUICKSTART=5\nBestLevel=3\nlastname=\"Bob\"\n");
    struct Case {
        const char* key;
        const char* name;
        DWORD value; // 99: absent
    } cases[] = {
        {"Hoverfare II", "QUICKSTART", 1},         {"hoverfare ii", "quickStart", 1},
        {"Hoverfare II", "bestlevel", 3},          {"HOVERFARE II\\SOUND", "musicvolume", 80},
        {"Hoverfare II\\Sound", "QuickStart", 99}, {"Hoverfare", "QuickStart", 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvReg(c.key).GetDword(c.name, 99), c.value) << c.key << " " << c.name;
    CString name;
    EXPECT_TRUE(reg.GetString("LASTNAME", name));
    EXPECT_STREQ(name, "Ace");
    EXPECT_TRUE(reg.PutDword("quickSTART", 1)); // the same value, in another case
    EXPECT_EQ(File(), "[Hoverfare II]\nQuickStart=1\nLastName=\"Ace\"\nBestLevel=3\n\n"
                      "[Hoverfare II\\Sound]\nMusicVolume=80\n\n");
}

// Thousands of values in one key and thousands of keys: read in any case, and a save of an
// unchanged value writes the file back byte for byte; a new value goes to the end of its key.
TEST_F(Settings, ManyValuesReadAndWriteBackByteForByte) {
    std::string main = "[Hoverfare II]\n";
    for (int i = 0; i < 3000; ++i) main += "Value" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    main += "Key7638=\"a\"\nKey48654=\"b\"\n"; // two names the index's hash cannot tell apart
    std::string subs;
    for (int i = 0; i < 1000; ++i)
        subs += "\n[Hoverfare II\\Sub" + std::to_string(i) + "]\nn=" + std::to_string(i) + "\n";
    const std::string text = main + subs + "\n";
    home.Write("cfg/settings.ini", text);
    EXPECT_EQ(reg.GetDword("VALUE2999", 0), 2999u);
    EXPECT_EQ(reg.GetDword("value0", 5), 0u);
    EXPECT_EQ(KvReg("hoverfare ii\\SUB999").GetDword("N", 0), 999u);
    CString value;
    EXPECT_TRUE(reg.GetString("key7638", value));
    EXPECT_STREQ(value, "a");
    EXPECT_TRUE(reg.GetString("KEY48654", value));
    EXPECT_STREQ(value, "b");
    EXPECT_TRUE(reg.PutDword("value1500", 1500));
    EXPECT_TRUE(File() == text) << "an unchanged value rewrites the same bytes";
    EXPECT_TRUE(reg.PutDword("Value3000", 7));
    EXPECT_TRUE(File() == main + "Value3000=7\n" + subs + "\n");
}

// Values and keys are found through indexes that grow many times while a large file loads: every
// name must stay found, in any case, and a repeated name must keep giving the first one.
using tesseltest::kTagTwins;
using tesseltest::Spellings;
using tesseltest::TwinsShareTheirTags;

// Notes "asked: got" when got is not what was expected (99999: absent).
void Check(std::vector<std::string>& wrong, const std::string& asked, DWORD got, DWORD expected) {
    if (got != expected) wrong.push_back(asked + ": " + std::to_string(got));
}

TEST_F(Settings, EveryValueAndKeyOfALargeFileIsFoundAndTheFirstOfARepeatWins) {
    std::string text = "[Hoverfare II]\n";
    for (int i = 0; i < 4000; ++i) text += "Value" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < 4000; ++i) text += "VALUE" + std::to_string(i) + "=7\n";
    for (int i = 0; i < 1500; ++i)
        text += "\n[Hoverfare II\\Sub" + std::to_string(i) + "]\nn=" + std::to_string(i) + "\n";
    // A repeated key goes on with the first: its values are repeats too.
    for (int i = 0; i < 1500; ++i) text += "\n[HOVERFARE II\\sub" + std::to_string(i) + "]\nN=7\nm=8\n";
    home.Write("cfg/settings.ini", text);
    std::vector<std::string> wrong;
    for (int i = 0; i < 4000; ++i)
        for (const std::string& name : Spellings("Value" + std::to_string(i)))
            Check(wrong, name, reg.GetDword(name.c_str(), 99999), static_cast<DWORD>(i));
    for (int i = 0; i < 1500; ++i)
        for (const std::string& key : Spellings("Hoverfare II\\Sub" + std::to_string(i))) {
            const KvReg sub(key.c_str());
            Check(wrong, key + " n", sub.GetDword("n", 99999), static_cast<DWORD>(i));
            Check(wrong, key + " M", sub.GetDword("M", 99999), 8);
        }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Names of one tag share a probe chain: each is told from the other by its name, in a small index
// and after it grew many times past them; a repeat in another case gives the first value.
TEST_F(Settings, NamesOfOneTagFindTheirOwnValuesAndKeys) {
    ASSERT_TRUE(TwinsShareTheirTags());
    for (int filler : {0, 3000}) {
        std::string values = "[Hoverfare II]\n";
        std::string keys;
        DWORD number = 0;
        for (const auto& twins : kTagTwins)
            for (const char* name : {twins.first, twins.second}) {
                values += std::string(name) + "=" + std::to_string(++number) + "\n";
                keys += "\n[" + std::string(name) + "]\nn=" + std::to_string(number) + "\n";
            }
        for (int i = 0; i < filler; ++i) {
            values += "Value" + std::to_string(i) + "=0\n";
            keys += "\n[Key" + std::to_string(i) + "]\n";
        }
        for (const auto& twins : kTagTwins)
            for (const char* name : {twins.second, twins.first}) {
                values += Spellings(name)[1] + "=0\n";
                keys += "\n[" + Spellings(name)[2] + "]\nN=0\n";
            }
        home.Write("cfg/settings.ini", values + keys);
        Restart();
        std::vector<std::string> wrong;
        number = 0;
        for (const auto& twins : kTagTwins)
            for (const char* name : {twins.first, twins.second}) {
                ++number;
                for (const std::string& spelling : Spellings(name)) {
                    Check(wrong, "value " + spelling, reg.GetDword(spelling.c_str(), 99999), number);
                    Check(wrong, "key " + spelling, KvReg(spelling.c_str()).GetDword("n", 99999), number);
                }
            }
        EXPECT_EQ(wrong, std::vector<std::string>{}) << filler << " other names";
    }
}

TEST_F(Settings, FailedWriteLeavesTheOldFileWhole) {
    EXPECT_TRUE(reg.PutDword("QuickStart", 1));
    const std::string before = File();
    for (int stage : {1, 2}) {
        tesseltest::SetWriteFault(stage);
        KvLogCapture log;
        EXPECT_FALSE(reg.PutDword("QuickStart", 0)) << stage;
        EXPECT_EQ(log.Warnings(), 1);
        EXPECT_EQ(File(), before);
        EXPECT_EQ(reg.GetDword("QuickStart", 5), 0u); // still holds for the run
    }
    tesseltest::SetWriteFault(0);
    Restart();
    EXPECT_EQ(reg.GetDword("QuickStart", 5), 1u);
}

TEST_F(Settings, NamesThatCannotBeStoredAreRefused) {
    KvLogCapture log;
    EXPECT_FALSE(reg.PutDword("a=b", 1));
    EXPECT_FALSE(reg.Put("", true));
    EXPECT_EQ(log.Warnings(), 2);
}

TEST(UserDir, EnvironmentOrder) {
    const std::string saved = std::getenv("HOVERFARE_CONFIG_DIR") ? std::getenv("HOVERFARE_CONFIG_DIR") : "";
    setenv("HOVERFARE_CONFIG_DIR", "/x/cfg", 1);
    EXPECT_STREQ(KvUserDir(), "/x/cfg/");
    unsetenv("HOVERFARE_CONFIG_DIR");
    setenv("XDG_CONFIG_HOME", "/x/xdg", 1);
    EXPECT_STREQ(KvUserDir(), "/x/xdg/hoverfare/");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/x/home", 1);
    EXPECT_STREQ(KvUserDir(), "/x/home/.config/hoverfare/");
    setenv("HOVERFARE_CONFIG_DIR", saved.c_str(), 1);
}

} // namespace
