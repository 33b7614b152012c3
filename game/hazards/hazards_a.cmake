# Elevators, radar scramblers, shields, lasers, black holes, space guards, warp transporters and
# secret bonuses, cannons, mining bots and mine triggers.
list(APPEND GAME_HAZARDS_SOURCES
    black_hole.cpp
    cannon.cpp
    elevator.cpp
    laser.cpp
    mine_trigger.cpp
    mining_bot.cpp
    radar_scrambler.cpp
    secret_bonus.cpp
    shield.cpp
    space_guard.cpp
    trigger_collision_type.cpp
    warp_a_tron.cpp
    wobble_y.cpp)
