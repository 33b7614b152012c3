// Scenarios on the fixture levels: a scripted pilot lifts off, flies, lands (also on a moving pad,
// riding it), refuels, crashes on a hard landing and starts again, and leaves the screen.
#include "level_objects/moving_pad.h"
#include "level_objects/pad.h"
#include "lumen/lumen.h"
#include "pilot.h"
#include "play_fixture.h"

namespace playtest {
namespace {

class FlightScenario : public PlayTest {};

TEST_F(FlightScenario, LiftsOffFliesAndLandsOnAnotherPad) {
    UseFixtureLevel("flight.map");
    ASSERT_TRUE(StartLevel());
    Pilot pilot(*harness, *app);
    // The cab arrives at its start, above pad 1: set it down there first.
    ASSERT_TRUE(pilot.LandOn(app->FindPad(1))) << pilot.failure;
    EXPECT_EQ(app->m_touchedPad, 1);
    EXPECT_EQ(app->m_taxi.GetCarrier(), nullptr);
    ASSERT_TRUE(pilot.TakeOff()) << pilot.failure;
    Frame(30);
    EXPECT_EQ(app->m_touchedPad, 0);
    ASSERT_TRUE(pilot.LandOn(app->FindPad(3))) << pilot.failure;
    EXPECT_EQ(app->m_touchedPad, 3);
    EXPECT_EQ(app->CurrentState(), PLAYING);
    // It stands: the landed step holds it still, whatever gravity says.
    const int y = app->m_taxi.WorldY();
    Frame(100);
    EXPECT_EQ(app->m_taxi.WorldY(), y);
    EXPECT_EQ(app->m_taxi.GetYVelocity(), 0);
}

TEST_F(FlightScenario, LandsOnAMovingPadAndRidesIt) {
    UseFixtureLevel("moving.map");
    ASSERT_TRUE(StartLevel());
    auto* pad = dynamic_cast<MOVING_PAD*>(app->FindPad(3));
    ASSERT_NE(pad, nullptr);
    Pilot pilot(*harness, *app);
    pilot.SetGear(true);
    ASSERT_TRUE(pilot.SetDown()) << pilot.failure;
    EXPECT_EQ(app->m_touchedPad, 3);
    EXPECT_EQ(app->m_taxi.GetCarrier(), pad);
    // Carried along: the cab keeps its place on the pad.
    const int offset = app->m_taxi.WorldX() - pad->WorldX();
    const int padX = pad->WorldX();
    Frame(200);
    EXPECT_GT(pad->WorldX(), padX + 40);
    EXPECT_EQ(app->m_taxi.WorldX() - pad->WorldX(), offset);
    // Taking off, the cab leaves with the pad's speed.
    ASSERT_TRUE(pilot.TakeOff()) << pilot.failure;
    EXPECT_EQ(app->m_taxi.GetCarrier(), nullptr);
    EXPECT_GE(app->m_taxi.GetXVelocity(), 20);
}

TEST_F(FlightScenario, RefuelsOnTheFuelPad) {
    UseFixtureLevel("flight.map");
    ASSERT_TRUE(StartLevel());
    app->m_score = 1000;
    app->m_taxi.fuel = 300000;
    Pilot pilot(*harness, *app);
    ASSERT_TRUE(pilot.LandOn(app->FindPad(2))) << pilot.failure;
    EXPECT_TRUE(app->m_refuelling);
    const int fuel = app->m_taxi.fuel, money = app->m_score;
    ClearPlays();
    Frame(300);
    // Every cent buys a thousand units; the sound comes every half second.
    EXPECT_GT(app->m_taxi.fuel, fuel + 250000);
    EXPECT_EQ(app->m_taxi.fuel - fuel, (money - app->m_score) * 1000);
    EXPECT_GE(Plays("Refuelling"), 5);
    // Lifting off ends it.
    ASSERT_TRUE(pilot.TakeOff()) << pilot.failure;
    EXPECT_FALSE(app->m_refuelling);
}

TEST_F(FlightScenario, HardLandingDestroysTheCabAndPlayStartsAgain) {
    UseFixtureLevel("flight.map");
    ASSERT_TRUE(StartLevel());
    const int lives = app->m_lives;
    Pilot pilot(*harness, *app);
    // Gear down and no thrust: the cab falls onto pad 1 far too fast.
    pilot.SetGear(true);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() != PLAYING; }, 500));
    EXPECT_EQ(app->CurrentState(), CRASHED);
    EXPECT_FALSE(app->m_taxi.IsVisible());
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == TRANSITION; }, 300));
    EXPECT_EQ(app->m_lives, lives - 1);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == PLAYING; }, 100));
    EXPECT_TRUE(app->m_taxi.IsVisible());
    EXPECT_EQ(app->m_taxi.WorldX(), 332);
    EXPECT_EQ(app->m_taxi.WorldY(), 250);
    EXPECT_FALSE(app->m_taxi.IsGearDown());
    // And this time it is set down properly.
    ASSERT_TRUE(pilot.LandOn(app->FindPad(1))) << pilot.failure;
}

TEST_F(FlightScenario, FlyingOffTheScreenEndsTheLevel) {
    UseFixtureLevel("flight.map");
    ASSERT_TRUE(StartLevel());
    Hold("Up");
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() != PLAYING; }, 1000));
    Release("Up");
    EXPECT_EQ(app->Entered(END_LEVEL), 1);
    EXPECT_TRUE(app->m_taxi.OffScreen(0));
    EXPECT_FALSE(app->m_taxi.IsVisible());
}

} // namespace
} // namespace playtest
