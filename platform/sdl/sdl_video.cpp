#include "sdl/sdl_video.h"

#include <SDL.h>

namespace sdl {

bool StartVideo(uint32_t subsystems) {
    // SDL decides once per start of its video, when the first window surface of any window is
    // made, whether window surfaces are the system's own frame buffer (on X11 a shared-memory
    // image) or a texture of a GL renderer it keeps behind them; and once a dialog opened, the
    // video stays up to the end. A dialog's software renderer draws into its window's surface, so
    // whichever window comes first makes the choice for the game's window too: it is made here,
    // before any window exists. The frame buffer costs a copy and a put; the texture wakes the GL
    // driver and its threads for every frame. (SDL_FRAMEBUFFER_ACCELERATION in the environment
    // still wins.)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_InitSubSystem(subsystems) == 0;
}

} // namespace sdl
