// SDL2's own software renderer drawing a scene, for the render benchmark to compare against.
// The scene is plain data, so no SDL type leaves this folder.
#pragma once

#include "win32/windows_types.h"

#include <cstdint>
#include <vector>

class SdlReferenceRenderer {
public:
    // 0xAARRGGBB pixels, row by row; colour keys already turned into alpha 0.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };
    // source of a picture drawn into destination (scaled when the sizes differ), turned by
    // angleDegrees counter-clockwise on screen about the destination's centre.
    struct Draw {
        int picture = 0;
        RECT source{};
        RECT destination{};
        double angleDegrees = 0.0;
    };
    struct Scene {
        int width = 0;
        int height = 0;
        std::vector<Picture> pictures;
        std::vector<Draw> draws;
    };

    // Draws the scene `frames` times with SDL_CreateSoftwareRenderer (blend mode BLEND, nearest
    // scaling) and answers the seconds taken, or a negative value when SDL fails. The last
    // frame is copied into lastFrame when one is given.
    static double TimeFrames(const Scene& scene, int frames, std::vector<uint32_t>* lastFrame);
};
