// The judges' forecasts against the game itself: a machine the pilot watches goes where the judge
// foresaw it.
#include "pilot.h"
#include "route_watch.h"

#include "play_fixture.h"

#include "common/game_rules.h"
#include "hazards/machine_pipe.h"
#include "hazards/machine_static.h"
#include "hazards/pingpong_ball.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace playtest {
namespace {

class MachineForecast : public PlayTest {
protected:
    void SetUp() override {
        bundledLevels = true;
        PlayTest::SetUp();
    }
};

// 2-2's machines, forecast every 0.3 s of play from 10 ms to 6 s ahead and looked at when the time
// comes (where each is drawn, and whether it is shown): the pistons' swing, the statics' blink and
// their travel (across the jump back at the span's end), the ball's arcs (across the bounces and
// the apexes). A blinking static is only held to its forecast away from its switches (a step
// either way).
TEST_F(MachineForecast, MachinesGoWhereTheJudgeForesawThem) {
    ASSERT_TRUE(StartLevel(2, 2));
    Pilot pilot(*harness, *app);
    const int x = app->m_taxi.WorldX(), y = app->m_taxi.WorldY();
    std::vector<GameSprite*> machines;
    for (POSITION pos = app->m_levelSprites.GetHeadPosition(); pos;) {
        GameSprite* o = app->m_levelSprites.GetNext(pos);
        if (dynamic_cast<MACHINE_PIPE*>(o) || dynamic_cast<MACHINE_STATIC*>(o) ||
            dynamic_cast<PINGPONG_BALL*>(o))
            machines.push_back(o);
    }
    // Four pistons, four statics and the ball.
    ASSERT_EQ(machines.size(), 9u);
    struct Forecast {
        GameSprite* machine;
        int frame;
        int ahead;
        bool on;
        std::array<int, 4> box;
        bool sure;
    };
    std::vector<Forecast> due;
    int checked = 0;
    for (int frame = 0; frame < 2400; ++frame) {
        if (frame % 30 == 0 && frame < 1800)
            for (GameSprite* m : machines)
                for (const int ahead : {10, 250, 1000, 2500, 3700, 6000}) {
                    int box[4] = {};
                    Forecast f{m,     frame + ahead / game_rules::kStepMs,
                               ahead, MachineAt(*app, *m, ahead, box),
                               {},    true};
                    f.box = {box[0], box[1], box[2], box[3]};
                    int near[4];
                    f.sure = MachineAt(*app, *m, ahead - 10, near) == f.on &&
                             MachineAt(*app, *m, ahead + 10, near) == f.on;
                    due.push_back(f);
                }
        pilot.Hold(
            x, y, [] { return false; }, 1);
        ASSERT_EQ(app->CurrentState(), PLAYING) << "frame " << frame;
        for (const Forecast& f : due) {
            if (f.frame != frame + 1) continue;
            // Where it is: its picture, while it is shown.
            GameSprite& sprite = *f.machine;
            const bool on = sprite.IsVisible();
            const int now[2] = {sprite.WorldX(), sprite.WorldY()};
            const std::string what = "machine at " + std::to_string(f.box[0]) + "," +
                                     std::to_string(f.box[1]) + ", forecast " + std::to_string(f.ahead) +
                                     " ms before frame " + std::to_string(frame + 1);
            if (f.sure) {
                EXPECT_EQ(on, f.on) << what;
            }
            if (!on || !f.on) continue;
            EXPECT_NEAR(now[0], f.box[0], 1) << what;
            EXPECT_NEAR(now[1], f.box[1], 1) << what;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

} // namespace
} // namespace playtest
