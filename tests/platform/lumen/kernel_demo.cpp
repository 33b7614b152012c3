// A kernel scene in a real window: a backdrop, bouncing and animated sprites (one turning, one
// mirrored), a screen-fixed panel with text, a progress bar and a button, drawn through the
// back-end module and shown by the SDL presenter. Used to look at the kernel under Xvfb:
//   kernel_demo [--seconds N]
// The pictures are made at start in a temporary data folder, removed at exit.

#include "lumen/kv_button.h"
#include "lumen/kv_font.h"
#include "lumen/kv_lumen_app.h"
#include "lumen/kv_progress_bar.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "tessel/kv_path.h"
#include "testing/test_files.h"
#include "win32/tick_clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The transparent colour of the pictures (their top-left pixel).
constexpr uint32_t kKey = 0xFFFF00FFu;

using kvtesting::WriteBmp;

// A 3 x 5 pixel font, drawn twice as large in 8 x 12 cells.
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .:-";
// Each shape has 15 characters, 5 rows of 3 columns in row order, with '1' for a lit pixel; entry
// i draws the glyph at position i of kGlyphs.
const char* const kShapes[] = {
    "010101111101101", "110101110101110", "011100100100011", "110101101101110", "111100110100111",
    "111100110100100", "011100101101011", "101101111101101", "111010010010111", "001001001101010",
    "101101110101101", "100100100100111", "101111111101101", "110101101101101", "010101101101010",
    "110101110100100", "010101101111011", "110101110101101", "011100010001110", "111010010010010",
    "101101101101111", "101101101101010", "101101111111101", "101101010101101", "101101010010010",
    "111001010100111", "111101101101111", "010110010010111", "110001010100111", "110001010001110",
    "101101111001001", "111100110001110", "011100110101010", "111001010010010", "010101010101010",
    "010101011001110", "000000000000000", "000000000000010", "000010000010000", "000000111000000",
};

// sizeof(kGlyphs) counts the terminating NUL, hence the 1 subtracted.
static_assert(sizeof(kShapes) / sizeof(kShapes[0]) == sizeof(kGlyphs) - 1, "one shape per glyph");

// Writes the glyphs side by side as one strip 12 pixels high, 8 pixels per glyph. Each shape pixel
// becomes 2 x 2, starting one pixel into the cell; the rest of the cell is black. Example: x = 13,
// y = 4 is glyph 1, column (5 - 1) / 2 = 2, row (4 - 1) / 2 = 1, so it reads kShapes[1][5].
void WriteFont(const std::string& path) {
    const int count = int(std::strlen(kGlyphs));
    WriteBmp(path, count * 8, 12, [&](int x, int y) -> uint32_t {
        int g = x / 8;
        int gx = (x % 8 - 1) / 2;
        int gy = (y - 1) / 2;
        // The range tests come first and && stops at the first false one, so kShapes is read only
        // with gx in 0..2 and gy in 0..4.
        bool on = x % 8 >= 1 && x % 8 < 7 && y >= 1 && y < 11 && kShapes[g][gy * 3 + gx] == '1';
        return on ? 0xFFFFFFFFu : 0xFF000000u;
    });
}

// App for the demo: it bounces the balls, drives the progress bar, flips sprites every frame and
// stops after lastFrame frames.
class DemoApp : public KvLumenApp {
public:
    std::vector<std::unique_ptr<KvSprite>> balls;
    KvMonoFont font{RGB(255, 230, 120)};
    KvMonoFont shadow;
    KvProgressBar* bar = nullptr;
    int frames = 0;
    int lastFrame = 400;

    // A velocity component is reversed only when the ball is past an edge of the 800 x 500 area
    // and still heading outward. Testing the direction keeps a ball that is past the edge from
    // flipping back and forth every frame.
    void OnAnimate() override {
        ++frames;
        for (auto& b : balls) {
            int x = b->ScreenX(), y = b->ScreenY();
            int vx = b->GetXVelocity(), vy = b->GetYVelocity();
            if ((x < 0 && vx < 0) || (x > 800 - b->Width() && vx > 0)) vx = -vx;
            if ((y < 0 && vy < 0) || (y > 500 - b->Height() && vy > 0)) vy = -vy;
            b->SetVelocity(vx, vy);
        }
        // Rises one percent every 4 frames and wraps from 100 back to 0, a cycle of 404 frames.
        if (bar) bar->SetPercentage(unsigned(frames / 4 % 101));
        LUMEN::SpriteFlip();
        if (frames >= lastFrame) LUMEN::Stop();
    }

    void OnButton(const KvButton* button) override {
        std::printf("kernel_demo: %s pressed\n", static_cast<const char*>(button->GetName()));
    }
};

// Draws the panel's text in the back buffer after the sprites (a screen-fixed overlay whose draw
// writes text).
class TextPanel : public KvOverlay {
public:
    // Holds references to both fonts, so they must outlive the panel; in main they are members of
    // the app.
    TextPanel(KvMonoFont& font, KvMonoFont& shadow) : KvOverlay(0), m_font(font), m_shadow(shadow) {}
    void DrawToBack() override {
        KvOverlay::DrawToBack();
        // The shadow is drawn first, 2 pixels right and down, so the main text covers it.
        m_shadow.OutText("HOVERFARE KERNEL DEMO", 402, 514, KvFont::CENTER);
        m_font.OutText("HOVERFARE KERNEL DEMO", 400, 512, KvFont::CENTER);
        m_font.OutText("300 SPRITES - 30 PAIRS", 400, 532, KvFont::CENTER);
    }

private:
    KvMonoFont& m_font;
    KvMonoFont& m_shadow;
};

} // namespace

int main(int argc, char** argv) {
    double seconds = 4.0;
    // i + 1 < argc guarantees a value after the flag, so a trailing --seconds is ignored; atof
    // gives 0 for text that is not a number.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);

    kvtesting::TempFolder folder("hoverfare-kernel-demo");
    if (!folder.Valid()) return 1;
    const std::string root = folder.Path();
    KvSetDataRoot(root.c_str());
    // Vertical gradient from the top down, with the blue raised by 6 in alternate 40-pixel
    // columns.
    WriteBmp(root + "/sky.bmp", 800, 500, [](int x, int y) {
        uint32_t r = uint32_t(20 + y / 8), g = uint32_t(40 + y / 5),
                 b = uint32_t(90 + y / 4 + (x / 40 % 2) * 6);
        return 0xFF000000u | r << 16 | g << 8 | b;
    });
    // Each 24-pixel frame holds a disc of radius 12, lighter where dx + dy < -8 (toward the upper
    // left). Pixels outside the disc take kKey.
    WriteBmp(root + "/ball.bmp", 96, 24, [](int x, int y) { // 4 frames of a ball changing colour
        int f = x / 24;
        double dx = x % 24 + 0.5 - 12, dy = y + 0.5 - 12;
        bool in = dx * dx + dy * dy < 144;
        const uint32_t colours[4] = {0xE04040u, 0xE0C040u, 0x40E060u, 0x4080F0u};
        const uint32_t light[4] = {0xFF9090u, 0xFFE890u, 0x90FFA8u, 0x98C0FFu};
        return in ? 0xFF000000u | (dx + dy < -8 ? light[f] : colours[f]) : kKey;
    });
    WriteBmp(root + "/cab.bmp", 64, 32, [](int x, int y) { // an arrow shape: mirroring shows
        bool body = y >= 8 && y < 24 && x < 48;
        // The head narrows from a half-height of 16 at x = 48 to 0 at x = 64, since |y - 16| must
        // stay below 64 - x.
        bool head = x >= 48 && std::abs(y - 16) < 64 - x;
        return (body || head) ? (x < 8 ? 0xFFFFE060u : 0xFFF0A020u) : kKey;
    });
    WriteBmp(root + "/panel.bmp", 800, 100, [](int x, int y) {
        // The XOR darkens every pixel where x + y is a multiple of 16 slightly, giving faint
        // diagonal lines.
        return (y < 3 ? 0xFFA0A0A0u : 0xFF303848u) ^ uint32_t((x + y) % 16 == 0 ? 0x080808 : 0);
    });
    // Three 24-pixel frames stacked vertically, each with a 2-pixel light border.
    WriteBmp(root + "/button.bmp", 96, 72, [](int x, int y) { // up, over, pressed
        int f = y / 24;
        bool edge = x < 2 || x > 93 || y % 24 < 2 || y % 24 > 21;
        uint32_t fill = f == 0 ? 0xFF406080u : f == 1 ? 0xFF5080B0u : 0xFF203040u;
        return edge ? 0xFFE0E0E0u : fill;
    });
    WriteFont(root + "/font.bmp");

    DemoApp app;
    app.lastFrame = int(seconds * 100);
    if (!app.InitGraphics()) {
        std::fprintf(stderr, "kernel_demo: cannot open the window\n");
        return 1;
    }
    {
        // Everything made in this block is destroyed at its end, before UninitGraphics.
        KvOverlay sky(900);
        sky.InitKeyed("sky.bmp", false);
        sky.RegisterThis();
        KvOverlay panel(0);
        panel.InitKeyed("panel.bmp", false);
        panel.m_inWorld = 0;
        panel.SetScreenPos(0, 500);
        panel.SetGroup(-1);
        panel.RegisterThis();

        app.font.Init("font.bmp", kGlyphs);
        app.font.SetSpacing(1);
        // The shadow copies the already initialised font, so it shares its glyphs and spacing and
        // differs only in colour.
        app.shadow = app.font;
        app.shadow.SetColor(RGB(0, 0, 0));
        TextPanel text(app.font, app.shadow);
        text.InitBlank(1, 1);
        text.m_draw = 0;
        text.m_inWorld = 0;
        text.SetGroup(-2);
        text.RegisterThis();

        KvTiledOverlay strip(480);
        strip.InitKeyed("ball.bmp", true, 4, 1, 4);
        // Positions and velocities come from multiples of i taken modulo a range, so each velocity
        // component lies in -80..80 and the animation delays run from 120 to 240 in steps of 30.
        // Odd balls pass true as the second StartAnimation argument.
        for (int i = 0; i < 300; ++i) {
            auto ball = std::make_unique<KvSprite>();
            ball->InitCopy(strip, true);
            ball->SetScreenPos((i * 97) % 760, (i * 53) % 470);
            ball->SetVelocity((i * 37) % 161 - 80, (i * 59) % 161 - 80);
            ball->SetAnimationDelay(120 + i % 5 * 30);
            ball->StartAnimation(false, i % 2 == 1);
            app.balls.push_back(std::move(ball));
        }
        KvSprite turning(0);
        turning.InitKeyed("cab.bmp", true);
        turning.SetScreenPos(200, 200);
        turning.SetAngularVelocity(45);
        KvSprite mirrored(0);
        mirrored.InitKeyed("cab.bmp", true);
        mirrored.MirrorImage(true, false);
        mirrored.SetScreenPos(520, 200);

        KvProgressBar bar;
        bar.Init(200, 12);
        bar.SetParams(20, RGB(120, 230, 120), RGB(40, 60, 40));
        bar.m_inWorld = 0;
        bar.SetScreenPos(20, 570);
        bar.SetGroup(-2);
        bar.RegisterThis();
        // A pointer to a local in this block; it is reset after Execute, before the bar is
        // destroyed.
        app.bar = &bar;

        KvButton button;
        button.InitKeyed("button.bmp", false, KvButton::STYLE_PUSH);
        button.m_inWorld = 0;
        button.SetScreenPos(684, 552);
        button.SetGroup(-2);
        button.RegisterButton("demo");

        int status = app.Execute();
        std::printf("kernel_demo: %d frames, %d frames per second\n", app.frames, LUMEN::FramesPerSecond());
        // The balls are released inside the block, while the strip they were copied from still
        // exists.
        app.balls.clear();
        app.bar = nullptr;
        if (status != 0) return status;
    }
    app.UninitGraphics();
    return 0;
}
