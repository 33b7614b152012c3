// Every bundled level flown to its end through the real game, headless, with its hazards running:
// one route per level file (a file of routes per planet) holds the way a player would fly
// (waypoints to each pad, where to set down, when to refuel, what to wait for), flown in the
// standard game and in EXPERT, each with the route's own seeds of the random numbers
// (HOVERFARE_SEED, when given, is the one seed of every case).
#include "bundled_level_route.h"

#include "test_seed.h"

#include <optional>
#include <string>
#include <vector>

namespace playtest {
namespace {

TEST_P(BundledLevelRoute, FlownToItsEnd) {
    FlyRoute();
    if (HasFatalFailure()) return;
    // A bonus balloon may give a life on the way.
    EXPECT_GE(app->m_lives, startLives) << Where("keep every life");
}

// Every route in both modes, with its own seeds or the caller's one.
std::vector<RouteCase> Cases() {
    std::vector<LevelRoute> routes;
    for (auto planet : {VuzeverivuRoutes, Zizaz7Routes, DazereridRoutes})
        for (LevelRoute& r : planet()) routes.push_back(std::move(r));
    std::vector<RouteCase> cases;
    const std::optional<uint64_t> given = testsupport::CallerSeed();
    for (const LevelRoute& route : routes) {
        for (const bool expert : {false, true}) {
            std::vector<uint64_t> seeds = expert ? route.expertSeeds : route.standardSeeds;
            if (given) seeds = {*given};
            for (const uint64_t seed : seeds) cases.push_back({route, expert, seed});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BundledLevelRoute, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                             return std::string(info.param.route.name) + "_" + ModeName(info.param.expert) +
                                    "_Seed" + std::to_string(info.param.seed);
                         });

} // namespace
} // namespace playtest
