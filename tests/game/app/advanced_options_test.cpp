// The advanced options dialog: what it opens with, what OK and Cancel write, the two buttons,
// and its options taking effect at the next start.
#include "screens_options_fixture.h"

#include "app/key_definitions.h"
#include "mfc/c_dialog.h"
#include "quarry/keyboard_options_dialog.h"
#include "app/c_advanced_options_dlg.h"
#include "tessel/kv_log.h"
#include "testing/dialog_script.h"

#include <fstream>
#include <sstream>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace screenstest {
namespace {

// kNames[i] is the stored setting for the check box kBoxes[i]; the two arrays must stay in the
// same order.
const char* const kNames[4] = {"QuickStart", "EnableJoystick", "ShowArrowsAndCallouts", "UseStereoEffects"};
const int kBoxes[4] = {IDC_QUICK_START, IDC_ENABLE_JOYSTICK, IDC_SHOW_ARROWS, IDC_STEREO_EFFECTS};
// kAbsent is what Stored reports for a setting that is missing or not a number, and Store skips it
// so the setting is left unstored.
constexpr DWORD kAbsent = 77;

class AdvancedOptionsTest : public OptionsScreensTest {
protected:
    // The dialog is driven by clicks on these controls; the boxes' states at opening are kept.
    void Drive(std::vector<int> clicks) {
        opened.clear();
        mfc::SetDialogDriver([this, clicks](CDialog& dialog) {
            EXPECT_EQ(dialog.GetTemplateId(), UINT(IDD_ADVANCED_OPTIONS));
            // opened records each box's state as the dialog opens, in kBoxes order, before any
            // click.
            for (int box : kBoxes) opened.push_back(dialog.IsDlgButtonChecked(box) == BST_CHECKED);
            for (int id : clicks) dialog.ClickControl(id);
            return IDCANCEL; // for a dialog the clicks left open
        });
    }
    // The caller first overwrites every name with text so that a skipped kAbsent entry reads as
    // absent.
    void Store(const DWORD values[4]) {
        for (int i = 0; i < 4; ++i)
            if (values[i] != kAbsent) app->PutDword(kNames[i], values[i]);
    }
    std::vector<DWORD> Stored() {
        std::vector<DWORD> values;
        for (const char* name : kNames) values.push_back(app->GetDword(name, kAbsent));
        return values;
    }
    std::vector<bool> opened;
};

// With nothing stored, all four boxes open ticked. OK writes all four as 0 or 1, unchanged boxes
// included; Cancel, or a dialog the clicks leave open, writes nothing.
TEST_F(AdvancedOptionsTest, BoxesOpenAsStoredAndOnlyOkWrites) {
    struct Case {
        const char* name;
        DWORD before[4];
        std::vector<int> clicks;
        std::vector<bool> opened;
        std::vector<DWORD> after;
    };
    const std::vector<Case> cases = {
        {"nothing stored, Cancel",
         {kAbsent, kAbsent, kAbsent, kAbsent},
         {IDCANCEL},
         {true, true, true, true},
         {kAbsent, kAbsent, kAbsent, kAbsent}},
        {"nothing stored, OK writes all four",
         {kAbsent, kAbsent, kAbsent, kAbsent},
         {IDOK},
         {true, true, true, true},
         {1, 1, 1, 1}},
        {"changes then Cancel",
         {0, 1, kAbsent, 0},
         {IDC_QUICK_START, IDC_SHOW_ARROWS, IDCANCEL},
         {false, true, true, false},
         {0, 1, kAbsent, 0}},
        {"changes then OK",
         {0, 1, kAbsent, 0},
         {IDC_QUICK_START, IDC_SHOW_ARROWS, IDC_STEREO_EFFECTS, IDOK},
         {false, true, true, false},
         {1, 1, 0, 1}},
        {"closed without an answer",
         {1, 1, 1, 1},
         {IDC_ENABLE_JOYSTICK},
         {true, true, true, true},
         {1, 1, 1, 1}},
        // A value stored by an older bool writer or by hand still reads as on, and is written 0/1.
        {"any other number is on", {5, 0, 0, 0}, {IDOK}, {true, false, false, false}, {1, 0, 0, 0}},
    };
    MakeApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : kNames) app->Put(name, "reset"); // a text reads as absent
        Store(c.before);
        Drive(c.clicks);
        app->OnAdvanced();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(Stored(), c.after);
    }
}

// Clear Highscores empties the Default table at the click, so it stays empty after Cancel as well
// as OK; the Other table keeps its 900.
TEST_F(AdvancedOptionsTest, ClearHighscoresEmptiesTheDefaultTableAtOnce) {
    MakeApp();
    for (int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        KvGameApp::HIGHSCORE rows[2];
        rows[0].name = "ACE";
        rows[0].score = 900;
        rows[1].name = "BOB";
        rows[1].score = 500;
        ASSERT_TRUE(app->SaveHighScoreTable("Default", rows, 2));
        ASSERT_TRUE(app->SaveHighScoreTable("Other", rows, 2));
        Drive({IDC_CLEAR_HIGHSCORES, answer});
        app->OnAdvanced();
        KvGameApp::HIGHSCORE loaded[2];
        EXPECT_FALSE(app->LoadHighScoreTable("Default", loaded, 2));
        EXPECT_EQ(loaded[0].score, 0);
        EXPECT_TRUE(app->LoadHighScoreTable("Other", loaded, 2));
        EXPECT_EQ(loaded[0].score, 900);
    }
}

// The Keyboard Settings click only logs where keyboard.ini is and leaves the dialog open, so the
// later Quick Start click still turns the box off and OK writes 0.
TEST_F(AdvancedOptionsTest, KeyboardSettingsBeforeTheKeysAreReadSayWhereTheyAreAndTheDialogStaysOpen) {
    MakeApp();
    KvLogCapture log;
    Drive({IDC_KEYBOARD_SETTINGS, IDC_QUICK_START, IDOK});
    app->OnAdvanced();
    EXPECT_TRUE(log.Contains("keyboard.ini"));
    EXPECT_EQ(app->GetDword("QuickStart", kAbsent), 0u);
}

// The typed lines toggle Quick Start, skip a line that is not a control, toggle Stereo, and answer
// OK with o. From the default all-on state this writes 0, 1, 1, 0.
TEST_F(AdvancedOptionsTest, OnATerminalTheFormTogglesAndOkWrites) {
    // No driver of the test's own: the dialog is a text form read from a terminal on standard input.
    MakeApp();
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    const std::string typed =
        std::to_string(IDC_QUICK_START) + "\nnonsense\n" + std::to_string(IDC_STEREO_EFFECTS) + "\no\n";
    ASSERT_EQ(write(master, typed.data(), typed.size()), ssize_t(typed.size()));
    std::fflush(stdin);
    const int savedIn = dup(STDIN_FILENO);
    ASSERT_GE(savedIn, 0);
    // stdin is pointed at the pseudo-terminal only for the dialog and then restored from savedIn;
    // clearerr clears any end-of-file or error left on the stream.
    dup2(terminal, STDIN_FILENO);
    mfc::SetDialogDriver({});
    app->OnAdvanced();
    std::fflush(stdout);
    dup2(savedIn, STDIN_FILENO);
    close(savedIn);
    clearerr(stdin);
    close(terminal);
    close(master);
    EXPECT_EQ(Stored(), (std::vector<DWORD>{0, 1, 1, 0}));
}

// While the nested dialog runs, the outer dialog is disabled; it is enabled again once the nested
// dialog closes.
TEST_F(AdvancedOptionsTest, DisabledWhileANestedDialogRuns) {
    MakeApp();
    constexpr UINT kNested = 9001;
    mfc::RegisterDialogTemplate(kNested, mfc::DialogTemplate{"Nested", {}});
    CDialog* outer = nullptr;
    bool enabledDuringNested = true;
    bool enabledAfter = false;
    mfc::SetDialogDriver([&](CDialog& dialog) {
        if (dialog.GetTemplateId() == kNested) {
            enabledDuringNested = outer && outer->IsWindowEnabled() != FALSE;
            return IDCANCEL;
        }
        outer = &dialog;
        CDialog nested(kNested, &dialog);
        nested.DoModal();
        enabledAfter = dialog.IsWindowEnabled() != FALSE;
        return IDCANCEL;
    });
    app->OnAdvanced();
    EXPECT_NE(outer, nullptr);
    EXPECT_FALSE(enabledDuringNested);
    EXPECT_TRUE(enabledAfter);
}

// Turning off Quick Start, Arrows and Stereo before the start makes the game begin at INTRO with
// all three flags false.
TEST_F(AdvancedOptionsTest, ScenarioOptionsTakeEffectAtTheNextStart) {
    // Before the game starts, as --advanced-options runs it.
    MakeApp();
    Drive({IDC_QUICK_START, IDC_SHOW_ARROWS, IDC_STEREO_EFFECTS, IDOK});
    app->OnAdvanced();
    StartApp();
    EXPECT_EQ(app->CurrentState(), INTRO);
    EXPECT_FALSE(app->m_quickStartMode);
    EXPECT_FALSE(app->m_showArrowsAndCallouts);
    EXPECT_FALSE(app->m_useStereoEffects);
    // Changed while the game runs, nothing changes until the next start.
    Drive({IDC_QUICK_START, IDC_SHOW_ARROWS, IDOK});
    app->OnAdvanced();
    EXPECT_FALSE(app->m_showArrowsAndCallouts);
    Restart(-1);
    EXPECT_EQ(app->CurrentState(), INSTRUCTIONS);
    EXPECT_TRUE(app->m_quickStartMode);
    EXPECT_TRUE(app->m_showArrowsAndCallouts);
    EXPECT_FALSE(app->m_useStereoEffects);
}

// The same dialog in its window: clicks and keys as the player makes them.
class AdvancedOptionsWindowTest : public AdvancedOptionsTest {
protected:
    void TearDown() override {
        // The key definitions live for the whole test program.
        spinetest::RestoreDefaultKeys();
        AdvancedOptionsTest::TearDown();
    }
    // The key file is read whole, in binary, so line ends are compared exactly as they were
    // written.
    std::string KeyFile() const {
        std::ifstream in(ConfigDir() + "keyboard.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// A click on the given control of the Advanced Options dialog.
kvtest::DialogStep On(int id) {
    return kvtest::ClickOn(IDD_ADVANCED_OPTIONS, id);
}

TEST_F(AdvancedOptionsWindowTest, EdgeCasesByClicksAndKeys) {
    constexpr unsigned kTab = 0x09, kSpace = 0x20, kEsc = 0x1B;
    struct Case {
        const char* name;
        DWORD before[4];
        std::vector<kvtest::DialogStep> steps;
        std::vector<DWORD> after;
    };
    // Focus starts on Keyboard Settings. One Tab reaches Enable Joystick, Space unticks it, five
    // more Tabs reach OK, and Enter (0x0D) accepts, so only the second value becomes 0.
    const std::vector<Case> cases = {
        // Boxes that opened ticked are written ticked.
        {"nothing stored opens all four ticked; OK writes them",
         {kAbsent, kAbsent, kAbsent, kAbsent},
         {On(IDOK)},
         {1, 1, 1, 1}},
        {"changes then Esc write nothing",
         {0, 1, kAbsent, 0},
         {On(IDC_QUICK_START), On(IDC_SHOW_ARROWS), kvtest::KeyPress(kEsc)},
         {0, 1, kAbsent, 0}},
        {"changes then Cancel write nothing",
         {0, 1, kAbsent, 0},
         {On(IDC_STEREO_EFFECTS), On(IDCANCEL)},
         {0, 1, kAbsent, 0}},
        {"OK writes all four, the unchanged too",
         {0, 1, kAbsent, 0},
         {On(IDC_QUICK_START), On(IDOK)},
         {1, 1, 1, 0}},
        // Tab order: Keyboard Settings, Enable Joystick, Quick Start, Arrows, Stereo, Clear, OK.
        {"by keys alone: Tab to a box, Space, Tab to OK, Enter",
         {1, 1, 1, 1},
         {kvtest::KeyPress(kTab), kvtest::KeyPress(kSpace), kvtest::KeyPress(kTab), kvtest::KeyPress(kTab),
          kvtest::KeyPress(kTab), kvtest::KeyPress(kTab), kvtest::KeyPress(kTab), kvtest::KeyPress(0x0D)},
         {1, 0, 1, 1}},
        {"closing the window is Cancel",
         {1, 1, 1, 1},
         {On(IDC_QUICK_START), kvtest::CloseWindow()},
         {1, 1, 1, 1}},
    };
    MakeApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : kNames) app->Put(name, "reset");
        Store(c.before);
        kvtest::DialogScript script(c.steps);
        app->OnAdvanced();
        // Every scripted step is used, and no dialog other than Advanced Options is opened.
        EXPECT_EQ(script.StepsLeft(), 0u);
        EXPECT_EQ(script.Opened(), std::vector<std::string>{"Advanced Options"});
        EXPECT_EQ(Stored(), c.after);
    }
}

TEST_F(AdvancedOptionsWindowTest, ClearHighscoresAtOnceWhateverFollows) {
    MakeApp();
    for (int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        KvGameApp::HIGHSCORE rows[1];
        rows[0].name = "ACE";
        rows[0].score = 900;
        ASSERT_TRUE(app->SaveHighScoreTable("Default", rows, 1));
        kvtest::DialogScript script({On(IDC_CLEAR_HIGHSCORES), On(answer)});
        app->OnAdvanced();
        EXPECT_FALSE(app->LoadHighScoreTable("Default", rows, 1));
    }
}

// Quick Start opens ticked by default, so one click unticks it, and after OK the next start goes
// to INTRO.
TEST_F(AdvancedOptionsWindowTest, QuickStartUntickedStartsAtTheIntroNextTime) {
    MakeApp();
    {
        kvtest::DialogScript script({On(IDC_QUICK_START), On(IDOK)});
        app->OnAdvanced();
    }
    StartApp();
    EXPECT_EQ(app->CurrentState(), INTRO);
}

TEST_F(AdvancedOptionsWindowTest, AKeyChangedInTheKeyboardSettingsIsUsedAtTheNextStart) {
    using quarry::IDC_KEY_FIRST;
    using quarry::IDD_KEYBOARD_OPTIONS;
    StartApp();
    {
        // The first key slot, Thrust Left, is set to 'a'. Setting slot +6 to Space is refused
        // because Landing Gear already uses it. OK on Keyboard Settings writes keyboard.ini even
        // though the outer dialog is then cancelled.
        kvtest::DialogScript script(
            {On(IDC_KEYBOARD_SETTINGS), kvtest::ClickOn(IDD_KEYBOARD_OPTIONS, IDC_KEY_FIRST),
             kvtest::KeyPress('a'),
             // Accept onto Landing Gear's Space is refused; Accept stays Enter.
             kvtest::ClickOn(IDD_KEYBOARD_OPTIONS, IDC_KEY_FIRST + 6), kvtest::KeyPress(' '),
             kvtest::ClickOn(IDD_KEYBOARD_OPTIONS, IDOK), On(IDCANCEL)});
        app->OnAdvanced();
        EXPECT_EQ(script.StepsLeft(), 0u);
        EXPECT_EQ(script.Opened(), (std::vector<std::string>{"Advanced Options", "Keyboard Settings"}));
    }
    EXPECT_NE(KeyFile().find("[KeyDefs]\nThrust Left='a'\n"), std::string::npos) << KeyFile();
    EXPECT_NE(KeyFile().find("Accept=Enter\n"), std::string::npos) << KeyFile();
    // A new program reads the key file afresh.
    keyThrustLeft.key = 0x250000;
    Restart(-1);
    EXPECT_EQ(keyThrustLeft.key, unsigned('a'));
    EXPECT_EQ(keyAccept.key, 0x0Du);
}

// The dialog is set up with fixed box states and drawn, and the result is compared with the stored
// advanced_options golden picture under tests/game/screens.
TEST_F(AdvancedOptionsWindowTest, GoldenPicture) {
    CAdvancedOptionsDlg dialog(nullptr);
    dialog.m_quickStart = TRUE;
    dialog.m_enableJoystick = TRUE;
    dialog.m_showArrowsAndCallouts = FALSE;
    dialog.m_useStereoEffects = TRUE;
    dialog.OnInitDialog();
    kvtest::ExpectDialogGolden(dialog, std::string(HOVERFARE_SOURCE_DIR) + "/tests/game/screens",
                               "advanced_options");
}

} // namespace
} // namespace screenstest
