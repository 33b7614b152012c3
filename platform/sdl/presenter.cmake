# The SDL2 presenter of d3d8 (implements d3d8/presenter.h) and the SDL software renderer the
# render benchmark measures ours against.
list(APPEND KV_SDL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sdl_presenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_reference_renderer.cpp)
list(APPEND KV_SDL_LIBS kv_d3d8)
