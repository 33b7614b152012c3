#pragma once
// A small in-memory back-end for the kernel's tests: pictures come from a table filled by the
// test, drawing is plain (no rotation, no transformed paths) and follows the back-end's rules for
// mirroring, alpha, colour keys, rectangles and pixels, so the kernel's own logic can be checked
// pixel by pixel without the real module.

#include "lumen/iengine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stub {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // 0xAARRGGBB, row by row

    Image() = default;
    Image(int w, int h, uint32_t fill) : width(w), height(h), argb(size_t(w) * size_t(h), fill) {}
    uint32_t& At(int x, int y) { return argb[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// Pictures and 8-bit masks the stub "loads" by name.
void AddPicture(const std::string& name, const Image& image);
void AddMask(const std::string& name, int width, int height, const std::vector<uint8_t>& alpha);
void ClearPictures();

IENGINE* CreateEngine();

// What the primary presented last, and how often.
const Image& LastFrame();
int Presents();
// Loads that reached the stub (for "rebuilt from the recipe" checks).
int Loads();
int LiveSurfaces();
// Every back-end call that took a rectangle or pixel got one inside its surface.
bool AllRectsInside();
void ResetCounters();
// Makes the next surface creations with textures fail with "Out of video memory!".
void ThrowOutOfMemory(bool on);

} // namespace stub
