// The pilot's model of the play step held against the game: the same keys flown in the real game
// and in the model side by side, step by step, where the level pulls the cab sideways (a gravity
// well, black holes) and where a gust blows. The routes' timing and fuel rest on this model.
#include "pilot.h"

#include "play_fixture.h"

#include "app/gravity.h"
#include "lumen/motion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace playtest {
namespace {

// Where the model may part from the game, in whole px and px/s: nowhere. Both move the cab on the
// same integers (the forces of the step, then the kernel's move over 10 ms), so any difference is
// a force the model leaves out or counts twice.
constexpr int kTolerance = 0;

// Keys held for a run of steps.
struct Hold {
    int steps;
    bool up, down, left, right;
};

// A flight of about four seconds that climbs, hovers on a quarter of the main jet, runs right and
// back left and falls a little: every jet fires, and the cab stays within some 200 px of its start.
std::vector<Pilot::Jets> Keys() {
    const std::vector<Hold> script = {
        {30, true, false, false, false}, {40, false, false, false, true},  {50, false, false, false, false},
        {80, false, false, true, false}, {50, false, false, false, false}, {40, false, false, false, true},
        {20, false, true, false, false}, {60, false, false, false, false},
    };
    std::vector<Pilot::Jets> keys;
    for (const Hold& h : script)
        for (int i = 0; i < h.steps; ++i) {
            Pilot::Jets jets;
            // Hovering: the main jet on one step in four holds the cab against a pull of a quarter of
            // its thrust, about what these levels give.
            jets.up = h.up || (!h.down && keys.size() % 4 == 0);
            jets.down = h.down;
            jets.left = h.left;
            jets.right = h.right;
            keys.push_back(jets);
        }
    return keys;
}

struct ModelCase {
    const char* name;
    unsigned skill;
    unsigned level;
    // Where the cab sets off, at a standstill, in open air.
    int x;
    int y;
    // A gust starts this many ms into the flight (0: none is made to come).
    int gustAfterMs;
};

void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.name;
}

class PilotModel : public PlayTest, public ::testing::WithParamInterface<ModelCase> {
protected:
    void SetUp() override {
        bundledLevels = true;
        PlayTest::SetUp();
    }
};

TEST_P(PilotModel, PredictsEveryStepOfARealFlight) {
    const ModelCase& c = GetParam();
    ASSERT_TRUE(StartLevel(c.skill, c.level));
    Taxi& cab = app->m_taxi;
    cab.SetWorldPos(c.x, c.y);
    cab.SetVelocity(0, 0);
    GravityField& field = GravityField::Get();
    if (c.gustAfterMs > 0) {
        ASSERT_TRUE(field.windyLevel);
        ASSERT_FALSE(field.windOn);
        field.windInterval = int(field.windTimer.ElapsedMs()) + c.gustAfterMs;
    }
    Pilot pilot(*harness, *app);
    Pilot::Flight flight;
    flight.motion.x = int64_t(c.x) * lumen::kUnit;
    flight.motion.y = int64_t(c.y) * lumen::kUnit;

    int64_t sideways = 0; // how hard the level pushed sideways over the flight, summed
    const std::vector<Pilot::Jets> keys = Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const Pilot::Jets& jets = keys[i];
        const int damage = cab.damage;
        jets.up ? harness->PressKey("Up") : harness->ReleaseKey("Up");
        jets.down ? harness->PressKey("Down") : harness->ReleaseKey("Down");
        jets.left ? harness->PressKey("Left") : harness->ReleaseKey("Left");
        jets.right ? harness->PressKey("Right") : harness->ReleaseKey("Right");
        Frame();
        ASSERT_EQ(app->CurrentState(), PLAYING) << "step " << i << ": the flight must stay in open air";
        ASSERT_EQ(cab.damage, damage)
            << "step " << i << ": the cab touched something at " << cab.WorldX() << "," << cab.WorldY();
        // The pull the step had: the gust the step's wind left in place, the sources where the cab was.
        pilot.Predict(flight, jets);
        sideways += std::abs(pilot.Pull(flight.X() + cab.Width() / 2, flight.Y() + cab.Height() / 2).x);
        std::ostringstream at;
        at << "step " << i << ": game at " << cab.WorldX() << "," << cab.WorldY() << " flying "
           << cab.GetXVelocity() << "," << cab.GetYVelocity() << "; model at " << flight.X() << ","
           << flight.Y() << " flying " << flight.Vx() << "," << flight.Vy();
        ASSERT_LE(std::abs(cab.WorldX() - flight.X()), kTolerance) << at.str();
        ASSERT_LE(std::abs(cab.WorldY() - flight.Y()), kTolerance) << at.str();
        ASSERT_LE(std::abs(cab.GetXVelocity() - flight.Vx()), kTolerance) << at.str();
        ASSERT_LE(std::abs(cab.GetYVelocity() - flight.Vy()), kTolerance) << at.str();
    }
    // The case tells only where something pushed sideways: at least 1 px/s a second on average.
    EXPECT_GE(sideways, int64_t(keys.size()) * 10) << "nothing pulled the cab sideways";
    harness->ReleaseKey("Up");
    harness->ReleaseKey("Down");
    harness->ReleaseKey("Left");
    harness->ReleaseKey("Right");
}

INSTANTIATE_TEST_SUITE_P(Levels, PilotModel,
                         ::testing::Values(ModelCase{"GravityWell_3_1", 3, 1, 600, 300, 0},
                                           ModelCase{"BlackHoles_3_2", 3, 2, 300, 430, 0},
                                           ModelCase{"Gust_1_3", 1, 3, 200, 500, 500}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

} // namespace
} // namespace playtest
