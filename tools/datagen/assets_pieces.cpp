// Pictures of the piece templates' tile groups: fuel sign, trigger switch, sliding
// gates, mine, projector, beacon and crate.
#include "art.h"
#include "asset_list.h"
#include "sheet.h"

#include <cmath>

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Frame 0 is the unlit sign, dim green with a grey letter. Frame 1 is lit: bright plate and letter
// with a glow.
void FuelSign(Output& out) {
    Canvas sheet = MakeSheet({2, 1, 2, 24, 40}, [](Canvas& c, int f) {
        c.FillRect(10, 24, 4, 16, pal::kSteel);
        Plate(c, 1, 1, 22, 24, f ? Rgb(40, 170, 70) : Rgb(30, 70, 40), 4);
        PixelFont::DrawCentred(c, 12, 13, "F", Label(2, f ? Rgb(255, 255, 200) : Rgb(120, 150, 120)));
        if (f) c.Glow(12, 13, 11, WithAlpha(Rgb(200, 255, 180), 60), 2);
    });
    out.Masked("Sprites\\fuelsign.png", "Sprites\\fuelsign_mask.bmp", sheet, true);
}

void Switch(Output& out) {
    // Floor lever: 0 red leaning left, 1 green leaning right.
    Canvas sheet = MakeSheet({2, 1, 2, 40, 16}, [](Canvas& c, int f) {
        c.FillRect(2, 10, 36, 6, pal::kSteelDark);
        c.FillRect(2, 10, 36, 1, pal::kSteelLight);
        // The lever pivots at (20, 11) and its knob tip sits at x 10 or x 30.
        const double tip = f ? 30 : 10;
        c.Line(20, 11, tip, 3, 2, pal::kSteelLight);
        c.FillCircle(tip, 3, 3, f ? pal::kGreen : pal::kRed);
        // This dark block covers the lever's pivot on the base.
        c.FillRect(16, 9, 8, 3, pal::kInk);
        c.Outline(pal::kInk);
    });
    out.Masked("Sprites\\switch.png", "Sprites\\switch_mask.bmp", sheet, true);
}

// Gate frames: 0 fully open .. 10 fully closed. Open, only the blocks at its two ends are left:
// posts along its sides would lie across the way through it (and are solid to the cab).
Canvas GateFrame(int f, int w, int h) {
    Canvas c(w, h);
    // The 6 px end blocks at the top and bottom are drawn in every frame, including the fully open
    // one.
    for (int y : {0, h - 6}) {
        c.FillRect(0, y, w, 6, pal::kSteelDark);
        c.FrameRect(0, y, w, 6, pal::kInk);
    }
    // Integer arithmetic: for h 128, frame 5 fills 116 * 5 / 10 = 58 rows, and frame 10 fills all
    // 116 rows between the end blocks.
    const int fill = (h - 12) * f / 10;
    for (int y = 6; y < 6 + fill; ++y) {
        // The fill switches between yellow and dark every 4 rows.
        c.FillRect(1, y, w - 2, 1, ((y / 4) % 2) ? Rgb(200, 170, 40) : Rgb(40, 40, 40));
    }
    return c;
}

void Sliders(Output& out) {
    Canvas v = MakeSheet({11, 1, 11, 32, 128}, [](Canvas& c, int f) { c = GateFrame(f, 32, 128); });
    out.Masked("Sprites\\vslider.png", "Sprites\\vslider_mask.bmp", v, true);
    Canvas h = MakeSheet({11, 1, 11, 128, 32}, [](Canvas& c, int f) {
        // The horizontal gate transposes the vertical frame, so its end blocks become its left and
        // right columns.
        const Canvas g = GateFrame(f, 32, 128);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 128; ++x) c.Set(x, y, g.Get(y, x)); // turned on its side
    });
    out.Masked("Sprites\\hslider.png", "Sprites\\hslider_mask.bmp", h, true);
}

void Mine(Output& out) {
    // 0..3 pulsing glow, 4 at rest.
    Canvas sheet = MakeSheet({5, 1, 5, 32, 32}, [](Canvas& c, int f) {
        // Eight spikes, 45 degrees apart, radiate 14 px from the centre.
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            c.Line(16, 16, 16 + 14 * std::cos(a), 16 + 14 * std::sin(a), 2, pal::kSteelLight);
        }
        c.FillCircle(16, 16, 10, Rgb(60, 60, 70));
        c.FillCircle(13, 13, 3, Rgb(110, 110, 120));
        // glow is sin((f + 1) pi / 4): about 0.71, 1, 0.71 and 0 for frames 0 to 3. Frame 4 is
        // forced to 0.
        const double glow = f == 4 ? 0 : std::sin((f + 1) / 4.0 * kPi);
        c.FillCircle(16, 16, 3, Mix(Rgb(120, 20, 20), Rgb(255, 60, 40), glow));
        c.Outline(pal::kInk);
    });
    out.Masked("Sprites\\mine.png", "Sprites\\mine_mask.bmp", sheet, true);
}

void Projector(Output& out) {
    Canvas c(8, 8);
    c.FillRect(1, 3, 6, 5, pal::kSteel);
    c.FillRect(3, 1, 2, 2, pal::kCyan);
    // Unlike the other pieces, the projector is written as a plain picture with no mask.
    out.Picture("Sprites\\projector.png", c);
}

void Beacon(Output& out) {
    Canvas sheet = MakeSheet({4, 1, 4, 16, 32}, [](Canvas& c, int f) {
        c.FillRect(6, 12, 4, 20, pal::kSteel);
        c.FillRect(3, 10, 10, 3, pal::kSteelDark);
        // The lamp's brightness runs 1, 0.5, 0.15, 0.5. Only frame 0 passes the 0.9 test and gets
        // the halo.
        const double lit = f == 0 ? 1.0 : f == 1 ? 0.5 : f == 2 ? 0.15 : 0.5;
        c.FillCircle(8, 6, 4, Mix(Rgb(90, 20, 20), Rgb(255, 60, 40), lit));
        if (lit > 0.9) c.Glow(8, 6, 8, WithAlpha(Rgb(255, 120, 90), 120), 2);
    });
    out.Masked("Sprites\\beacon.png", "Sprites\\beacon_mask.bmp", sheet, true);
}

void Crate(Output& out) {
    Canvas c(32, 32, Rgb(170, 120, 60));
    // A 3 px darker border goes down first. The diagonal braces are drawn over it, and a 1 px ink
    // border comes last.
    c.FrameRect(0, 0, 32, 32, Rgb(110, 70, 30), 3);
    c.Line(3, 3, 28, 28, 3, Rgb(120, 80, 40));
    c.Line(28, 3, 3, 28, 3, Rgb(120, 80, 40));
    c.FrameRect(0, 0, 32, 32, pal::kInk);
    out.Masked("Sprites\\crate.png", "Sprites\\crate_mask.bmp", c, true);
}

} // namespace

// Each piece is keyed by the first file it writes. Sliders writes both the vertical and the
// horizontal gate under the vslider key.
void AddPieceAssets(AssetList& list) {
    list.push_back({"Sprites\\fuelsign.png", FuelSign});
    list.push_back({"Sprites\\switch.png", Switch});
    list.push_back({"Sprites\\vslider.png", Sliders});
    list.push_back({"Sprites\\mine.png", Mine});
    list.push_back({"Sprites\\projector.png", Projector});
    list.push_back({"Sprites\\beacon.png", Beacon});
    list.push_back({"Sprites\\crate.png", Crate});
}

} // namespace datagen
