// The late screens in the running game, by the keys: the last life lost leads through the game
// over to a name typed into the high scores, stored for good; a finished planet leads through
// the mission screen to the next one; the intro's HIGHSCORES shows the table. And the high-score
// screen's picture against its golden one.
#include "late_screens_fixture.h"

#include "screens/state_end_level.h"
#include "screens/state_highscores.h"
#include "screens/state_intro.h"
#include "screens/state_next_mission.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace screenstest {
namespace {

class LateScenario : public LateScreensTest {
protected:
    void Tap(const char* key, int frames = 4) {
        harness->TapKey(key);
        Step(frames);
    }
    // From the intro to play on planet 1, by the keys.
    void PlayFirstLevel() {
        ASSERT_TRUE(RunUntil(ModeMenuReady));
        Tap("Space"); // "HOVERFARE 2"
        ASSERT_TRUE(RunUntil(PlanetMenuReady));
        Tap("Space"); // "Vuzeverivu"
        ASSERT_EQ(app->CurrentState(), INTERMISSION);
        Run(500);
        Tap("A");
        ASSERT_EQ(app->CurrentState(), START_LEVEL);
        Tap("Space");
        ASSERT_TRUE(RunUntil([this] { return app->CurrentState() == PLAYING; }, 3000));
    }
};

TEST_F(LateScenario, LastLifeLostLeadsThroughGameOverToANameStoredInTheTable) {
    StartAtIntro();
    PlayFirstLevel();
    app->AddScore(4321, false);
    app->m_lives = 0;
    // The cab is lost: two seconds of wreck, then play finds no life left.
    app->ChangeState(CRASHED);
    ASSERT_TRUE(RunUntil([this] { return app->CurrentState() == GAME_OVER; }, 4000));
    ASSERT_TRUE(RunUntil([this] { return app->CurrentState() == HIGHSCORES; }, 5000));
    ASSERT_EQ(highscores::editedRow, 1) << "$43.21 comes after $50.00";
    for (const char* key : {"Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "R",
                            "O", "Y", "Return"})
        Tap(key, 2);
    EXPECT_EQ(highscores::editedRow, -1);
    EXPECT_EQ(StoredTable()[1], (Row{"ROY", 4321}));
    EXPECT_NE(ReadFile(TableFile()).find("ROY"), std::string::npos);
    // "PLAY AGAIN", where the cursor waits, with the keys: a new game on the same planet.
    Run(600);
    Tap("Space");
    EXPECT_EQ(app->CurrentState(), INTERMISSION);
    EXPECT_EQ(app->m_planet, 1);
    EXPECT_EQ(app->m_score, 0);
}

TEST_F(LateScenario, AFinishedPlanetLeadsThroughTheMissionScreenToTheNext) {
    StartAtIntro();
    app->m_planet = 1;
    app->SetCurrLevel(LEVEL(1, 4));
    app->m_levelFares = 0;
    app->m_levelTips = 0;
    app->m_levelSeconds = 0;
    app->m_taxi.SetFuel(0);
    app->ChangeState(END_LEVEL);
    ASSERT_TRUE(RunUntil([] { return end_level::phase == end_level::PHASE_DONE; }, 1000));
    const int score = app->m_score;
    Tap("Space"); // "Ok": no level 5 on this planet
    ASSERT_EQ(app->CurrentState(), NEXT_MISSION);
    EXPECT_GE(app->CompletedPlanet(), 1u);
    Run(1000);
    EXPECT_LT(next_mission::textBox.ScreenY(), 600);
    Tap("Space");  // "SKIP"
    Tap("Return"); // "NEXT", Accept as Landing Gear
    ASSERT_EQ(app->CurrentState(), INTERMISSION);
    EXPECT_EQ(app->m_planet, 2);
    EXPECT_EQ(app->m_level, 1);
    EXPECT_EQ(app->m_score, score + 10000);
    EXPECT_EQ(app->CurrentLevel().skill, 2u);
}

TEST_F(LateScenario, TheIntrosHighscoresButtonShowsTheTable) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    const KvButton& button = intro::modeButtons[5].button; // "HIGHSCORES"
    harness->Click(button.ScreenXCenter(), button.ScreenYCenter());
    Step(2);
    ASSERT_EQ(app->CurrentState(), HIGHSCORES);
    EXPECT_EQ(highscores::editedRow, -1);
    Run(700);
    Tap("Escape");
    EXPECT_EQ(app->CurrentState(), INTRO);
}

TEST_F(LateScenario, HighscoreScreenPicture) {
    StartAtIntro();
    StoreTable({{"ANN", 123456}, {"BO", 9999}, {"CY", 5}, {"", 0}, {"", 0}});
    app->ChangeState(HIGHSCORES);
    Run(1000);
    ASSERT_TRUE(harness->HasFrame());

    const std::string differs = harness->CompareWithGolden(std::string(HOVERFARE_SOURCE_DIR) +
                                                               "/tests/game/screens/golden/highscores.png",
                                                           "highscores.actual.png");
    EXPECT_TRUE(differs.empty()) << differs;
}

} // namespace
} // namespace screenstest
