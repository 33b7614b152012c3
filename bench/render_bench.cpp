// The reference level frame drawn three ways: by our back-end through ISURFACE calls, by SDL2's
// own software renderer, and as a plain memcpy of the same pixel traffic. Prints frames per
// second and the two ratios; asserts nothing. --quick runs a few frames (CI).
#include "d3d8/d3d8_test_hooks.h"
#include "d3d8/picture_codec.h"
#include "lumen/iengine.h"
#include "sdl/sdl_reference_renderer.h"
#include "tessel/kv_path.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

// The frame's size: the back-end is started at it, the background and panel span its width, and
// Scene keeps every sprite inside it.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The colour key: Keyed and Glyphs paint their see-through pixels with it, and ForSdl compares
// only its low 24 bits, so its top byte plays no part there.
constexpr uint32_t kKey = 0xFFFF00FFu;

using Picture = SdlReferenceRenderer::Picture;
using Clock = std::chrono::steady_clock;

// Deterministic pictures of the sizes the scene needs.
Picture Make(int width, int height, uint32_t (*pixel)(int x, int y, int w, int h)) {
    // Pixels are pushed row by row, so index y * width + x holds pixel (x, y), which is how ForSdl
    // reads them back.
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.pixels.push_back(pixel(x, y, width, height));
    return p;
}

uint32_t Background(int x, int y, int, int) {
    // Red climbs from 0 at the left to 254 at x = 799 (799 * 255 / 800), and green does the same
    // down the height; blue stays 0x60 and alpha is opaque.
    return 0xFF000000u | (uint32_t(x * 255 / kWidth) << 16) | (uint32_t(y * 255 / kHeight) << 8) | 0x60;
}
uint32_t TileColour(int x, int y, int, int) {
    // On a 64-square tile x and y stop at 63, so x * 4 peaks at 252 and never spills into the next
    // channel.
    return 0xFF000000u | (uint32_t(x * 4) << 16) | (uint32_t(y * 4) << 8) | 0x80;
}
// Alpha of the tiles' masks: opaque centre, soft ring, transparent corners.
uint8_t TileAlpha(int x, int y) {
    // This is the distance from the square's centre: below 20 the mask is opaque, beyond 32 it is
    // transparent, and between them it falls linearly, so at d = 26 it is 255 * 6 / 12 = 127.
    const double d = std::hypot(x - 31.5, y - 31.5);
    return d < 20 ? 255 : d > 32 ? 0 : static_cast<uint8_t>(255 * (32 - d) / 12);
}
uint32_t Keyed(int x, int y, int w, int h) {
    // Every seventh diagonal plus the left, top and right edges are key-coloured; the bottom edge
    // is left solid except where a diagonal crosses it.
    const bool outside = (x + y) % 7 == 0 || x == 0 || y == 0 || x == w - 1;
    return outside ? kKey : 0xFF000000u | (uint32_t(x * 5) << 16) | (uint32_t(y * 7) << 8) | 0x30;
}
uint32_t Disc(int x, int y, int, int) {
    const double d = std::hypot(x - 31.5, y - 31.5);
    // There are three alpha levels: 255 within radius 26, 128 in the ring out to 31, and 0 beyond;
    // green is fixed at 0x20 and blue at 0x40.
    const uint32_t a = d > 31 ? 0 : d > 26 ? 128 : 255;
    return (a << 24) | (uint32_t(x * 4) << 16) | 0x2040u;
}
uint32_t Panel(int x, int y, int, int) {
    // Every pixel has alpha 0xB4. Green y * 4 stays within its byte because the panel is 55 rows
    // high (54 * 4 = 216), and blue wraps every 256 pixels across the width.
    return 0xB4000000u | (uint32_t(y * 4) << 8) | uint32_t(x % 256);
}
uint32_t Glyphs(int x, int y, int, int) {
    // Two of every three pixels are key-coloured and the rest are opaque white, with the pattern
    // shifting each row; the 128-pixel width holds the 16 cells of 8 that Scene picks from.
    return ((x % 8) + y) % 3 ? kKey : 0xFFFFFFFFu;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WritePng(const std::string& path, const Picture& p) {
    std::vector<uint8_t> bytes;
    std::string error;
    // The stride is p.width because Make packs its rows with no padding.
    d3d8::EncodePicture(d3d8::SaveFormat::Png, p.pixels.data(), p.width, p.height, p.width, false, bytes,
                        error);
    WriteBytes(path, bytes);
}

// An 8-bit bottom-up BMP whose indices are the alpha values.
void WriteMask(const std::string& path, int width, int height, uint8_t (*alpha)(int x, int y)) {
    // BMP rows are padded to a multiple of 4 bytes (64 stays 64, 61 would become 64). Pixel data
    // begins at 1078, after the 14-byte file header, the 40-byte info header and 256 four-byte
    // palette entries.
    const uint32_t row = (width + 3) & ~3, offset = 14 + 40 + 1024;
    std::vector<uint8_t> b = {'B', 'M'};
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    // The file size comes first, then both reserved 16-bit fields as one zero put, then the offset
    // of the pixel data.
    put(offset + row * height, 4);
    put(0, 4);
    put(offset, 4);
    // A positive height marks the rows as stored bottom-up.
    for (uint32_t v : {40u, uint32_t(width), uint32_t(height)}) put(v, 4);
    put(1, 2);
    put(8, 2);
    // These are: no compression, the image size, both resolutions 0, 256 palette colours used and
    // 0 important.
    for (uint32_t v : {0u, row * height, 0u, 0u, 256u, 0u}) put(v, 4);
    // The grey palette makes entry i equal (i, i, i), so each index reads back as its own alpha
    // value.
    for (uint32_t i = 0; i < 256; ++i) put(0x010101u * i, 4);
    for (int y = height - 1; y >= 0; --y)
        for (uint32_t x = 0; x < row; ++x) b.push_back(x < uint32_t(width) ? alpha(int(x), y) : 0);
    WriteBytes(path, b);
}

// The picture as SDL gets it: key colour already transparent, mask already applied.
Picture ForSdl(Picture p, bool keyed, uint8_t (*mask)(int, int) = nullptr) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t& px = p.pixels[y * p.width + x];
            // Only the colour bits are compared, and a key pixel keeps its colour but gets alpha
            // 0.
            if (keyed && (px & 0xFFFFFF) == (kKey & 0xFFFFFF)) px &= 0xFFFFFF;
            // The mask's alpha replaces whatever alpha the pixel had, indexed top-down just as
            // WriteMask samples it.
            if (mask) px = (px & 0xFFFFFF) | (uint32_t(mask(x, y)) << 24);
        }
    return p;
}

// These values double as indices into Ours::m_pictures and into the picture list handed to SDL, so
// their order must match both the loads in Start and forSdl in main.
enum Kind { BACKGROUND, TILE, SPRITE, DISC, PANEL, GLYPHS };

// One draw of the scene, in screen coordinates; angle in degrees, counter-clockwise.
struct Draw {
    Kind kind;
    RECT source;
    RECT destination;
    // An angle of zero means unturned; Ours passes any other angle to ROTATION_PARAMS in
    // thousandths of a degree.
    double angle;
};

// Each frame has 217 draws: the background, 60 tiles, 40 sprites, 10 turned discs, 5 doubled
// sprites, the panel and 100 glyphs. The frame number only shifts positions and angles, so every
// frame covers the same area.
std::vector<Draw> Scene(int frame) {
    std::vector<Draw> d;
    d.push_back({BACKGROUND, {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, 0});
    for (int i = 0; i < 60; ++i) {
        // There are 12 tiles to a row, 66 apart, in five rows; the last column starts at 726 + 4
        // at most, so its right edge of 794 stays inside 800.
        const int x = (i % 12) * 66 + (frame % 5), y = (i / 12) * 70 + 40;
        d.push_back({TILE, {0, 0, 64, 64}, {x, y, x + 64, y + 64}, 0});
    }
    for (int i = 0; i < 40; ++i) {
        // Taking the modulo against kWidth - 48 and kHeight - 32 keeps each 48 x 32 sprite wholly
        // on screen; for example, i = 39 at frame 0 gives x = 3783 % 752 = 23.
        const int x = (i * 97 + frame * 3) % (kWidth - 48), y = (i * 53) % (kHeight - 32);
        d.push_back({SPRITE, {0, 0, 48, 32}, {x, y, x + 48, y + 32}, 0});
    }
    for (int i = 0; i < 10; ++i) {
        const int x = 40 + i * 72, y = 420;
        // Each disc is 36 degrees ahead of the one before, and all turn 3 degrees a frame; at
        // frame 0 the first disc's angle is 0, so Ours::Time draws it unturned.
        d.push_back({DISC, {0, 0, 64, 64}, {x, y, x + 64, y + 64}, double((i * 36 + frame * 3) % 360)});
    }
    for (int i = 0; i < 5; ++i) {
        const int x = 20 + i * 150, y = 300;
        // The destination is twice the 48 x 32 source, so Ours::Time sends these through
        // StretchBlt.
        d.push_back({SPRITE, {0, 0, 48, 32}, {x, y, x + 96, y + 64}, 0});
    }
    d.push_back({PANEL, {0, 0, kWidth, 55}, {0, kHeight - 55, kWidth, kHeight}, 0});
    for (int i = 0; i < 100; ++i) {
        // g picks one of 16 cells of 8 x 12 in the glyph strip; there are two rows of 50 glyphs,
        // 15 pixels apart, with the second row 20 pixels lower.
        const int g = (i * 7) % 16, x = 8 + (i % 50) * 15, y = kHeight - 45 + (i / 50) * 20;
        d.push_back({GLYPHS, {g * 8, 0, g * 8 + 8, 12}, {x, y, x + 8, y + 12}, 0});
    }
    return d;
}

// Overdraw counts every time and stretched sprites count at their drawn size. Scene(0) gives
// 480,000 + 245,760 + 61,440 + 40,960 + 30,720 + 44,000 + 9,600 = 912,480.
long long PixelsOf(const std::vector<Draw>& scene) {
    long long n = 0;
    for (const Draw& d : scene)
        n += static_cast<long long>(d.destination.right - d.destination.left) *
             (d.destination.bottom - d.destination.top);
    return n;
}

CreateEngineFn LoadBackEnd() {
    // RTLD_NOW resolves every symbol now, so an unresolved one fails here. The handle is never
    // closed, which keeps the module loaded for the whole process.
    void* module = dlopen(VELLUM_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "render_bench: cannot load %s: %s\n", VELLUM_MODULE, dlerror());
        return nullptr;
    }
    void* symbol = dlsym(module, kCreateEngineSymbol);
    CreateEngineFn fn = nullptr;
    // Copying the bytes moves the object pointer into the function-pointer type without converting
    // between them; when dlsym finds nothing, fn stays null and Start fails.
    std::memcpy(&fn, &symbol, sizeof fn);
    return fn;
}

// Our back-end with the scene's pictures loaded, drawing through ISURFACE onto the back buffer.
class Ours {
public:
    // This returns false at the first step that fails and leaves whatever it made to the
    // destructor.
    bool Start(const std::string& root) {
        CreateEngineFn create = LoadBackEnd();
        if (!create) return false;
        m_engine = create();
        if (!m_engine->Init(kWidth, kHeight, 32, true, nullptr) || !m_engine->CreateSurface(&m_primary) ||
            !m_engine->CreateSurface(&m_back) || !m_primary->AttachBackBuffer(m_back)) {
            std::fprintf(stderr, "render_bench: the back-end did not start\n");
            return false;
        }
        // This creates one surface per Kind, in enum order.
        for (ISURFACE*& p : m_pictures) m_engine->CreateSurface(&p);
        ISURFACE** s = m_pictures;
        // The && chain stops at the first failing picture. The tile loads with its mask file, and
        // the sprite and glyphs get true as second argument, matching the two pictures that carry
        // kKey.
        const bool loaded =
            s[BACKGROUND]->Load((root + "background.png").c_str(), false, false) &&
            s[TILE]->LoadWithMask((root + "tile.png").c_str(), (root + "tile_mask.bmp").c_str(), false) &&
            s[SPRITE]->Load((root + "sprite.png").c_str(), true, false) &&
            s[DISC]->Load((root + "disc.png").c_str(), false, false) &&
            s[PANEL]->Load((root + "panel.png").c_str(), false, false) &&
            s[GLYPHS]->Load((root + "glyphs.png").c_str(), true, false);
        if (!loaded) std::fprintf(stderr, "render_bench: the pictures did not load\n");
        return loaded;
    }

    // Seconds for the frames (one scene each, built beforehand), presented as the game does.
    double Time(const std::vector<std::vector<Draw>>& scenes) {
        const auto start = Clock::now();
        for (const auto& scene : scenes) {
            for (const Draw& d : scene) {
                ISURFACE* picture = m_pictures[d.kind];
                const RECT& r = d.destination;
                // Turned draws rotate about (32, 32), the centre of a 64 x 64 disc; a draw whose
                // width differs from its source's is stretched; all the rest are plain copies.
                if (d.angle != 0) {
                    const ROTATION_PARAMS turn = {32.0f, 32.0f, static_cast<int>(d.angle * 1000), d.source};
                    m_back->BltFast(picture, r.left, r.top, &d.source, false, false, &turn);
                } else if (r.right - r.left != d.source.right - d.source.left) {
                    m_back->StretchBlt(picture, &r, &d.source);
                } else {
                    m_back->BltFast(picture, r.left, r.top, &d.source, false, false, nullptr);
                }
            }
            // One Flip per scene presents the back buffer, so each scene counts as one frame.
            m_primary->Flip();
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Every pointer starts null, so a Start that stopped part-way still releases exactly what it
    // created.
    ~Ours() {
        for (ISURFACE* p : m_pictures)
            if (p) p->Release();
        if (m_back) m_back->Release();
        if (m_primary) m_primary->Release();
        if (m_engine) m_engine->Release();
    }

private:
    IENGINE* m_engine = nullptr;
    ISURFACE* m_primary = nullptr;
    ISURFACE* m_back = nullptr;
    ISURFACE* m_pictures[6] = {};
};

// Unlike Ours, SDL draws Scene(0) every frame; its pixel count is still the same, because every
// frame of Scene covers the same area.
double TimeSdl(const std::vector<Picture>& pictures, int frames) {
    SdlReferenceRenderer::Scene scene;
    scene.width = kWidth;
    scene.height = kHeight;
    scene.pictures = pictures;
    for (const Draw& d : Scene(0))
        scene.draws.push_back({static_cast<int>(d.kind), d.source, d.destination, d.angle});
    return SdlReferenceRenderer::TimeFrames(scene, frames, nullptr);
}

double TimeMemcpy(long long pixels, int frames) {
    std::vector<uint32_t> from(static_cast<size_t>(pixels), 0x12345678u), to(static_cast<size_t>(pixels));
    // This first copy, made before the clock starts, touches both buffers' pages outside the time.
    std::memcpy(to.data(), from.data(), from.size() * 4);
    const auto start = Clock::now();
    for (int f = 0; f < frames; ++f) {
        from[static_cast<size_t>(f) % from.size()] = static_cast<uint32_t>(f); // keeps every copy necessary
        std::memcpy(to.data(), from.data(), from.size() * 4);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Reading through a volatile keeps the copies from being dropped as unused.
    volatile uint32_t sink = to[to.size() / 2];
    (void)sink;
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    // A quick run gives 5 frames a turn and 2 turns.
    const int frames = quick ? 5 : 100;
    const int rounds = quick ? 2 : 10;

    // mkdtemp replaces the X's with a unique name and creates the folder, which the pictures, mask
    // and data root then use.
    char pattern[] = "/tmp/hoverfare-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string root = std::string(pattern) + "/";
    KvSetDataRoot(root.c_str());
    d3d8test::ResetHooks();

    const Picture background = Make(kWidth, kHeight, Background);
    const Picture tile = Make(64, 64, TileColour);
    const Picture sprite = Make(48, 32, Keyed);
    const Picture disc = Make(64, 64, Disc);
    const Picture panel = Make(kWidth, 55, Panel);
    const Picture glyphs = Make(128, 12, Glyphs);
    WritePng(root + "background.png", background);
    WritePng(root + "tile.png", tile);
    WriteMask(root + "tile_mask.bmp", 64, 64, TileAlpha);
    WritePng(root + "sprite.png", sprite);
    WritePng(root + "disc.png", disc);
    WritePng(root + "panel.png", panel);
    WritePng(root + "glyphs.png", glyphs);

    // This is 912,480 pixels, the traffic TimeMemcpy copies each frame.
    const long long pixels = PixelsOf(Scene(0));
    // The pictures are listed in Kind order. SDL gets pixels already keyed and masked, while Ours
    // loads the files with its key and mask options.
    const std::vector<Picture> forSdl = {ForSdl(background, false), ForSdl(tile, false, TileAlpha),
                                         ForSdl(sprite, true),      ForSdl(disc, false),
                                         ForSdl(panel, false),      ForSdl(glyphs, true)};
    std::vector<std::vector<Draw>> scenes;
    for (int f = 0; f < frames; ++f) scenes.push_back(Scene(f));
    Ours ours;
    if (!ours.Start(root)) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        return 1;
    }
    ours.Time({scenes[0]}); // warms the caches
    // The three are measured in turns, and each keeps its fastest turn: other work on the
    // machine then spoils single turns instead of one figure.
    double oursBest = 1e30, sdlBest = 1e30, copyBest = 1e30;
    for (int round = 0; round < rounds; ++round) {
        oursBest = std::min(oursBest, ours.Time(scenes));
        sdlBest = std::min(sdlBest, TimeSdl(forSdl, frames));
        copyBest = std::min(copyBest, TimeMemcpy(pixels, frames));
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    // A zero time would divide by zero in the frames per second below, so it is reported as a
    // failure instead.
    if (oursBest <= 0 || sdlBest <= 0 || copyBest <= 0) {
        std::fprintf(stderr, "render_bench: a measurement failed\n");
        return 1;
    }
    // Each rate is frames over the fastest turn's seconds; for example, 100 frames in 0.25 s gives
    // 400 frames/s.
    const double oursFps = frames / oursBest, sdlFps = frames / sdlBest, copyFps = frames / copyBest;
    std::printf("render_bench: %lld destination pixels a frame; best of %d turns of %d frames%s\n", pixels,
                rounds, frames, quick ? " (quick run: figures are rough)" : "");
    std::printf("  ours (vellum + d3d8)        %9.1f frames/s\n", oursFps);
    std::printf("  SDL2 software renderer      %9.1f frames/s\n", sdlFps);
    std::printf("  memcpy of the same pixels   %9.1f frames/s\n", copyFps);
    // The goals are only printed beside the ratios; nothing compares against them, and main
    // returns 0 either way.
    std::printf("  ours / SDL2                 %9.2f   (goal >= 2)\n", oursFps / sdlFps);
    std::printf("  ours / memcpy               %9.2f   (goal >= 0.25)\n", oursFps / copyFps);
    return 0;
}
