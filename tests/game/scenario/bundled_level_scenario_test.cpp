// A bundled level flown headless from take-off to a landing on each of its pads.
#include "level_objects/pad.h"
#include "pilot.h"

namespace playtest {
namespace {

class BundledLevelScenario : public PlayTest {
protected:
    void SetUp() override {
        bundledLevels = true;
        PlayTest::SetUp();
    }
};

TEST_F(BundledLevelScenario, FirstFareLandsOnEachPad) {
    ASSERT_TRUE(StartLevel(1, 1));
    ASSERT_EQ(app->m_pads.GetCount(), 3);
    Pilot pilot(*harness, *app);
    // Each pad's customer stands on its right-hand part: land on the left of pads 1 and 2.
    struct Stop {
        int pad;
        int x; // where the cab comes down
    } stops[] = {{1, 84}, {2, 580}, {3, 368}, {1, 84}};
    for (const Stop& s : stops) {
        if (app->m_landed) {
            ASSERT_TRUE(pilot.TakeOff()) << "pad " << s.pad << ": " << pilot.failure;
        }
        ASSERT_TRUE(pilot.LandOn(app->FindPad(s.pad), s.x)) << "pad " << s.pad << ": " << pilot.failure;
        EXPECT_EQ(app->m_touchedPad, s.pad);
        EXPECT_EQ(app->CurrentState(), PLAYING);
    }
    EXPECT_EQ(app->m_lives, 3);
}

} // namespace
} // namespace playtest
