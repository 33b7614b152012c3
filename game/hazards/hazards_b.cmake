# Tentacles, shooting stars, beanstalks, ping-pong balls, machine pipes and statics, dust clouds,
# rain and traffic.
list(APPEND GAME_HAZARDS_SOURCES
    beanstalk.cpp
    dust_clouds.cpp
    kv_parabola.cpp
    level_section_values.cpp
    machine_pipe.cpp
    machine_static.cpp
    multi_anim_game_sprite.cpp
    pingpong_ball.cpp
    rain.cpp
    shooting_stars.cpp
    tentacle.cpp
    traffic.cpp)
