# Tentacles, shooting stars, beanstalks, ping-pong balls, machine pipes and statics, dust clouds,
# rain and traffic: the real objects in the real game, headless, on the bundled data with pictures
# and levels of the tests' own.
hoverfare_add_test(hazards_b_tests
    SOURCES
        ${CMAKE_CURRENT_SOURCE_DIR}/hazards_b_fixture.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/multi_anim_game_sprite_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tentacle_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/shooting_stars_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/beanstalk_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/pingpong_ball_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/machine_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/dust_clouds_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/rain_traffic_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/hazards_b_levels_test.cpp
    LIBS game_test_fixtures game_root kv_testing kv_null)
hoverfare_test_needs(hazards_b_tests vellum gamedata)
