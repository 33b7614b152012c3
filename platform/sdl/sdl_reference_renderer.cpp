/*
 * Times SDL2's software renderer on a scene. Each picture is uploaded once as a static ARGB
 * texture for a renderer that draws into an off-screen surface of the scene's size. Every draw is
 * then replayed for each frame, and only that loop is timed. Afterwards, when a buffer is given,
 * the surface's rows are copied out without padding, and everything SDL made is freed on every
 * return path.
 */
#include "sdl/sdl_reference_renderer.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

double SdlReferenceRenderer::TimeFrames(const Scene& scene, int frames, std::vector<uint32_t>* lastFrame) {
    // This surface is the render target. Its pitch can be larger than width*4, so the copy-out
    // below goes row by row.
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, scene.width, scene.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return -1.0;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        std::fprintf(stderr, "hoverfare: warning: sdl: no software renderer: %s\n", SDL_GetError());
        SDL_FreeSurface(target);
        return -1.0;
    }
    // Textures are kept in picture order, so each Draw::picture must be a valid index into
    // scene.pictures.
    std::vector<SDL_Texture*> textures;
    bool ok = true;
    for (const Picture& p : scene.pictures) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           p.width, p.height);
        // Picture rows are tightly packed, so the pitch is width*4. On the first picture that
        // fails, the loop stops, nothing is timed and the answer stays -1.
        if (!t || SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.width * 4) != 0) {
            ok = false;
            if (t) SDL_DestroyTexture(t);
            break;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        textures.push_back(t);
    }
    double seconds = -1.0;
    if (ok) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            for (const Draw& d : scene.draws) {
                // RECT holds right and bottom edges while SDL_Rect holds width and height: a RECT
                // of 10,20,42,36 becomes x 10, y 20, w 32, h 16.
                const SDL_Rect src = {d.source.left, d.source.top, d.source.right - d.source.left,
                                      d.source.bottom - d.source.top};
                const SDL_Rect dst = {d.destination.left, d.destination.top,
                                      d.destination.right - d.destination.left,
                                      d.destination.bottom - d.destination.top};
                SDL_Texture* t = textures[static_cast<size_t>(d.picture)];
                if (d.angleDegrees != 0.0) {
                    // SDL turns clockwise on screen.
                    SDL_RenderCopyEx(renderer, t, &src, &dst, -d.angleDegrees, nullptr, SDL_FLIP_NONE);
                } else {
                    SDL_RenderCopy(renderer, t, &src, &dst);
                }
            }
            // Flushing each frame makes the batched draws run inside the timed loop, so the time
            // covers the drawing and not only the queueing.
            SDL_RenderFlush(renderer);
        }
        // Only the draw loop is measured; the texture uploads above and the pixel copy below fall
        // outside it.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (lastFrame) {
            lastFrame->resize(static_cast<size_t>(scene.width) * scene.height);
            SDL_LockSurface(target);
            // Each row copies width*4 bytes from rows target->pitch apart, which gives a packed
            // vector of width*height pixels.
            for (int y = 0; y < scene.height; ++y)
                std::memcpy(lastFrame->data() + static_cast<size_t>(y) * scene.width,
                            static_cast<const uint8_t*>(target->pixels) +
                                static_cast<size_t>(y) * target->pitch,
                            static_cast<size_t>(scene.width) * 4);
            SDL_UnlockSurface(target);
        }
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return seconds;
}
