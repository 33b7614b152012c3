// Effects: beams, sparks, puffs, glows, the police robot and the tow beam.
#include "art.h"
#include "asset_list.h"
#include "rng.h"
#include "sheet.h"

#include <cmath>

namespace datagen {

namespace {

// Writes a 20-frame sheet in one beam colour. n only picks the file names: beamsolidN for the
// picture and beamN for the mask.
void Beam(Output& out, int n, Rgba colour) {
    // Frame 0 brightest (the middle of a beam) .. 19 faint (its ends).
    Canvas sheet = MakeSheet({20, 1, 20, 12, 12}, [&](Canvas& c, int f) {
        // k falls linearly from 1 at frame 0 to 0.05 at frame 19. It scales both the coloured glow
        // (alpha 255 → about 12) and the white core (220 → 11).
        const double k = 1.0 - f / 20.0;
        c.Glow(6, 6, 6, WithAlpha(colour, static_cast<int>(255 * k)), 1.2);
        c.Glow(6, 6, 3, WithAlpha(pal::kWhite, static_cast<int>(220 * k)), 1.0);
    });
    const std::string i = std::to_string(n);
    out.Masked("Fx\\beamsolid" + i + ".bmp", "Fx\\beam" + i + ".bmp", sheet, false);
}

void Sparkle(Output& out) {
    // 0..7 sparks, 8..11 a bright twinkle (bursts).
    Canvas sheet = MakeSheet({4, 3, 12, 8, 8}, [](Canvas& c, int f) {
        if (f < 8) {
            // Only f % 4 sets the radius, from 1.5 to 3.3, so sparks 4..7 repeat the sizes of
            // 0..3.
            const double r = 1.5 + (f % 4) * 0.6;
            c.Glow(4, 4, r + 1.5, WithAlpha(Rgb(255, 220, 120), 230), 1.0);
            c.Set(4, 4, pal::kWhite);
        } else {
            // The twinkle's cross arms grow from 1 to 4 pixels over frames 8..11.
            const int arm = 1 + (f - 8);
            c.FillRect(4 - arm, 4, 2 * arm, 1, pal::kWhite);
            c.FillRect(4, 4 - arm, 1, 2 * arm, pal::kWhite);
            c.Glow(4.5, 4.5, 3, WithAlpha(Rgb(200, 240, 255), 255), 1);
        }
    });
    out.Masked("Fx\\sparkle.bmp", "Fx\\sparkle_mask.bmp", sheet, false);
}

void HotGas(Output& out) {
    // 0 white-hot .. 3 grey smoke.
    const Rgba colours[4] = {Rgb(255, 250, 220), Rgb(255, 190, 80), Rgb(200, 90, 40), Rgb(110, 110, 110)};
    Canvas sheet = MakeSheet({4, 1, 4, 16, 16}, [&](Canvas& c, int f) {
        // The radius grows from 5 to 8 and the alpha drops 230, 200, 170, 140 as the gas cools to
        // smoke.
        c.Glow(8, 8, 5 + f, WithAlpha(colours[f], 230 - f * 30), 1.0);
    });
    out.Masked("hotgas.bmp", "hotgas_mask.bmp", sheet, false);
}

void StarBurst(Output& out) {
    // Frame by distance from the centre: 0 a dim dot .. 19 a large bright star.
    Canvas sheet = MakeSheet({20, 1, 20, 8, 8}, [](Canvas& c, int f) {
        // k = f / 19 mixes the colour from dim blue to white. Frames 0..5 are single pixels, with
        // a shaded left neighbour from frame 3. Later frames are a cross whose arm is 1 + int(3k)
        // (f = 6 → 1, f = 19 → 4), plus a 3 x 3 core after frame 12.
        const double k = f / 19.0;
        const Rgba col = Mix(Rgb(60, 70, 120), pal::kWhite, k);
        if (f < 6) {
            c.Set(4, 4, col);
            if (f >= 3) c.Set(3, 4, Shade(col, 0.6));
            return;
        }
        const int arm = 1 + static_cast<int>(k * 3);
        c.FillRect(4 - arm, 4, 2 * arm + 1, 1, col);
        c.FillRect(4, 4 - arm, 1, 2 * arm + 1, col);
        if (f > 12) c.FillRect(3, 3, 3, 3, col);
    });
    out.Keyed("star.bmp", sheet);
}

void Teleport(Output& out) {
    // 0..1 falling sparkle, 2..3 after the bounce.
    Canvas sheet = MakeSheet({4, 1, 4, 6, 6}, [](Canvas& c, int f) {
        // Frames 0..1 are cool blue and 2..3 warm. Even frames draw a plus and odd frames a
        // square, so each pair flickers between the two shapes.
        const Rgba col = f < 2 ? Rgb(150, 230, 255) : Rgb(255, 230, 150);
        if (f % 2 == 0) {
            c.FillRect(2, 0, 2, 6, col);
            c.FillRect(0, 2, 6, 2, col);
        } else {
            c.FillRect(1, 1, 4, 4, col);
        }
        c.Set(2, 2, pal::kWhite);
        c.Set(3, 3, pal::kWhite);
    });
    out.Masked("teleportsolid.bmp", "teleport1.bmp", sheet, true);
}

void PassengerGlow(Output& out) {
    Canvas sheet = MakeSheet({6, 1, 6, 48, 56}, [](Canvas& c, int f) {
        // The glow alpha climbs in sixths, from 200 × 1/6 ≈ 33 at frame 0 to 200 at frame 5.
        const double k = (f + 1) / 6.0;
        c.Glow(24, 34, 22, WithAlpha(Rgb(255, 240, 150), static_cast<int>(200 * k)), 1.6);
    });
    out.Masked("passengerglow.png", "passengerglow_mask.bmp", sheet, false);
}

void Robocop(Output& out) {
    // A hovering police robot; its roof light blinks red and blue.
    Canvas sheet = MakeSheet({6, 1, 6, 48, 48}, [](Canvas& c, int f) {
        c.FillRoundRect(10, 14, 28, 22, 6, Rgb(40, 60, 140));
        c.FillRect(14, 19, 20, 7, Rgb(20, 24, 40));
        c.FillRect(17, 21, 5, 3, pal::kCyan);
        c.FillRect(26, 21, 5, 3, pal::kCyan);
        PixelFont::DrawGlyph(c, 21, 28, 'P', 1, pal::kWhite);
        c.FillRect(20, 10, 8, 4, pal::kSteel);
        // Even frames light the left lamp red and odd frames the right lamp blue; the unlit lamp
        // is drawn in its dark colour.
        const bool red = f % 2 == 0;
        c.FillRect(16, 6, 7, 4, red ? pal::kRed : Rgb(60, 20, 20));
        c.FillRect(25, 6, 7, 4, red ? Rgb(20, 20, 60) : Rgb(60, 120, 255));
        // Hover pod and arms.
        c.FillEllipse(24, 40, 10, 4, pal::kSteelDark);
        c.FillRect(5, 20, 5, 10, pal::kSteel);
        c.FillRect(38, 20, 5, 10, pal::kSteel);
        c.Outline(pal::kInk);
        // The halo is added last, centred on whichever lamp is lit (x = 19 or x = 28).
        c.Glow(red ? 19 : 28, 8, 6, WithAlpha(red ? Rgb(255, 80, 80) : Rgb(100, 150, 255), 150), 2);
    });
    out.Masked("Robocop.png", "Robocop_mask.bmp", sheet, false);
    Canvas glow = MakeSheet({4, 1, 4, 96, 96}, [](Canvas& c, int f) {
        // The glow sheet widens from radius 24 to 45 while its alpha rises from 120 to 210.
        c.Glow(48, 48, 24 + f * 7, WithAlpha(Rgb(90, 140, 255), 120 + f * 30), 1.5);
    });
    out.Masked("robocop_glow.png", "robocop_glow_mask.bmp", glow, false);
}

void TractorBeam(Output& out) {
    Canvas sheet = MakeSheet({5, 1, 5, 8, 8}, [](Canvas& c, int f) {
        // The colour moves from pale blue at frame 0 to white at frame 4, while the radius grows
        // from 2.5 to 3.9.
        c.Glow(4, 4, 2.5 + f * 0.35, WithAlpha(Mix(Rgb(120, 200, 255), pal::kWhite, f / 4.0), 255), 1.0);
    });
    out.Masked("tractorbeam.png", "tractorbeam_mask.bmp", sheet, false);
}

void RainPellet(Output& out) {
    Canvas c(8, 12);
    // A single diagonal streak runs from the top right to the bottom left.
    c.Line(6.5, 0.5, 1.5, 11.5, 1.5, Rgb(170, 200, 255));
    out.Keyed("rainpellet.png", c);
}

} // namespace

void AddEffectAssets(AssetList& list) {
    list.push_back({"Fx\\beamsolid1.bmp", [](Output& out) { Beam(out, 1, pal::kCyan); }});
    list.push_back({"Fx\\beamsolid2.bmp", [](Output& out) { Beam(out, 2, Rgb(255, 60, 50)); }});
    list.push_back({"Fx\\sparkle.bmp", Sparkle});
    list.push_back({"hotgas.bmp", HotGas});
    list.push_back({"star.bmp", StarBurst});
    list.push_back({"teleportsolid.bmp", Teleport});
    list.push_back({"passengerglow.png", PassengerGlow});
    list.push_back({"Robocop.png", Robocop});
    list.push_back({"tractorbeam.png", TractorBeam});
    list.push_back({"rainpellet.png", RainPellet});
}

} // namespace datagen
