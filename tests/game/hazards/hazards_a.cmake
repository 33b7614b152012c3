# Elevators, radar scramblers, shields, lasers, black holes, space guards, warp transporters and
# secret bonuses, cannons, mining bots and mine triggers, on the real game started headless on the
# bundled data with levels of the tests' own (written by the tests or taken from
# data/test/hazards), and the bundled levels that use them.
hoverfare_add_test(hazards_a_tests
    SOURCES
        ${CMAKE_CURRENT_SOURCE_DIR}/hazards_fixture.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/cannon_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/elevator_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/bundled_levels_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/laser_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/mine_trigger_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/mining_bot_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/radar_scrambler_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/shield_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/space_guard_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/warp_bonus_black_hole_test.cpp
    LIBS game_test_fixtures game_root kv_testing kv_null)
hoverfare_test_needs(hazards_a_tests hoverfare vellum gamedata)
