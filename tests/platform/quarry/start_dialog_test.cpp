// The start window: Play by itself after a moment, Advanced Options and back, Quit, the setting
// and the flags that keep it away, and its picture.

#include "quarry/start_dialog.h"

#include "quarry/kv_game_app.h"
#include "testing/dialog_script.h"
#include "user_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarrytest {
namespace {

using kvtest::ClickOn;
using kvtest::DialogScript;
using kvtest::DialogStep;
using kvtest::KeyPress;
using quarry::IDD_START;

// Counts OnAdvanced calls so each case can tell whether the Advanced Options path was taken.
class Game : public KvGameApp {
public:
    Game() : KvGameApp("Hoverfare II") {}
    void OnAdvanced() override { ++advanced; }
    int advanced = 0;
};

// A default that is neither 0 nor 1, so reading the setting tells an absent value from a written
// one.
constexpr DWORD kAbsent = 77;

class StartDialogTest : public ::testing::Test {
protected:
    void TearDown() override { mfc::SetArgs(0, nullptr); }
    UserFolder user;
    Game game;
};

TEST_F(StartDialogTest, PlayerChoices) {
    struct Case {
        const char* name;
        std::vector<DialogStep> steps;
        // answer is what DisplayStartDialog returns, 1 to play and 2 to quit; windows counts
        // dialog openings; setting is ShowStartWindow afterwards.
        int answer;
        int advanced;
        int windows;
        DWORD setting;
    };
    // Idle time alone answers Play; Advanced Options calls OnAdvanced and opens the window a
    // second time, where OK plays; clicking IDC_START_SHOW writes 0.
    const std::vector<Case> cases = {
        {"nothing done: play after a moment", {kvtest::IdleTime()}, 1, 0, 1, 1},
        {"Play", {ClickOn(IDD_START, IDOK)}, 1, 0, 1, 1},
        {"Enter plays", {KeyPress(0x0D)}, 1, 0, 1, 1},
        {"Quit", {ClickOn(IDD_START, quarry::IDC_START_QUIT)}, 2, 0, 1, 1},
        {"Esc quits", {KeyPress(0x1B)}, 2, 0, 1, 1},
        {"closing the window quits", {kvtest::CloseWindow()}, 2, 0, 1, 1},
        {"Advanced Options, then the window again, which now waits for the player",
         {ClickOn(IDD_START, quarry::IDC_START_ADVANCED), ClickOn(IDD_START, IDOK)},
         1,
         1,
         2,
         1},
        {"not at later starts", {ClickOn(IDD_START, quarry::IDC_START_SHOW), KeyPress(0x0D)}, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.advanced = 0;
        // Each case starts from 1 so that an earlier case which wrote 0 cannot hide the window.
        game.PutDword("ShowStartWindow", 1);
        DialogScript script(c.steps);
        EXPECT_EQ(game.DisplayStartDialog(), c.answer);
        EXPECT_EQ(game.advanced, c.advanced);
        EXPECT_EQ(static_cast<int>(script.Opened().size()), c.windows);
        // The window's title is the name passed to the KvGameApp constructor.
        EXPECT_EQ(script.Opened()[0], "Hoverfare II");
        EXPECT_EQ(game.GetDword("ShowStartWindow", kAbsent), c.setting);
    }
}

TEST_F(StartDialogTest, SkippedBySettingFlagsOrWithoutADisplay) {
    char program[] = "hoverfare";
    char noWindow[] = "--no-start-window";
    char advanced[] = "--advanced-options";
    struct Case {
        const char* name;
        char* flag;
        DWORD setting;
        int advanced;
    };
    const Case cases[] = {
        {"the setting", nullptr, 0, 0},
        {"--no-start-window", noWindow, 1, 0},
        {"--advanced-options goes straight there", advanced, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.advanced = 0;
        game.PutDword("ShowStartWindow", c.setting);
        char* argv[] = {program, c.flag, nullptr};
        // argc counts the program and the flag if there is one, never the null.
        mfc::SetArgs(c.flag ? 2 : 1, argv);
        // The script would click Quit if a window opened, so an answer of 1 together with no
        // opened window shows the window was skipped.
        DialogScript script({ClickOn(IDD_START, quarry::IDC_START_QUIT)});
        EXPECT_EQ(game.DisplayStartDialog(), 1);
        EXPECT_EQ(game.advanced, c.advanced);
        EXPECT_TRUE(script.Opened().empty());
        EXPECT_EQ(game.GetDword("ShowStartWindow", kAbsent), c.setting);
    }
    // No window can open (the tests' dummy display): the game starts as before, nothing written.
    mfc::SetArgs(0, nullptr);
    // GetDword still answers kAbsent for this text, so the check below proves no number replaced
    // it.
    game.Put("ShowStartWindow", "reset");
    EXPECT_EQ(game.DisplayStartDialog(), 1);
    EXPECT_EQ(game.GetDword("ShowStartWindow", kAbsent), kAbsent);
}

TEST_F(StartDialogTest, GoldenPicture) {
    quarry::StartDialog dialog("Hoverfare II", 2000);
    // OnInitDialog lays out the controls before the picture is compared with the stored
    // start_window image in the test source folder.
    dialog.OnInitDialog();
    kvtest::ExpectDialogGolden(dialog, std::string(HOVERFARE_SOURCE_DIR) + "/tests/platform/quarry",
                               "start_window");
}

} // namespace
} // namespace quarrytest
