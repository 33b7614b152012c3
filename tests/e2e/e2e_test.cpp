// The game played end to end, headless, on the bundled data and with the keys alone: the intro's
// standard mode and "Vuzeverivu", the intermission, the level start, level 1 flown by a scripted
// pilot (every passenger picked up and delivered, the last one out through the door), the tally
// with the level's fares, and level 2 starting.
#include "passengers/man.h"
#include "level_objects/mandef.h"
#include "level_objects/pad.h"
#include "cab/taxi.h"
#include "pilot.h"
#include "play_fixture.h"
#include "screens/state_end_level.h"
#include "screens/state_intro.h"

#include <string>

namespace playtest {
namespace {

class EndToEnd : public PlayTest {
protected:
    void SetUp() override {
        bundledLevels = true;
        PlayTest::SetUp();
    }

    // Taps a key and runs a few frames (a posted key takes a frame more than a real one).
    void Tap(const char* key) {
        harness->TapKey(key);
        Frame(4);
    }

    // Sets the cab down on the end of the pad away from where its customer stands, so the cab
    // never comes down on him.
    bool LandOn(Pilot& pilot, int padNumber) {
        const PAD* pad = app->FindPad(padNumber);
        if (!pad) return false;
        const MANDEF* customer = app->FindManDef(padNumber);
        const int cabWidth = app->m_taxi.Width();
        const bool customerRight = customer && customer->GetHookWorldPos().x > pad->WorldXCenter();
        const int x = customerRight ? pad->WorldX() + 16 : pad->WorldX() + pad->Width() - cabWidth - 16;
        return pilot.LandOn(pad, x);
    }

    // Waits for a passenger, lands on his pad and waits until he has boarded.
    bool PickUp(Pilot& pilot) {
        if (!FrameUntil([&] { return app->m_passenger && app->m_passenger->waiting; }, 1500)) return false;
        MAN* man = app->m_passenger;
        if (!LandOn(pilot, man->def.pad)) return false;
        return FrameUntil([&] { return man->aboard || app->CurrentState() != PLAYING; }, 1500) && man->aboard;
    }

    // Out of the level through the open door in the roof.
    bool LeaveLevel(Pilot& pilot) {
        const Taxi& cab = app->m_taxi;
        const int doorX = (app->m_doorBeam.endA.x + app->m_doorBeam.endB.x) / 2 - cab.Width() / 2;
        const int doorY = app->m_doorBeam.endA.y;
        if (!pilot.TakeOff() || !pilot.FlyTo(doorX, doorY + 80)) return false;
        pilot.FlyTo(doorX, doorY - 300, 600);
        return app->CurrentState() == END_LEVEL;
    }
};

TEST_F(EndToEnd, FromTheIntroThroughLevelOneToLevelTwo) {
    // The intro: Landing Gear on "HOVERFARE 2", where the cursor waits, once it has flown in.
    ASSERT_EQ(app->CurrentState(), INTRO);
    ASSERT_TRUE(FrameUntil([] { return intro::modeButtons[0].button.IsButtonRegistered(); }, 200));
    Tap("Space");
    ASSERT_TRUE(intro::modeMenuLeaving);
    // The planet menu, the cursor on "Vuzeverivu"; Accept works as Landing Gear.
    ASSERT_TRUE(FrameUntil([] { return intro::planetButtons[0].button.IsButtonRegistered(); }, 1500));
    Tap("Return");
    ASSERT_EQ(app->CurrentState(), INTERMISSION);
    EXPECT_EQ(app->m_lives, 4);
    EXPECT_EQ(app->CurrLevel().skill, 1u);
    EXPECT_EQ(app->CurrLevel().level, 1u);

    // Through the cockpit with any key; the level start's OK with Landing Gear.
    Frame(100);
    Tap("A");
    ASSERT_EQ(app->CurrentState(), START_LEVEL);
    Tap("Space");
    ASSERT_TRUE(
        FrameUntil([&] { return app->CurrentState() == PLAYING && app->Entered(TRANSITION) == 1; }, 300));
    ASSERT_TRUE(
        FrameUntil([&] { return app->CurrentState() == PLAYING && app->Entered(PLAYING) == 2; }, 300));

    // Level 1: every passenger to the pad he names; the one who asks to go up rides out.
    Pilot pilot(*harness, *app);
    for (int fare = 0; fare < 6; ++fare) {
        SCOPED_TRACE(fare);
        if (fare > 0) {
            ASSERT_TRUE(pilot.TakeOff()) << pilot.failure;
        }
        ASSERT_TRUE(PickUp(pilot)) << pilot.failure;
        if (app->m_destinationPadNumber == 0) break;
        const int deliveries = app->m_deliveries;
        ASSERT_TRUE(pilot.TakeOff()) << pilot.failure;
        ASSERT_TRUE(LandOn(pilot, app->m_destinationPadNumber)) << pilot.failure;
        ASSERT_TRUE(FrameUntil([&] { return app->m_deliveries == deliveries + 1; }, 500));
    }
    ASSERT_EQ(app->m_destinationPadNumber, 0) << "the last passenger asks to go up";
    EXPECT_GE(app->m_deliveries, 1);
    const int fares = app->m_levelFares;
    const int tips = app->m_levelTips;
    EXPECT_GT(fares, 0);
    ASSERT_TRUE(LeaveLevel(pilot)) << pilot.failure;

    // The tally counts the level's fares, tips and time, and pays the fuel into the score.
    const int flightSeconds = app->m_levelSeconds;
    const int scoreBefore = app->m_score;
    const int fuel = app->m_taxi.fuel;
    EXPECT_GT(flightSeconds, 0);
    ASSERT_TRUE(FrameUntil([] { return end_level::phase == end_level::PHASE_DONE; }, 1000));
    namespace tally = end_level;
    EXPECT_EQ(int(tally::faresDollars.m_value * 100 + tally::faresCents.m_value), fares);
    EXPECT_EQ(int(tally::tipsDollars.m_value * 100 + tally::tipsCents.m_value), tips);
    EXPECT_EQ(int(tally::minutes.m_value * 60 + tally::seconds.m_value), flightSeconds);
    EXPECT_EQ(int(tally::fuelDollars.m_value * 100 + tally::fuelCents.m_value), fuel / 2000);
    EXPECT_EQ(app->m_score, scoreBefore + fuel / 2000);
    EXPECT_TRUE(tally::okButton.IsEnabled());

    // "Ok" by Landing Gear: level 2 starts, the passenger who asked to go up still aboard.
    Tap("Space");
    ASSERT_EQ(app->CurrentState(), START_LEVEL);
    EXPECT_EQ(app->CurrLevel().skill, 1u);
    EXPECT_EQ(app->CurrLevel().level, 2u);
    Tap("Space");
    ASSERT_TRUE(
        FrameUntil([&] { return app->CurrentState() == PLAYING && app->Entered(PLAYING) == 4; }, 300));
    EXPECT_EQ(app->CurrLevel().level, 2u);
    EXPECT_EQ(app->m_levelFares, 0);
}

} // namespace
} // namespace playtest
