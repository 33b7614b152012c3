// The game-over screen: the halves slide together, the sound marks their meeting once, and the
// high scores follow after more than four seconds or on the Landing Gear key (exactly that key).
#include "late_screens_fixture.h"

#include "app/key_definitions.h"
#include "lumen/lumen.h"
#include "screens/state_game_over.h"

namespace screenstest {
namespace {

using namespace game_over;

// High scores are set to only record, so leaving the screen can be checked through CurrentState.
class GameOverTest : public LateScreensTest {
protected:
    void SetUp() override {
        LateScreensTest::SetUp();
        StartWithRecorded({HIGHSCORES});
        app->ChangeState(GAME_OVER);
        ASSERT_EQ(app->CurrentState(), GAME_OVER);
    }
};

TEST_F(GameOverTest, HalvesSlideInFromBothSidesOverTheTitleBackdrop) {
    // The halves start just off either side of the screen.
    EXPECT_EQ(leftHalf.ScreenX(), -leftHalf.Width());
    EXPECT_EQ(rightHalf.ScreenX(), LUMEN::ScrXRes());
    EXPECT_EQ(leftHalf.ScreenY(), TextY);
    EXPECT_EQ(rightHalf.ScreenY(), TextY);
    for (const KvOverlay* o :
         {static_cast<const KvOverlay*>(&app->m_starsBackdrop), static_cast<const KvOverlay*>(&app->m_title),
          static_cast<const KvOverlay*>(&app->m_titleGlass), static_cast<const KvOverlay*>(&leftHalf),
          static_cast<const KvOverlay*>(&rightHalf)})
        EXPECT_TRUE(o->IsRegistered() && o->IsVisible());
    Run(600);
    EXPECT_EQ(leftHalf.ScreenX(), LeftX);
    // After 600 ms both halves have stopped, with the right one overlapping half the left one's
    // width.
    EXPECT_EQ(rightHalf.ScreenX(), LeftX + leftHalf.Width() / 2);
    EXPECT_EQ(app->CurrentState(), GAME_OVER);
}

TEST_F(GameOverTest, SoundPlaysOnceWhenTheLeftHalfHasArrived) {
    int playsWhileSliding = 0;
    // Plays are counted only on frames where the left half is still moving.
    while (leftHalf.GetTrajectory()) {
        Step();
        if (leftHalf.GetTrajectory()) playsWhileSliding += Plays("Game Over");
    }
    EXPECT_EQ(playsWhileSliding, 0);
    // Two more frames let the sound start after the arrival.
    Step(2);
    EXPECT_TRUE(soundPlayed);
    EXPECT_EQ(Plays("Game Over"), 1);
    Run(1000);
    EXPECT_EQ(Plays("Game Over"), 1);
}

TEST_F(GameOverTest, HighScoresFollowOnlyAfterMoreThanFourSeconds) {
    while (app->CurrentState() == GAME_OVER && app->TimeInState() < ShowMs) Step();
    // At exactly ShowMs the screen stays, and one more frame moves on to the high scores.
    ASSERT_EQ(app->TimeInState(), ShowMs);
    EXPECT_EQ(app->CurrentState(), GAME_OVER);
    Step();
    EXPECT_EQ(app->CurrentState(), HIGHSCORES);
    // Everything of the screen went with it.
    EXPECT_FALSE(leftHalf.IsRegistered() || rightHalf.IsRegistered() || app->m_starsBackdrop.IsRegistered());
}

TEST_F(GameOverTest, OnlyTheLandingGearKeyItselfLeavesAtOnce) {
    keyLandingGear.key = 'q';
    struct Case {
        unsigned key;
        bool leaves;
    };
    // Only the bound key leaves. Its upper case, space, escape and carriage return codes all keep
    // the screen.
    const Case cases[] = {{'Q', false}, {0x20, false}, {27, false}, {0x0d, false}, {'q', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(app->GameOverOnKey(c.key), c.leaves);
        EXPECT_EQ(app->CurrentState(), c.leaves ? HIGHSCORES : GAME_OVER);
    }
}

TEST_F(GameOverTest, LandingGearDuringTheSlideLeavesBeforeTheSound) {
    Step(3);
    // Space presses Landing Gear, three frames into the slide, well before the halves meet.
    harness->TapKey("Space");
    Step(2);
    EXPECT_EQ(app->CurrentState(), HIGHSCORES);
    EXPECT_EQ(Plays("Game Over"), 0);
    // Nothing of the screen arrives or sounds later.
    Run(1000);
    EXPECT_EQ(Plays("Game Over"), 0);
    EXPECT_FALSE(leftHalf.IsRegistered());
}

TEST_F(GameOverTest, AcceptWorksAsLandingGear) {
    harness->TapKey("Return");
    Step(3);
    EXPECT_EQ(app->CurrentState(), HIGHSCORES);
}

TEST_F(GameOverTest, EveryVisitSlidesAndSoundsAgain) {
    Run(1000);
    ASSERT_EQ(Plays("Game Over"), 1);
    app->ChangeState(GAME_OVER);
    // Entering again clears soundPlayed and puts the left half back off screen.
    EXPECT_FALSE(soundPlayed);
    EXPECT_EQ(leftHalf.ScreenX(), -leftHalf.Width());
    Run(1000);
    EXPECT_EQ(Plays("Game Over"), 2);
}

} // namespace
} // namespace screenstest
