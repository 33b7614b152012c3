# The audio device that sounds nothing and records every play (implements chime/audio_device.h).
list(APPEND KV_NULL_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/null_audio_device.cpp)
