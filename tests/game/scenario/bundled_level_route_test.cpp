// Every bundled level flown to its end through the real game, headless, with its hazards running:
// one route per level file (a file of routes per planet) holds the way a player would fly
// (waypoints to each pad, where to set down, when to refuel, what to wait for), flown in the
// standard game and in EXPERT, each with the route's own seeds of the random numbers
// (HOVERFARE_SEED, when given, is the one seed of every case).
#include "bundled_level_route.h"
#include "route_hazards.h"

#include "passengers/man.h"
#include "test_seed.h"

#include <optional>
#include <string>
#include <vector>

namespace playtest {
namespace {

// A player's win: the level flown to its end, every passenger it sends flown, without a crash (a
// bonus life does not pay for one) and with every life it started with; and every hazard the level
// file places stood in the running level, and each that can destroy the cab had it within reach.
TEST_P(BundledLevelRoute, FlownToItsEnd) {
    FlyRoute();
    const int crashes = app->Entered(CRASHED) + app->Entered(IMPOUNDED) - startCrashes;
    EXPECT_EQ(crashes, 0) << Where("fly without a crash", "the cab crashed or was impounded");
    if (HasFatalFailure()) return;
    EXPECT_EQ(app->m_deliveries + 1, sentPassengers) << Where(
        "fly every passenger the level sends",
        "the level sends " + std::to_string(sentPassengers) +
            " passengers (its customer pads, two to a fare, and the last one out through the door); " +
            "deliveries before the cab left: " + std::to_string(app->m_deliveries));
    EXPECT_TRUE(app->m_passenger && app->m_passenger->aboard)
        << Where("carry the last passenger out", "no passenger was aboard as the cab left");
    EXPECT_GE(app->m_lives, startLives) << Where("keep every life", "lives were lost");
    Hazards().Finish();
    for (const RouteHazards::Hazard& h : Hazards().All()) {
        const std::string which = "[" + h.section + "] (" + h.type + ")";
        EXPECT_NE(h.object, nullptr) << Where("meet the level's hazards",
                                              "the level file places " + which +
                                                  ", which the running level does not hold");
        if (!h.object || !h.deadly) continue;
        const std::string near = h.closest < 0 ? "" : " (nearest " + std::to_string(h.closest) + " px)";
        EXPECT_TRUE(h.flown && (h.judged || !h.watched))
            << Where("meet the level's hazards",
                     which +
                         (h.flown ? " was never judged by the pilot where the cab flew in its reach"
                                  : " never had the cab within its reach" + near) +
                         ": a hazard no way meets is disarmed");
    }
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
