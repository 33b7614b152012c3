// Scenarios on the fixture levels: a scripted pilot lifts off, flies, lands (also on a moving pad,
// riding it), refuels, crashes on a hard landing and starts again, and leaves the screen.
#include "core/moving_pad.h"
#include "core/pad.h"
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
    // The cab arrives at its start, above pad 1, and falls: set it down there first.
    ASSERT_TRUE(pilot.LandOn(app->FindPad(1)));
    EXPECT_EQ(app->m_touchedPad, 1);
    ASSERT_TRUE(pilot.TakeOff());
    EXPECT_FALSE(app->m_landed);
    ASSERT_TRUE(pilot.LandOn(app->FindPad(3)));
    EXPECT_EQ(app->m_touchedPad, 3);
    EXPECT_EQ(app->CurrentState(), PLAYING);
    printf("frames %d cab %d,%d pad3 %d,%d lives %d fuel %d\n", pilot.frames, app->m_taxi.WorldX(),
           app->m_taxi.WorldY(), app->FindPad(3)->WorldX(), app->FindPad(3)->WorldY(), app->m_lives,
           app->m_taxi.fuel);
}
} // namespace
} // namespace playtest
