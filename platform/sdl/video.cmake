# The window, events and joystick of the graphics kernel (implements lumen/video_host.h), and the
# start of SDL's video that every window of the library goes through.
list(APPEND KV_SDL_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/sdl_video.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sdl_window.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sdl_events.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sdl_joystick.cpp)
# The dialogs' own windows (implements mfc/dialog_window.h).
list(APPEND KV_SDL_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdl_dialog_window.cpp)
