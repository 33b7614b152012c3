#pragma once
// Tests: a private X server (Xvfb) for cases that need a real display, its screen readable as the
// player would see it. One per test process: SDL's video, once a dialog opened, stays connected to
// the end of the process.

#include <cstdint>
#include <string>
#include <vector>

namespace sdltest {

// Starts the server once per process (later calls answer the first one's result): a screen of
// width x height pixels in 24 bits on a free display number, mapped into a file of a private
// folder, and SDL pointed at it (DISPLAY, SDL_VIDEODRIVER=x11). The server ends after everything
// else at the process's exit, and with the process if it is killed.
bool StartXvfb(int width, int height, std::string& error);

// The screen as the server shows it now: 0xFFRRGGBB rows, top to bottom.
bool ReadXvfbScreen(std::vector<uint32_t>& pixels, int& width, int& height, std::string& error);

} // namespace sdltest
