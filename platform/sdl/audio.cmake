# The SDL_mixer device that chime plays through (implements chime/audio_device.h).
list(APPEND KV_SDL_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdl_audio_device.cpp)
list(APPEND KV_SDL_LIBS ${CMAKE_DL_LIBS})
