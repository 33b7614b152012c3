// What the player sees on the screens around play, on the bundled art: the tally at its smallest
// and largest values, the intro's menus as they open (the default button marked, the locked
// choices veiled) against golden pictures, and the answer "WEB" gives on the high scores.
// HOVERFARE_UPDATE_GOLDEN=1 writes the pictures anew (look at every one before committing).
#include "late_screens_fixture.h"

#include "common/game_rules.h"
#include "lumen/input.h"
#include "screens/state_end_level.h"
#include "screens/state_highscores.h"
#include "screens/state_intro.h"

#include <cstdint>
#include <string>

namespace screenstest {
namespace {

std::string Golden(const std::string& name) {
    return std::string(HOVERFARE_SOURCE_DIR) + "/tests/game/screens/golden/" + name + ".png";
}

class ScreenPictures : public LateScreensTest {
protected:
    void ExpectGolden(const std::string& name) {
        ASSERT_TRUE(harness->HasFrame());
        const std::string differs = harness->CompareWithGolden(Golden(name), name + ".actual.png");
        EXPECT_TRUE(differs.empty()) << differs;
    }
    // The tally of a level, completed at once by a press.
    void Tally(int fares, int tips, int seconds, int fuel) {
        app->ChangeState(HIGHSCORES); // off the intro, with a fresh score record
        app->m_levelFares = fares;
        app->m_levelTips = tips;
        app->m_levelSeconds = seconds;
        app->m_taxi.SetFuel(fuel);
        app->ChangeState(END_LEVEL);
        ASSERT_EQ(app->CurrentState(), END_LEVEL);
        Step(2);
        // A press completes a count still running; once done it would leave the screen.
        if (end_level::phase != end_level::PHASE_DONE) Press(end_level::okButton);
        ASSERT_TRUE(RunUntil([] { return end_level::phase == end_level::PHASE_DONE; }, 500));
        Run(100);
    }
    const KvButton* Hovered() const { return lumen::Input::Get().Hovered(); }
};

TEST_F(ScreenPictures, TallyAtZero) {
    StartAtIntro();
    Tally(0, 0, 0, 0);
    ExpectGolden("end_level_zero");
}

// The largest amounts the rows show: $999.99 of fares and tips, 99:59 of flight, a full tank.
TEST_F(ScreenPictures, TallyAtItsLargest) {
    StartAtIntro();
    Tally(99999, 99999, 99 * 60 + 59, game_rules::kFullTank);
    EXPECT_EQ(end_level::faresDollars.m_value, 999u);
    EXPECT_EQ(end_level::seconds.m_value, 59u);
    EXPECT_EQ(end_level::fuelDollars.m_value, unsigned(game_rules::kFullTank / end_level::FuelPerCent / 100));
    ExpectGolden("end_level_largest");
}

// The cursor waits on "HOVERFARE 2" while it flies in; it shows hovered the moment it arrives,
// before any key or mouse move.
TEST_F(ScreenPictures, ModeMenuOpensWithItsDefaultButtonMarked) {
    StartAtIntro();
    const KvButton& first = intro::modeButtons[0].button;
    ASSERT_TRUE(RunUntil([&] { return first.IsButtonRegistered(); }, 2000));
    EXPECT_EQ(Hovered(), &first);
    Step();
    EXPECT_EQ(first.GetCurrentImage(), 1);
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Run(1500); // the title has come to rest
    EXPECT_EQ(Hovered(), &first);
    ExpectGolden("intro_mode_menu");
}

// A fresh player: "EXPERT", "Zizaz7" and "DAZERIRED" are veiled, and still lead to the notice.
TEST_F(ScreenPictures, LockedChoicesAreVeiled) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    EXPECT_EQ(intro::locks[0].Covered(), &intro::modeButtons[1]); // "EXPERT"
    EXPECT_EQ(intro::locks[1].Covered(), nullptr);
    OpenPlanetMenu();
    Run(1000);
    EXPECT_EQ(intro::locks[0].Covered(), &intro::planetButtons[1]); // "Zizaz7"
    EXPECT_EQ(intro::locks[1].Covered(), &intro::planetButtons[2]); // "DAZERIRED"
    EXPECT_EQ(Hovered(), &intro::planetButtons[0].button);
    ExpectGolden("intro_planet_menu_locked");
    Press(intro::planetButtons[2].button);
    Step(2);
    EXPECT_EQ(app->CurrentState(), NOT_AVAILABLE);
}

TEST_F(ScreenPictures, OpenedChoicesAreNotVeiled) {
    spinetest::RecordingApp& a = MakeApp();
    a.PutDword("CompletedPlanet", 2);
    a.Put("HasFinishedGame", true);
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    OpenPlanetMenu();
    for (const LockedCover& lock : intro::locks) EXPECT_EQ(lock.Covered(), nullptr);
}

// "WEB" pressed by the keys: the answer shows in gold under the rows, the screen goes on.
TEST_F(ScreenPictures, WebAnswersOnTheScreen) {
    StartAtIntro();
    app->ChangeState(HIGHSCORES);
    Run(800);
    EXPECT_EQ(highscores::webAnswer, nullptr);
    const auto goldPixels = [this] {
        int n = 0;
        for (int y = highscores::WebAnswerY; y < highscores::WebAnswerY + 24; ++y)
            for (int x = 100; x < 700; ++x) {
                const uint32_t p = harness->Pixel(x, y);
                if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) < 120) ++n;
            }
        return n;
    };
    EXPECT_EQ(goldPixels(), 0);
    harness->TapKey("Right"); // from "OK" to "WEB"
    Step(2);
    ASSERT_EQ(Hovered(), &highscores::webButton.button);
    harness->TapKey("Space");
    Step(3);
    EXPECT_EQ(app->CurrentState(), HIGHSCORES);
    EXPECT_STREQ(highscores::webAnswer, highscores::WebNotSentText);
    EXPECT_GT(goldPixels(), 100);
    harness->TapKey("Escape");
    Step(2);
    EXPECT_EQ(app->CurrentState(), INTRO);
    app->ChangeState(HIGHSCORES);
    EXPECT_EQ(highscores::webAnswer, nullptr) << "a new visit starts without an answer";
}

} // namespace
} // namespace screenstest
