#pragma once
// The SDL window of the graphics kernel. No SDL type crosses this header.

#include "lumen/video_host.h"

#include <memory>

namespace sdl {

// A window scaled from the logical screen (bars kept black, nearest pixels), its events in the
// kernel's terms, Alt+Enter for desktop full screen, the system cursor and the first joystick.
std::unique_ptr<lumen::VideoHost> CreateSdlVideoHost();

} // namespace sdl
