// A new game, the reward of an extra life, and the progress kept in the settings.
#include "spine_fixture.h"

#include "passengers/man.h"
#include "hud/status_panel.h"
#include "lumen/kernel.h"
#include "null/null_audio_device.h"

#include <string>

namespace spinetest {
namespace {

// Both modes start from a dirtied state, so each field checked below must have been reset by
// ResetGame. Mode 0 gives 4 lives and a life per 10000 points; mode 1 gives 3 lives and 20000.
TEST_F(SpineTest, ResetGameStartsAGameOfTheChosenMode) {
    struct Case {
        int mode;
        int lives;
        int pointsPerLife;
    };
    for (const Case& c : {Case{0, 4, 10000}, Case{1, 3, 20000}}) {
        SCOPED_TRACE(c.mode);
        RecordingApp& a = MakeApp();
        a.m_gameMode = c.mode;
        a.m_score = 12345;
        a.m_fare = 99;
        a.m_lastLifeStep = 7;
        a.m_customers.AddTail(MANDEF());
        a.m_customers.AddTail(MANDEF());
        a.m_destinationPadNumber = 3;
        // The flag is cleared first, so the first TakeChanged proves ResetGame set it and the
        // second proves that taking it clears it.
        a.m_changed = false;
        a.ResetGame();
        EXPECT_EQ(a.m_lives, c.lives);
        EXPECT_EQ(a.m_pointsPerLife, c.pointsPerLife);
        EXPECT_EQ(a.m_score, 0);
        EXPECT_EQ(a.m_fare, 0);
        EXPECT_EQ(a.m_lastLifeStep, 0);
        EXPECT_TRUE(a.m_resetTaxiPending);
        EXPECT_TRUE(a.m_customers.IsEmpty());
        EXPECT_EQ(a.m_passenger, nullptr);
        EXPECT_EQ(a.m_destinationPad, nullptr);
        EXPECT_EQ(a.m_destinationPadNumber, -1);
        EXPECT_TRUE(a.TakeChanged());
        EXPECT_FALSE(a.TakeChanged());
        EXPECT_FALSE(a.IsGameOver());
    }
}

// Making a MAN raises the kernel's registered count. ResetGame must delete the carried passenger,
// so the count falls back to its starting value.
TEST_F(SpineTest, ResetGameDeletesAPassengerCarriedOffTheLastLevel) {
    RecordingApp& a = MakeApp();
    const int registered = lumen::Kernel::Get().RegisteredCount();
    a.m_passenger = new MAN(MANDEF());
    EXPECT_GT(lumen::Kernel::Get().RegisteredCount(), registered);
    a.ResetGame();
    EXPECT_EQ(a.m_passenger, nullptr);
    EXPECT_EQ(lumen::Kernel::Get().RegisteredCount(), registered);
}

// Starting at 4 lives with a life per 10000 points, each AddScore of 10000 earns one life. The
// panel is redrawn twice for the first, the second brings lives to 6, and each plays the "Bonus
// Taxi" sound.
TEST_F(SpineTest, ExtraLifeRedrawsThePanelAndPlaysItsSound) {
    RecordingApp& a = MakeApp();
    ASSERT_NE(harness->Audio(), nullptr);
    ASSERT_TRUE(a.InitSound());
    statusPanel.m_redraw = 0;
    a.Reset(4, 10000);
    a.AddScore(10000, true);
    EXPECT_EQ(statusPanel.m_redraw, 2);
    a.AddScore(10000, true);
    EXPECT_EQ(a.m_lives, 6);
    int plays = 0;
    for (const auto& p : harness->Audio()->Plays())
        if (p.sound.find("Bonus Taxi") != std::string::npos) ++plays;
    EXPECT_EQ(plays, 2);
    a.UninitSound();
}

// Settings never written read as planet 0 and not finished. Once written they read back, and
// writing false clears the finish again.
TEST_F(SpineTest, ProgressReadsAbsentValuesAsNothingDone) {
    RecordingApp& a = MakeApp();
    EXPECT_EQ(a.CompletedPlanet(), 0u);
    EXPECT_FALSE(a.HasFinishedGame());
    a.PutDword("CompletedPlanet", 2);
    a.Put("HasFinishedGame", true);
    EXPECT_EQ(a.CompletedPlanet(), 2u);
    EXPECT_TRUE(a.HasFinishedGame());
    a.Put("HasFinishedGame", false);
    EXPECT_FALSE(a.HasFinishedGame());
}

} // namespace
} // namespace spinetest
