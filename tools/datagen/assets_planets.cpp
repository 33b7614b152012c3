// Level art of planets 2 and 3: Zizaz7 (mines and factories, rust and teal) and
// DAZERIRED (space stations, deep blue and red).
#include "art.h"
#include "asset_list.h"
#include "rng.h"
#include "sheet.h"

#include <cmath>

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Level parts go through Alpha with the flag true; the backdrops call Alpha directly with false.
void Solid(Output& out, const std::string& name, const Canvas& c) {
    out.Alpha(name, c, true);
}

// Seeding by name makes each rock texture come out the same on every run.
Canvas Rock(int w, int h, Rgba base, const std::string& seed) {
    Canvas c(w, h, base);
    Rng rng(seed);
    // The gradient repaints the whole area, from 15 % lighter at the top to 20 % darker at the
    // bottom.
    c.VGradient(0, 0, w, h, Shade(base, 1.15), Shade(base, 0.8));
    // One speckle for every 300 px of area: a 32 x 400 wall gets 42.
    for (int i = 0; i < w * h / 300; ++i)
        c.FillCircle(rng.Range(0, w), rng.Range(0, h), rng.Range(2, 6), Shade(base, rng.Range(0.7, 1.2)));
    c.FrameRect(0, 0, w, h, pal::kInk);
    return c;
}

Canvas Girder(int w, int h, Rgba colour) {
    Canvas c(w, h);
    c.FillRect(0, 0, w, 4, colour);
    c.FillRect(0, h - 4, w, 4, colour);
    // Each square bay, h px wide, gets an X brace. A 300 x 20 girder has bays starting at x 0, 20,
    // up to 280.
    for (int x = 0; x < w; x += h) {
        c.Line(x, 2, x + h, h - 2, 2, Shade(colour, 0.8));
        c.Line(x + h, 2, x, h - 2, 2, Shade(colour, 0.8));
    }
    c.FrameRect(0, 0, w, h, pal::kInk);
    return c;
}

Canvas Deck(int w, int h, Rgba colour) {
    Canvas c(w, h, colour);
    c.VGradient(0, 0, w, h, Shade(colour, 1.25), Shade(colour, 0.7));
    // Rivets sit every 24 px from x 6, on the middle row.
    for (int x = 6; x < w; x += 24) c.FillCircle(x, h / 2.0, 2, Shade(colour, 0.5));
    c.FrameRect(0, 0, w, h, pal::kInk);
    return c;
}

// Cave or hall backdrop: a gradient with soft bands; cheap to store.
Canvas Hall(int w, int h, Rgba top, Rgba bottom, const std::string& seed, bool pipes) {
    Canvas c(w, h);
    c.VGradient(0, 0, w, h, top, bottom);
    Rng rng(seed);
    // w / 120 translucent dark bands: 6 on an 800 px backdrop, 16 on a 2000 px one.
    for (int i = 0; i < w / 120; ++i) {
        const int x = rng.Int(0, w - 1), bw = rng.Int(20, 60);
        c.FillRect(x, 0, bw, h, WithAlpha(Shade(bottom, 0.7), 60));
    }
    if (pipes)
        for (int y = 80; y < h; y += 140) {
            c.FillRect(0, y, w, 10, Rgb(70, 110, 110));
            c.FillRect(0, y, w, 2, Rgb(120, 170, 170));
        }
    return c;
}

void Zizaz7(Output& out) {
    const std::string z = "Art\\Zizaz7\\";
    out.Alpha(z + "shaft_bg.png", Hall(800, 1600, Rgb(60, 36, 30), Rgb(20, 40, 44), "shaft bg", false),
              false);
    out.Alpha(z + "factory_bg.png", Hall(2000, 700, Rgb(40, 60, 64), Rgb(70, 40, 30), "factory bg", true),
              false);
    out.Alpha(z + "lab_bg.png", Hall(1200, 2020, Rgb(30, 70, 70), Rgb(20, 36, 44), "lab bg", true), false);
    out.Alpha(z + "foundry_bg.png", Hall(1600, 800, Rgb(70, 30, 20), Rgb(120, 50, 20), "foundry bg", false),
              false);
    Solid(out, z + "rockwall.png", Rock(32, 400, pal::kRust, "rockwall"));
    Solid(out, z + "rockfloor.png", Rock(400, 40, Shade(pal::kRust, 0.8), "rockfloor"));
    Solid(out, z + "rockblock.png", Rock(300, 60, pal::kRust, "rockblock"));
    Solid(out, z + "girder.png", Girder(300, 20, pal::kTeal));
    Solid(out, z + "girder500.png", Girder(500, 20, pal::kTeal));
    Canvas lava(200, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            // The lava's surface rolls 3 px either side of row 6. Its colour runs from yellow at
            // the top to fully red from row 30 down.
            const double wave = 3 * std::sin(x * 0.09);
            if (y >= 6 + wave)
                lava.Set(x, y, Mix(Rgb(255, 200, 60), Rgb(200, 40, 10), std::min(1.0, y / 30.0)));
        }
    Solid(out, z + "Mine\\lava.png", lava);
    Canvas dust = MakeSheet({4, 1, 4, 96, 48}, [](Canvas& c, int f) {
        // A per-frame seed gives each frame different puffs while keeping them the same between
        // runs.
        Rng rng("dust" + std::to_string(f));
        for (int i = 0; i < 6; ++i)
            c.Glow(24 + rng.Range(0, 48), 16 + rng.Range(0, 16), rng.Range(12, 20),
                   WithAlpha(Rgb(170, 140, 110), 90), 1.5);
    });
    out.Alpha(z + "Mine\\dust.png", dust, false);

    const std::string f = z + "Factory\\";
    Canvas left(160, 40);
    left.FillRect(0, 4, 110, 32, pal::kSteel);
    left.FillRect(110, 14, 50, 12, pal::kSteelLight);
    left.FillRect(4, 8, 100, 4, pal::kSteelLight);
    left.Outline(pal::kInk);
    Solid(out, f + "piston_left.png", left);
    Canvas right(160, 40);
    right.FillRect(0, 10, 30, 20, pal::kSteelDark);
    right.FillRect(30, 2, 130, 36, Rgb(180, 120, 50));
    right.FillRect(34, 6, 120, 4, Rgb(220, 170, 90));
    right.Outline(pal::kInk);
    Solid(out, f + "piston_right.png", right);
    Canvas stat = MakeSheet({6, 1, 6, 32, 96}, [](Canvas& c, int fr) {
        Rng rng("static" + std::to_string(fr));
        double x = 16;
        // The bolt descends in 4 px steps. Each segment starts where the previous one ended and
        // ends within 10 px either side of x 16.
        for (int y = 0; y < 96; y += 4) {
            const double nx = 16 + rng.Range(-10, 10);
            c.Line(x, y, nx, y + 4, 2, Rgb(180, 240, 255));
            x = nx;
        }
    });
    Solid(out, f + "static.png", stat);
    Canvas ball = MakeSheet({4, 1, 4, 24, 24}, [](Canvas& c, int fr) {
        c.FillCircle(12, 12, 10, Rgb(230, 90, 60));
        // The hot spot orbits 5 px from the centre, a quarter turn per frame.
        c.FillCircle(12 + 5 * std::cos(fr * kPi / 2), 12 + 5 * std::sin(fr * kPi / 2), 3, Rgb(255, 220, 150));
        c.Outline(pal::kInk);
    });
    Solid(out, f + "ball.png", ball);
    Canvas scrambler = MakeSheet({4, 1, 4, 64, 64}, [](Canvas& c, int fr) {
        c.FillRect(8, 24, 48, 40, pal::kSteelDark);
        c.FillRect(30, 8, 4, 16, pal::kSteel);
        // The bar turns pi / 4 per frame. Its ends trace a flattened ellipse (radii 16 and 4), so
        // four frames cover a half turn.
        const double a = fr * kPi / 4;
        c.Line(32 - 16 * std::cos(a), 10 - 4 * std::sin(a), 32 + 16 * std::cos(a), 10 + 4 * std::sin(a), 3,
               pal::kTeal);
        // The lamp shows bright red on odd frames.
        c.FillRect(14, 32, 36, 10, fr % 2 ? pal::kRed : Rgb(90, 30, 30));
        c.Outline(pal::kInk);
    });
    Solid(out, f + "scrambler.png", scrambler);
    Solid(out, f + "deck240.png", Deck(240, 24, pal::kTeal));
    Solid(out, f + "metalwall.png", Deck(32, 350, Rgb(80, 90, 100)));
    Solid(out, f + "floor2000.png", Deck(2000, 36, Rgb(90, 80, 70)));

    const std::string l = z + "Lab\\";
    Canvas shield = MakeSheet({4, 1, 4, 160, 24}, [](Canvas& c, int fr) {
        for (int x = 0; x < 160; ++x) {
            // Column heights of 8 plus or minus 4 px are centred on row 12. The phase advances a
            // quarter cycle per frame.
            const double h = 8 + 4 * std::sin(x * 0.2 + fr * kPi / 2);
            c.FillRect(x, static_cast<int>(12 - h / 2), 1, static_cast<int>(h),
                       WithAlpha(Rgb(120, 255, 200), 230));
        }
    });
    Solid(out, l + "shield.png", shield);
    Solid(out, l + "labwall.png", Deck(32, 300, Rgb(70, 110, 110)));
    Solid(out, l + "chamberwall.png", Deck(32, 218, Rgb(70, 110, 110)));
    Solid(out, l + "ledge140.png", Deck(140, 24, Rgb(70, 110, 110)));
    Solid(out, l + "ledge248.png", Deck(248, 24, Rgb(70, 110, 110)));
    // The lab's floor either side of the well under the shaft.
    Solid(out, l + "labfloor520.png", Deck(520, 36, Rgb(90, 80, 70)));
}

Canvas Space(int w, int h, const std::string& seed, bool seamless) {
    Canvas c(w, h, Rgb(6, 8, 26));
    c.VGradient(0, 0, w, h, Rgb(8, 10, 40), Rgb(20, 6, 24));
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        const double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(150, 300);
        const Rgba col = WithAlpha(i % 2 ? Rgb(170, 40, 60) : Rgb(60, 80, 200), 45);
        c.Glow(x, y, r, col, 2);
        // For a wrapping backdrop, each nebula is also drawn a full width to the left and right,
        // so a glow cut by one edge continues at the other.
        if (seamless) {
            c.Glow(x - w, y, r, col, 2);
            c.Glow(x + w, y, r, col, 2);
        }
    }
    // One star per 2500 px of area (768 on 1600 x 1200). They are drawn from the same generator
    // after the nebulae, so they too follow the seed.
    for (int i = 0; i < w * h / 2500; ++i) {
        const int x = rng.Int(0, w - 1), y = rng.Int(0, h - 1);
        c.Set(x, y, Shade(Rgb(220, 220, 255), rng.Range(0.4, 1.0)));
    }
    return c;
}

void Dazerired(Output& out) {
    const std::string d = "Art\\DAZERIRED\\";
    out.Alpha(d + "space1.png", Space(1600, 1200, "space1", false), false);
    out.Alpha(d + "space2.png", Space(2400, 900, "space2", true), false);
    out.Alpha(d + "space3.png", Space(2000, 1000, "space3", false), false);
    Canvas module(240, 60);
    module.FillRoundRect(0, 0, 240, 60, 10, Rgb(60, 70, 120));
    module.FillRect(0, 0, 240, 4, Rgb(200, 60, 70));
    // Lit windows sit every 30 px from x 20, at x 20 through 200.
    for (int x = 20; x < 230; x += 30) module.FillRect(x, 22, 14, 10, Rgb(255, 210, 140));
    module.Outline(pal::kInk);
    Solid(out, d + "module.png", module);
    Solid(out, d + "hullwall.png", Deck(32, 500, Rgb(60, 64, 100)));
    Solid(out, d + "hullfloor.png", Deck(400, 40, Rgb(60, 64, 100)));
    Canvas moon(200, 200);
    moon.FillCircle(100, 100, 98, Rgb(170, 160, 170));
    Rng rng("moon craters");
    for (int i = 0; i < 14; ++i)
        moon.FillCircle(rng.Range(40, 160), rng.Range(40, 160), rng.Range(5, 16), Rgb(130, 120, 135));
    // Clearing everything beyond radius 98 trims the rim, including any crater that would reach
    // past it.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (std::hypot(x + 0.5 - 100, y + 0.5 - 100) > 98) moon.Set(x, y, kClear);
    moon.Bevel(1.2, 0.7);
    Solid(out, d + "moon.png", moon);
    Canvas hole = MakeSheet({4, 1, 4, 96, 96}, [](Canvas& c, int fr) {
        // Three arms, 120 degrees apart, each of 100 dots. The angle grows 5 radians along an arm,
        // and the spiral turns pi / 6 per frame.
        for (int arm = 0; arm < 3; ++arm)
            for (double t = 0; t < 1; t += 0.01) {
                const double a = arm * 2 * kPi / 3 + t * 5 + fr * kPi / 6;
                c.FillCircle(48 + 44 * t * std::cos(a), 48 + 44 * t * std::sin(a), 3, Rgb(150, 60, 200));
            }
        // The black core covers where the arms begin.
        c.FillCircle(48, 48, 14, Rgb(0, 0, 0));
    });
    Solid(out, d + "blackhole.png", hole);
    Canvas guard = MakeSheet({4, 1, 4, 40, 40}, [](Canvas& c, int fr) {
        c.FillPolygon({{20, 2}, {38, 20}, {20, 38}, {2, 20}}, Rgb(180, 30, 40));
        c.FillCircle(20, 20, 7, fr % 2 ? Rgb(255, 220, 80) : Rgb(255, 120, 40));
        c.Outline(pal::kInk);
    });
    Solid(out, d + "guard.png", guard);
    Canvas voidStrip(200, 20);
    // The comparison converts to 0 or 1, so every seventh column starts 1 px lower.
    for (int x = 0; x < 200; ++x) voidStrip.FillRect(x, 4 + (x % 7 == 0), 1, 16, Rgb(120, 20, 160));
    Solid(out, d + "void.png", voidStrip);
}

} // namespace

// Each planet function writes all of that planet's files; it is listed under the first one it
// writes.
void AddPlanetArtAssets(AssetList& list) {
    list.push_back({"Art\\Zizaz7\\shaft_bg.png", Zizaz7});
    list.push_back({"Art\\DAZERIRED\\space1.png", Dazerired});
}

} // namespace datagen
