// The hazards reach the application through the two hosts: the running application while it lives,
// nothing once it is gone, so that a hazard that outlives it (a warp's lens let go of in its
// destructor) asks nothing of freed memory.
#include "hazards_a_fixture.h"

#include "common/game_host.h"
#include "hazards/hazards_host.h"

namespace hazardtest {
namespace {

TEST_F(HazardTest, HostsAreTheApplicationWhileItLives) {
    ASSERT_TRUE(app);
    EXPECT_EQ(g_host, static_cast<GameHost*>(app.get()));
    EXPECT_EQ(g_hazardsHost, static_cast<HazardsHost*>(app.get()));
    EXPECT_EQ(&g_hazardsHost->Cab(), &app->m_taxi);
    EXPECT_EQ(&g_hazardsHost->Pieces(), &app->m_pieces);

    app->ClearLevel();
    app->Uninit();
    app.reset();
    EXPECT_EQ(g_host, nullptr);
    EXPECT_EQ(g_hazardsHost, nullptr);
}

} // namespace
} // namespace hazardtest
