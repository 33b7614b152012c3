#pragma once
// The one start of SDL's video for every window of this library. No SDL type crosses this header.

#include <cstdint>

namespace sdl {

// Starts SDL's video with the given subsystems (SDL_INIT_* bits), as SDL_InitSubSystem does, after
// fixing how window surfaces are shown; false with SDL's error set.
bool StartVideo(uint32_t subsystems);

} // namespace sdl
