// KvGameApp as the game sees it: state notifications, dialogs, tables by name, sound options.

#include "quarry/kv_game_app.h"

#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "user_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarrytest {
namespace {

// Logs each state hook with the states passed in and CurrentState() at call time, so tests see
// both the order of hooks and when the current state moves.
class Game : public KvGameApp {
public:
    Game() : KvGameApp("Hoverfare II") {}

    std::vector<std::string> calls;
    int advanced = 0;

    void OnLeaveState(unsigned current, unsigned next) override {
        // As the expectations below show, CurrentState() still holds the old state here and also
        // in OnEnterState ("Enter 14 at 0").
        calls.push_back("Leave " + Name(current) + " " + Name(next) + " at " + Name(CurrentState()));
        // In the expected calls, the change from 2 to 3 completes first, then "Leave 3 5" and
        // "Enter 5" follow, with one warning logged.
        if (current == 2 && next == 3) ChangeState(5); // from a handler: waits its turn
    }
    void OnEnterState(unsigned next) override {
        calls.push_back("Enter " + Name(next) + " at " + Name(CurrentState()));
        // CurrentState() is still the state being left, so entering 14 from 0 records 0, and
        // StateReturn() later goes back to 0.
        if (next == 14) SetReturnState(CurrentState());
    }
    void OnAdvanced() override { ++advanced; }

    static std::string Name(unsigned state) { return state == KV_NO_STATE ? "none" : std::to_string(state); }
};

using Calls = std::vector<std::string>;

class GameAppTest : public ::testing::Test {
protected:
    void TearDown() override { mfc::SetArgs(0, nullptr); }
    // Declared before game, so the private folder outlives it and the game's settings and
    // highscores.ini land there.
    UserFolder user;
    Game game;
};

TEST_F(GameAppTest, StateChangesReachTheApplicationInOrder) {
    EXPECT_EQ(KV_NO_STATE, game.CurrentState());
    game.StateReturn(); // nothing recorded yet
    game.ChangeState(0);
    game.ChangeState(14);
    game.StateReturn();
    EXPECT_EQ((Calls{"Leave none 0 at none", "Enter 0 at none", "Leave 0 14 at 0", "Enter 14 at 0",
                     "Leave 14 0 at 14", "Enter 0 at 14"}),
              game.calls);

    game.calls.clear();
    game.ChangeState(2);
    // The capture starts after ChangeState(2), so the one expected warning comes from
    // ChangeState(3), whose leave handler asks for state 5.
    KvLogCapture log;
    game.ChangeState(3);
    EXPECT_EQ((Calls{"Leave 0 2 at 0", "Enter 2 at 0", "Leave 2 3 at 2", "Enter 3 at 2", "Leave 3 5 at 3",
                     "Enter 5 at 3"}),
              game.calls);
    EXPECT_EQ(5u, game.CurrentState());
    EXPECT_EQ(1, log.Warnings());

    game.calls.clear();
    // Debug builds must die with a message containing "state"; in other builds the call runs, and
    // it must call no hook and keep state 5.
    EXPECT_DEBUG_DEATH(game.ChangeState(16), "state");
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(5u, game.CurrentState());
}

TEST_F(GameAppTest, StartDialogAnswersPlay) {
    EXPECT_EQ(1, game.DisplayStartDialog());
    EXPECT_EQ(0, game.advanced);
    char program[] = "hoverfare";
    char option[] = "--advanced-options";
    char* argv[] = {program, option, nullptr};
    // argc leaves out the trailing null; the flag makes the dialog call OnAdvanced once and still
    // answer 1.
    mfc::SetArgs(2, argv);
    EXPECT_EQ(1, game.DisplayStartDialog());
    EXPECT_EQ(1, game.advanced);
}

TEST_F(GameAppTest, KeyboardDialogWithoutKeyDefinitionsPointsToTheKeyFile) {
    KvLogCapture log;
    EXPECT_FALSE(game.DisplayKeyboardOptionsDialog());
    EXPECT_TRUE(log.Contains("keyboard.ini"));
}

TEST_F(GameAppTest, KeyLayoutThroughTheApplication) {
    KEYDEF accept{"Accept", 0x0D};
    LIST<KEYDEF*> defs;
    defs.AddTail(&accept);
    // sizeof text - 1 drops the NUL; the Accept entry in section KeyDefs replaces the default 0x0D
    // with 'q'.
    const char text[] = "[KeyDefs]\nAccept='q'\n";
    KvInifile ini = KvInifile::FromText(text, sizeof text - 1, "keyboard.ini");
    game.InitializeKeyboardLayout(defs, ini, "KeyDefs");
    EXPECT_EQ(unsigned('q'), accept.key);
}

TEST_F(GameAppTest, GraphicsFilenames) {
    const std::string root = KvWinApp::RootDir().str();
    // A relative name, backslashes kept, goes under the root; a name already there is not prefixed
    // twice, and an absolute path elsewhere is left as it is.
    EXPECT_EQ(root + "stars.jpg", game.GraphicsFilename("stars.jpg").str());
    EXPECT_EQ(root + "States\\INTRO\\x.png", game.GraphicsFilename("States\\INTRO\\x.png").str());
    EXPECT_EQ(root + "shot.png", game.GraphicsFilename((root + "shot.png").c_str()).str());
    EXPECT_EQ("/elsewhere/a.png", game.GraphicsFilename("/elsewhere/a.png").str());
}

TEST_F(GameAppTest, HighScoreTablesByName) {
    KvGameApp::HIGHSCORE rows[5] = {
        {"ACE", 5000}, {"ZOOM", 4000}, {"VEGA", 3000}, {"NOVA", 2000}, {"RIVET", 1000}};
    ASSERT_TRUE(game.SaveHighScoreTable("Default", rows, 5));
    EXPECT_TRUE(user.Exists("highscores.ini"));
    // With 5 rows, the lowest score, 1000, must be beaten strictly and 0 never qualifies, while a
    // table never saved takes 1.
    EXPECT_FALSE(game.GotHighscore("Default", 1000, 5));
    EXPECT_TRUE(game.GotHighscore("Default", 1001, 5));
    EXPECT_FALSE(game.GotHighscore("Default", 0, 5));
    EXPECT_TRUE(game.GotHighscore("Never Saved", 1, 5));

    KvGameApp::HIGHSCORE loaded[5];
    ASSERT_TRUE(game.LoadHighScoreTable("Default", loaded, 5));
    // 3000 ties VEGA and goes below it at index 3, pushing RIVET off so loaded[4] becomes NOVA's
    // 2000; false saves nothing.
    EXPECT_EQ(3, game.AddHighscore("Default", {"", 3000}, loaded, 5, false));
    // 999 is below the lowest remaining row, 2000, so it gets -1, and the reload shows nothing was
    // saved despite true.
    EXPECT_EQ(-1, game.AddHighscore("Default", {"", 999}, loaded, 5, true));
    EXPECT_STREQ("VEGA", loaded[2].name);
    EXPECT_EQ(2000, loaded[4].score);
    // Not saved yet: the stored table is as it was.
    KvGameApp::HIGHSCORE stored[5];
    ASSERT_TRUE(game.LoadHighScoreTable("Default", stored, 5));
    EXPECT_EQ(1000, stored[4].score);
    // 9000 lands at index 0 and true saves the whole table; the name is stored without its control
    // byte.
    EXPECT_EQ(0, game.AddHighscore("Default", {"TOP\x01", 9000}, loaded, 5, true));
    ASSERT_TRUE(game.LoadHighScoreTable("Default", stored, 5));
    EXPECT_STREQ("TOP", stored[0].name);

    ASSERT_TRUE(game.ClearHighscoreTable("Default"));
    EXPECT_FALSE(game.LoadHighScoreTable("Default", stored, 5));
}

TEST_F(GameAppTest, WebSubmissionNeverPretendsSuccess) {
    KvGameApp::HIGHSCORE rows[1] = {{"ACE", 5000}};
    ASSERT_TRUE(game.SaveHighScoreTable("Default", rows, 1));
    const std::string before = user.Read("highscores.ini");
    KvLogCapture log;
    EXPECT_FALSE(game.WWW_SendHighScoreTable("Default"));
    EXPECT_EQ(1, log.WarningsContaining("web submission not available"));
    EXPECT_EQ(before, user.Read("highscores.ini"));
}

TEST_F(GameAppTest, SoundOptionsGoToTheSettings) {
    KvMidi::SetDefaultVolume(150);
    KvWave::Enable(false);
    ASSERT_TRUE(game.SaveCurrSoundOptions());
    // The defaults 0 and 7 differ from the expected values, so each check proves a write; volume
    // 150 was stored as 100.
    EXPECT_EQ(100u, game.GetDword("MusicVolume", 0));
    EXPECT_EQ(0u, game.GetDword("SoundEnabled", 7));
    EXPECT_EQ(1u, game.GetDword("MusicEnabled", 7));
    KvWave::Enable(true);
    KvMidi::SetDefaultVolume(80);
}

TEST_F(GameAppTest, UninitWithoutInitAndTwiceIsHarmless) {
    game.Uninit();
    game.Uninit();
    EXPECT_EQ(KV_NO_STATE, game.CurrentState());
}

} // namespace
} // namespace quarrytest
