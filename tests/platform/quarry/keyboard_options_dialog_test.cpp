// The keyboard settings, driven by scripted clicks and keys in their window: a key changed and
// saved for the reader to read back, Cancel, a refused clash, Defaults, and a failed save.

#include "quarry/keyboard_options_dialog.h"

#include "quarry/key_layout.h"
#include "quarry/kv_game_app.h"
#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "testing/dialog_script.h"
#include "user_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace quarrytest {
namespace {

using kvtest::ClickOn;
using kvtest::DialogScript;
using kvtest::DialogStep;
using kvtest::KeyPress;
using quarry::IDC_KEY_DEFAULTS;
using quarry::IDC_KEY_FIRST;
using quarry::IDC_KEY_MESSAGE;
using quarry::IDD_KEYBOARD_OPTIONS;

constexpr unsigned kEsc = 0x1B;
// Indexes into keys; Pick turns an index into the row button IDC_KEY_FIRST plus that index, so
// keys must list the bindings in the dialog's row order.
constexpr int kLeft = 0, kGear = 4, kRadar = 5, kAccept = 6;

// As the game's rule: Accept and Landing Gear never share a key, letters in either case.
bool TestClash(const KEYDEF& a, const KEYDEF& b) {
    // Only this one pair of names can clash, in either order.
    const bool pair = (std::strcmp(a.name, "Accept") == 0 && std::strcmp(b.name, "Landing Gear") == 0) ||
                      (std::strcmp(a.name, "Landing Gear") == 0 && std::strcmp(b.name, "Accept") == 0);
    // Lower-case letters are raised to upper case so that g and G clash; every other code compares
    // as it is.
    auto fold = [](unsigned c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
    return pair && fold(a.key) == fold(b.key);
}

DialogStep Pick(int row) {
    return ClickOn(IDD_KEYBOARD_OPTIONS, IDC_KEY_FIRST + row);
}
DialogStep Button(int id) {
    return ClickOn(IDD_KEYBOARD_OPTIONS, id);
}

// The bundled layout moves only Toggle Radar, to 'r', which lets Defaults be told apart from the
// built-in codes.
const char kBundled[] = "[KeyDefs]\nToggle Radar='r'\n";

class KeyboardDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // defs points into keys, so whatever the application or dialog stores in the definitions
        // shows up in Current().
        for (KEYDEF& d : keys) defs.AddTail(&d);
        data = KvInifile::FromText(kBundled, sizeof kBundled - 1, "data/keyboard.ini");
    }
    void TearDown() override { tesseltest::SetWriteFault(0); }

    // The keys the reader finds at the next start.
    std::vector<unsigned> ReadBack() {
        // ReadBack rebuilds the definitions from the built-in codes and applies the layout as a
        // fresh start would: the user file's section if it has one, otherwise the bundled one.
        KEYDEF fresh[7];
        LIST<KEYDEF*> list;
        for (int i = 0; i < 7; ++i) {
            fresh[i] = {keys[i].name, kBuiltIn[i]};
            list.AddTail(&fresh[i]);
        }
        quarry::ApplyKeyLayout(list, data, "KeyDefs");
        std::vector<unsigned> codes;
        for (const KEYDEF& d : fresh) codes.push_back(d.key);
        return codes;
    }
    std::vector<unsigned> Current() const {
        std::vector<unsigned> codes;
        for (const KEYDEF& d : keys) codes.push_back(d.key);
        return codes;
    }

    static constexpr unsigned kBuiltIn[7] = {0x250000, 0x270000, 0x260000, 0x280000, 0x20, 0x09, 0x0D};
    KEYDEF keys[7] = {{"Thrust Left", 0x250000}, {"Thrust Right", 0x270000}, {"Thrust Up", 0x260000},
                      {"Thrust Down", 0x280000}, {"Landing Gear", 0x20},     {"Toggle Radar", 0x09},
                      {"Accept", 0x0D}};
    LIST<KEYDEF*> defs;
    KvInifile data;
    UserFolder user;
};

// The static constexpr array is used by address below, and before C++17 such a member needs a
// definition outside the class.
constexpr unsigned KeyboardDialogTest::kBuiltIn[7];

TEST_F(KeyboardDialogTest, ScriptedSessionsThroughTheApplication) {
    // The user file already moves Thrust Left to 'z', so after start-up Left reads 'z' in every
    // case that does not change it; the other sections and the comment must survive a save, while
    // Stray must not.
    const std::string kOld = "; mine\n[Other]\nx=1\n\n[KeyDefs]\nThrust Left='z'\nStray=1\n[Later]\ny=2\n";
    struct Case {
        const char* name;
        std::vector<DialogStep> steps;
        bool saved;
        std::vector<unsigned> after; // in memory and as read back at the next start
        const char* fileHas;         // a line of the saved file, or null when it must stay as it was
    };
    // Enter and Esc are taken as keys while a key is awaited. Down is 0x28 shifted 16 bits,
    // 0x280000, and is saved as its name. The refused clash still lets OK save the unchanged
    // Accept=Enter. Defaults restores the built-in codes with the bundled layout, so Radar becomes
    // 'r' and Left loses the user file's 'z'.
    const std::vector<Case> cases = {
        {"a key changed then OK",
         {Pick(kLeft), KeyPress('a'), Button(IDOK)},
         true,
         {'a', 0x270000, 0x260000, 0x280000, 0x20, 0x09, 0x0D},
         "Thrust Left='a'\n"},
        {"Enter is a key like any other while one is awaited",
         {Pick(kRadar), KeyPress(0x0D), Pick(kAccept), KeyPress(0x28u << 16), Button(IDOK)},
         true,
         {'z', 0x270000, 0x260000, 0x280000, 0x20, 0x0D, 0x280000},
         "Toggle Radar=Enter\nAccept=Down\n"},
        {"Cancel writes nothing", {Pick(kLeft), KeyPress('a'), Button(IDCANCEL)}, false, {}, nullptr},
        {"Esc while a key is awaited keeps the key; Esc again cancels",
         {Pick(kLeft), KeyPress(kEsc), KeyPress(kEsc)},
         false,
         {},
         nullptr},
        {"a clash is refused and the old key stays",
         {Pick(kAccept), KeyPress(' '), Button(IDOK)},
         true,
         {'z', 0x270000, 0x260000, 0x280000, 0x20, 0x09, 0x0D},
         "Accept=Enter\n"},
        {"Defaults brings back the bundled layout",
         {Pick(kGear), KeyPress('g'), Button(IDC_KEY_DEFAULTS), Button(IDOK)},
         true,
         {0x250000, 0x270000, 0x260000, 0x280000, 0x20, 'r', 0x0D},
         "Thrust Left=Left\n"},
        {"closing the window is Cancel",
         {Pick(kLeft), KeyPress('a'), kvtest::CloseWindow()},
         false,
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.Write("keyboard.ini", kOld);
        // The definitions go back to the built-in codes before each case, because a saving case
        // changed them.
        for (int i = 0; i < 7; ++i) keys[i].key = kBuiltIn[i];
        KvGameApp app("Hoverfare II");
        app.SetKeyClashRule(&TestClash);
        app.InitializeKeyboardLayout(defs, data, "KeyDefs");
        const std::vector<unsigned> before = Current();
        DialogScript script(c.steps);
        // The result is true only when the session saved; zero steps left shows the dialog stayed
        // open through every scripted step.
        EXPECT_EQ(app.DisplayKeyboardOptionsDialog(), c.saved);
        EXPECT_EQ(script.StepsLeft(), 0u);
        if (!c.fileHas) {
            // Sessions that do not save must leave both the file and the definitions as they were.
            EXPECT_EQ(user.Read("keyboard.ini"), kOld); // byte for byte
            EXPECT_EQ(Current(), before);
            continue;
        }
        const std::string text = user.Read("keyboard.ini");
        EXPECT_NE(text.find(c.fileHas), std::string::npos) << text;
        // The file's other sections and lines stay; the old section is replaced whole.
        EXPECT_NE(text.find("; mine\n[Other]\nx=1\n"), std::string::npos) << text;
        EXPECT_NE(text.find("[Later]\ny=2\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("Stray"), std::string::npos) << text;
        EXPECT_EQ(Current(), c.after);
        // The new codes must hold in memory now and must also be read back the same from the saved
        // file.
        EXPECT_EQ(ReadBack(), c.after);
    }
}

// Each script ends without OK, so the window closes with IDCANCEL. The message line shows either
// the refusal, naming both bindings and the key, or the new key, or the waiting prompt; Keys() is
// the dialog's working copy, and the definitions and the file stay untouched.
TEST_F(KeyboardDialogTest, RefusalsSayWhyAndChangesSayWhat) {
    struct Case {
        const char* name;
        std::vector<DialogStep> steps;
        const char* message;
        unsigned accept;
    };
    const std::vector<Case> cases = {
        {"Accept on Landing Gear's key",
         {Pick(kAccept), KeyPress(' ')},
         "Accept and Landing Gear cannot share Space",
         0x0D},
        {"the same letter in the other case",
         {Pick(kGear), KeyPress('g'), Pick(kAccept), KeyPress('G')},
         "Accept and Landing Gear cannot share 'G'",
         0x0D},
        {"Landing Gear onto Accept's key",
         {Pick(kGear), KeyPress(0x0D)},
         "Landing Gear and Accept cannot share Enter",
         0x0D},
        {"another key is taken", {Pick(kAccept), KeyPress('q')}, "Accept is now 'q'.", 'q'},
        {"waiting shows in the button", {Pick(kAccept)}, "Press the new key for Accept", 0x0D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 7; ++i) keys[i].key = kBuiltIn[i];
        quarry::KeyboardOptionsDialog dialog(defs, std::vector<unsigned>(kBuiltIn, kBuiltIn + 7), "KeyDefs",
                                             &TestClash);
        DialogScript script(c.steps);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL); // the script ends: the window closes
        EXPECT_NE(dialog.GetDlgItemText(IDC_KEY_MESSAGE).find(c.message), std::string::npos)
            << dialog.GetDlgItemText(IDC_KEY_MESSAGE);
        EXPECT_EQ(dialog.Keys()[kAccept], c.accept);
        EXPECT_EQ(keys[kAccept].key, 0x0Du); // only OK changes the definitions
        EXPECT_FALSE(user.Exists("keyboard.ini"));
    }
}

TEST_F(KeyboardDialogTest, AFailedSaveKeepsTheDialogOpenAndChangesNothing) {
    user.Write("keyboard.ini", "[KeyDefs]\nThrust Left='z'\n");
    quarry::KeyboardOptionsDialog dialog(defs, std::vector<unsigned>(kBuiltIn, kBuiltIn + 7), "KeyDefs",
                                         nullptr);
    // Stage 1 makes the save fail, so OK leaves the dialog open with a message and Cancel then
    // closes it.
    tesseltest::SetWriteFault(1);
    KvLogCapture log;
    DialogScript script({Pick(kLeft), KeyPress('a'), Button(IDOK), Button(IDCANCEL)});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.StepsLeft(), 0u); // still open after OK, so Cancel was clicked too
    EXPECT_NE(dialog.GetDlgItemText(IDC_KEY_MESSAGE).find("could not be written"), std::string::npos);
    // Left keeps its built-in code because the definitions change only after a save succeeds.
    EXPECT_EQ(keys[kLeft].key, 0x250000u);
    EXPECT_EQ(user.Read("keyboard.ini"), "[KeyDefs]\nThrust Left='z'\n");
}

TEST_F(KeyboardDialogTest, AKeyFileThatCannotBeReadIsNotReplaced) {
    user.Write("keyboard.ini", std::string(70 * 1024, 'x')); // no key file: too big to be one
    KvLogCapture log;
    // The unreadable file is reported and kept, and no key layout is written over it.
    EXPECT_FALSE(quarry::SaveKeyLayout(defs, "KeyDefs"));
    EXPECT_TRUE(log.Contains("the keys were not saved"));
    EXPECT_EQ(user.Read("keyboard.ini").size(), 70u * 1024);
}

TEST_F(KeyboardDialogTest, EveryKeyTheDialogCanTakeIsReadBackAsSaved) {
    std::vector<unsigned> codes;
    // Codes 0x08 to 0x7E make 119 codes, and the special keys below make 126 in all; each must be
    // saved in a form the parser takes back. The tab, for one, cannot be saved as a quoted
    // character, since '\t' is refused.
    for (unsigned c = 0x08; c <= 0x7E; ++c) codes.push_back(c);
    for (unsigned vk : {0x10u, 0x25u, 0x2Eu, 0x70u, 0x7Bu, 0xA0u, 0xFFu}) codes.push_back(vk << 16);
    for (unsigned code : codes) {
        SCOPED_TRACE(code);
        keys[kLeft].key = code;
        ASSERT_TRUE(quarry::SaveKeyLayout(defs, "KeyDefs"));
        EXPECT_EQ(ReadBack()[kLeft], code) << user.Read("keyboard.ini");
    }
}

TEST_F(KeyboardDialogTest, WithoutKeyDefinitionsThereIsNothingToSet) {
    KvGameApp app("Hoverfare II");
    DialogScript script({Button(IDOK)});
    KvLogCapture log;
    // The application was never given definitions, so it logs a message naming keyboard.ini and
    // returns false without opening the dialog.
    EXPECT_FALSE(app.DisplayKeyboardOptionsDialog());
    EXPECT_TRUE(log.Contains("keyboard.ini"));
    EXPECT_TRUE(script.Opened().empty());
}

TEST_F(KeyboardDialogTest, GoldenPicture) {
    quarry::KeyboardOptionsDialog dialog(defs, std::vector<unsigned>(kBuiltIn, kBuiltIn + 7), "KeyDefs",
                                         nullptr);
    // OnInitDialog fills the rows and buttons; the result is then compared with the stored golden
    // named keyboard_settings in the test source folder.
    dialog.OnInitDialog();
    kvtest::ExpectDialogGolden(dialog, std::string(HOVERFARE_SOURCE_DIR) + "/tests/platform/quarry",
                               "keyboard_settings");
}

} // namespace
} // namespace quarrytest
