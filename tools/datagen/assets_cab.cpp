// The cab and what flies with it: the tile groups of tiles.dat that start-up makes
// (cab, damaged cab, explosion, debris, jets, bonuses, balloons, pad numbers,
// transporter field) and the landing gear and tow glow.
#include "art.h"
#include "asset_list.h"
#include "rng.h"
#include "sheet.h"

#include "common/game_rules.h"

#include <cmath>

namespace datagen {

namespace {

// Used for the angles that place explosion puffs and sparks on circles and for the points of the
// bonus star.
constexpr double kPi = 3.14159265358979323846;

// Frame 0 right, 1..10 the half-turn to the left, 11 left, 12..21 the turn back.
Canvas CabSheet(bool damaged) {
    // Frame f gets turn f * 180 / 11, so frame 0 is 0 (right), frame 11 is 180 (left), and frames
    // 12..21 go on past 180 (frame 16 gets about 261.8), carrying the turn round towards the right
    // again. The damaged flag is captured so both sheets share one layout.
    return MakeSheet({11, 2, 22, game_rules::kCabWidth, game_rules::kCabHeight},
                     [damaged](Canvas& c, int f) { c = DrawCab(f * 180.0 / 11.0, damaged); });
}

// Writes the intact and the damaged cab sheets, each with its mask; the asset list names this
// entry after the first file, taxi.png.
void Taxi(Output& out) {
    out.Masked("Sprites\\taxi.png", "Sprites\\taxi_mask.bmp", CabSheet(false), true);
    out.Masked("Sprites\\taxi_damaged.png", "Sprites\\taxi_damaged_mask.bmp", CabSheet(true), true);
}

void Explosion(Output& out) {
    // Played once at 50 ms; the fireball is centred at (32, 18) and the last frame is empty.
    Canvas sheet = MakeSheet({8, 1, 8, 64, 48}, [](Canvas& c, int f) {
        if (f == 7) return;
        // Rng is built fresh with a name made from the frame number, so each frame draws from its
        // own seeded sequence rather than one shared across frames.
        Rng rng("explosion" + std::to_string(f));
        // grow reaches full size by the third frame (f = 0 → 1/3, 1 → 2/3, 2 on → 1); fade holds 1
        // for frames 0..2, then drops 0.2 a frame, from 0.8 at f = 3 to 0.2 at f = 6.
        const double grow = std::min(1.0, (f + 1) / 3.0);
        const double fade = f < 3 ? 1.0 : 1.0 - (f - 2) / 5.0;
        // The radius follows grow, from about 14.7 px in frame 0 to 24 px from frame 2 on;
        // vertical offsets below are squashed by 0.7, so the cloud is wider than it is tall.
        const double r = 10 + 14 * grow;
        // Dark smoke behind, growing as the fire dies.
        for (int i = 0; i < 5; ++i) {
            // Smoke sits 4..0.7r from the centre. Its alpha rises with f / 3 + 0.2 (capped at 1)
            // while fade pulls it down: f = 0 gives 230 × 0.2 = 46, and f = 3 gives 230 × 0.8 =
            // 184.
            const double a = rng.Range(0, 2 * kPi), d = rng.Range(4, r * 0.7);
            c.Glow(32 + d * std::cos(a), 18 + d * std::sin(a) * 0.7, r * 0.6,
                   WithAlpha(Rgb(70, 60, 60), static_cast<int>(230 * std::min(1.0, f / 3.0 + 0.2) * fade)),
                   0.6);
        }
        // Fire puffs, white-hot at first.
        const Rgba fire = f < 2 ? Rgb(255, 240, 170) : f < 4 ? Rgb(255, 170, 50) : Rgb(220, 80, 30);
        for (int i = 0; i < 8; ++i) {
            // Fire puffs stay within 0.55r of the centre and are drawn after the smoke so they
            // cover it.
            const double a = rng.Range(0, 2 * kPi), d = rng.Range(0, r * 0.55);
            c.Glow(32 + d * std::cos(a), 18 + d * std::sin(a) * 0.7, r * rng.Range(0.3, 0.5),
                   WithAlpha(fire, static_cast<int>(255 * fade)), 0.5);
        }
        // A white-hot core appears only in the first three frames, while fade is still 1.
        if (f < 3) c.Glow(32, 18, r * 0.45, WithAlpha(pal::kWhite, 255), 0.6);
        // Sparks flying out.
        for (int i = 0; i < 10; ++i) {
            // Sparks land at 0.8..1.3 of the radius, mostly outside the fire, as 2 x 2 squares
            // whose positions are truncated to whole pixels.
            const double a = rng.Range(0, 2 * kPi), d = r * rng.Range(0.8, 1.3);
            c.FillRect(static_cast<int>(32 + d * std::cos(a)), static_cast<int>(18 + d * std::sin(a) * 0.7),
                       2, 2, WithAlpha(Rgb(255, 230, 120), static_cast<int>(255 * fade)));
        }
    });
    out.Masked("Sprites\\explosion.png", "Sprites\\explosion_mask.bmp", sheet, false);
}

void Debris(Output& out) {
    // Three fragments of four tumbling frames each (the template's ranges 0-3, 4-7, 8-11):
    // a yellow panel, a wheel, a piece of window.
    Canvas sheet = MakeSheet({12, 1, 12, 12, 12}, [](Canvas& c, int f) {
        // Each fragment is drawn unrotated on its own 12 x 12 canvas and outlined there. The cell
        // is then replaced by the rotated copy, so the outline turns with the piece.
        Canvas piece(12, 12);
        // f / 4 picks the fragment (0..3 panel, 4..7 wheel, 8..11 window through default), and f %
        // 4 below picks the quarter turn: 0, 90, 180 or 270 degrees.
        switch (f / 4) {
        case 0:
            piece.FillPolygon({{2, 4}, {9, 3}, {10, 7}, {3, 8}}, pal::kCab);
            piece.FillRect(4, 5, 3, 1, pal::kInk);
            break;
        case 1:
            piece.FillCircle(6, 6, 4, pal::kSteelDark);
            piece.FillRect(5, 3, 2, 2, pal::kSteelLight);
            break;
        default:
            piece.FillPolygon({{3, 3}, {9, 5}, {5, 9}}, pal::kGlass);
            break;
        }
        piece.Outline(pal::kInk);
        c = piece.Rotated((f % 4) * 90.0);
    });
    out.Masked("Sprites\\debris.png", "Sprites\\debris_mask.bmp", sheet, true);
}

// One flame pointing left from a nozzle at the right edge, length 0..1 of the cell.
Canvas Flame(int w, int h, double length, bool turbo, bool sputter, const std::string& seed) {
    Canvas c(w, h);
    Rng rng(seed);
    const Rgba outer = turbo ? Rgb(80, 120, 255) : Rgb(255, 110, 30);
    const Rgba mid = turbo ? Rgb(150, 210, 255) : Rgb(255, 200, 60);
    const Rgba core = Rgb(255, 255, 240);
    // The flame length in pixels is at least 3. For w = 24 it is 0.3 × 23 = 6.9 at length 0.3 and
    // about 22.8 at length 0.99.
    const double len = std::max(3.0, length * (w - 1));
    const double cy = h / 2.0;
    // Each layer is a five-point spear. Its base spans the right edge at full half-height, it
    // narrows slightly at 35% of its length, and it meets at a point l px left of the edge.
    auto flameShape = [&](double l, double half, Rgba col) {
        c.FillPolygon({{static_cast<double>(w), cy - half},
                       {w - l * 0.35, cy - half * 0.9},
                       {w - l, cy},
                       {w - l * 0.35, cy + half * 0.9},
                       {static_cast<double>(w), cy + half}},
                      col);
    };
    // Layers go outer, mid, core, so each smaller and brighter one is painted over the one before.
    flameShape(len, h * 0.42, WithAlpha(outer, 200));
    flameShape(len * 0.7, h * 0.3, WithAlpha(mid, 230));
    flameShape(len * 0.35, h * 0.16, core);
    if (sputter) {
        // A misfire: broken flame with dark puffs.
        for (int i = 0; i < 4; ++i) {
            // A sputter punches four 2 px wide, full-height gaps at random columns, then adds a
            // smoke puff near the tip at 0.8 of the flame's length.
            const int x = rng.Int(0, w - 4);
            c.FillRect(x, 0, 2, h, kClear);
        }
        c.FillCircle(w - len * 0.8, cy + rng.Range(-1, 1), 2, WithAlpha(Rgb(70, 60, 60), 220));
    }
    return c;
}

void Jets(Output& out, bool turbo) {
    const std::string suffix = turbo ? "_turbo" : "";
    // JetX: 0..3 flame to the left growing, 4..7 to the right, 8..15 the same as sputter frames.
    Canvas jx = MakeSheet({16, 1, 16, 24, 12}, [&](Canvas& c, int f) {
        // k = f % 4 sets the length fraction to 0.3, 0.53, 0.76 or 0.99. Frames 8..15 repeat the
        // pattern with sputter set, and (f % 8) < 4 keeps the first four of each eight pointing
        // left while mirroring the next four.
        const int k = f % 4;
        Canvas left = Flame(24, 12, 0.3 + 0.23 * k, turbo, f >= 8, "jetx" + suffix + std::to_string(f));
        c = (f % 8) < 4 ? left : left.MirrorX();
    });
    out.Masked("Sprites\\jetx" + suffix + ".png", "Sprites\\jetx" + suffix + "_mask.bmp", jx, false);
    // JetY: 0..3 flame down (nozzle at the top), 4..7 up, 8..15 sputter.
    Canvas jy = MakeSheet({16, 1, 16, 12, 24}, [&](Canvas& c, int f) {
        // The vertical jets draw the same 24 x 12 horizontal flame under their own seed name and
        // rotate it into a 12 x 24 cell.
        const int k = f % 4;
        Canvas left = Flame(24, 12, 0.3 + 0.23 * k, turbo, f >= 8, "jety" + suffix + std::to_string(f));
        Canvas down(12, 24);
        // Turn the left-pointing flame so that it points down (nozzle at the top).
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 12; ++x) down.Set(x, y, left.Get(23 - y, x));
        // down(x, y) takes left(23 - y, x). Row 0 of the cell therefore reads the flame's
        // rightmost column, the nozzle, so the flame hangs down. MirrorY then gives the upward
        // frames 4..7 and 12..15.
        c = (f % 8) < 4 ? down : down.MirrorY();
    });
    out.Masked("Sprites\\jety" + suffix + ".png", "Sprites\\jety" + suffix + "_mask.bmp", jy, false);
}

void LandingGear(Output& out) {
    // 0..9 facing right from retracted (0, empty) to out (9); 10..19 facing left.
    // Below row 12 only the two 4 x 2 feet exist, one in each lower quarter: a
    // touch-down needs both and nothing else may sink into the pad.
    using namespace game_rules;
    // allOut is the index of the fully extended frame, so footY runs from 0 at frame 0 to kFootTop
    // at the last frame, rounded to whole pixels.
    constexpr int allOut = kGearFrames - 1;
    auto right = [](int k) {
        Canvas c(kCabWidth, kGearHeight);
        // Frame 0 is returned as the blank canvas: the gear is fully retracted.
        if (k == 0) return c;
        const int footY = static_cast<int>(std::lround(double(kFootTop) * k / allOut));
        // The two feet sit at x = 10 and x = 42, each 4 px wide, and each gets a two-tone strut: a
        // dark column at fx with a light two-pixel column to its right.
        for (int fx : {10, 42}) {
            // Struts span at most the 10 rows above the foot and are clamped to rows 0..11, so
            // only the feet reach row 12 or below. In early frames bottom < top, and no strut is
            // drawn.
            const int top = std::max(0, footY - 10), bottom = std::min(11, footY - 1);
            if (bottom >= top) c.FillRect(fx + 1, top, 2, bottom - top + 1, pal::kSteelLight);
            if (bottom >= top) c.FillRect(fx, top, 1, bottom - top + 1, pal::kSteelDark);
            c.FillRect(fx, footY, 4, kFootHeight, pal::kInk);
        }
        return c;
    };
    Canvas sheet = MakeSheet({5, 4, 2 * kGearFrames, kCabWidth, kGearHeight}, [&](Canvas& c, int f) {
        // Frames 0..kGearFrames-1 face right. The rest mirror the same extension step, so frame
        // kGearFrames + k matches frame k facing left.
        c = f < kGearFrames ? right(f) : right(f - kGearFrames).MirrorX();
    });
    out.Masked("landinggear.png", "landinggear_mask.bmp", sheet, true);
}

void TaxiGlow(Output& out) {
    // Frame 0 for a cab facing left, 1 facing right; brighter towards the nose.
    Canvas rightGlow(96, 64);
    // The wide soft glow is centred. The second, smaller and paler glow is shifted right to x =
    // 62, so the right-facing frame is brighter at the nose.
    rightGlow.Glow(48, 32, 44, WithAlpha(Rgb(120, 200, 255), 170), 1.6);
    rightGlow.Glow(62, 32, 22, WithAlpha(Rgb(200, 240, 255), 120), 1.5);
    Canvas sheet = LayoutSheet({2, 1, 2, 96, 64}, {rightGlow.MirrorX(), rightGlow});
    out.Masked("taxiglow.png", "taxiglow_mask.bmp", sheet, false);
}

// Draws bonus kind 0..5 into the 28 x 28 cell that Bonuses gives it. Any kind past 4 becomes the
// star, and the ink outline is added after whichever picture was drawn.
void BonusItem(Canvas& c, int kind) {
    switch (kind) {
    case 0: // fuel can
        c.FillRoundRect(6, 7, 16, 18, 3, pal::kRed);
        c.FillRect(15, 3, 5, 5, pal::kSteel);
        c.Line(8, 9, 20, 23, 2, Shade(pal::kRed, 0.7));
        PixelFont::DrawGlyph(c, 9, 12, 'F', 1, pal::kWhite);
        break;
    case 1: // coin
        c.FillCircle(14, 14, 11, pal::kGold);
        c.Ring(14, 14, 8, 9.5, Shade(pal::kGold, 0.75));
        PixelFont::DrawGlyph(c, 9, 8, '$', 2, Shade(pal::kGold, 0.6));
        break;
    case 2: // wrench
        c.Line(7, 21, 18, 10, 4, pal::kSteelLight);
        c.FillCircle(19, 9, 6, pal::kSteelLight);
        c.FillCircle(22, 6, 3, kClear);
        // Every pixel whose centre lies within 3 px of (22, 6) is set to kClear directly, cutting
        // the open jaw out of the wrench head.
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x)
                if (std::hypot(x + 0.5 - 22, y + 0.5 - 6) < 3) c.Set(x, y, kClear);
        break;
    case 3: // leaf
        c.FillEllipse(14, 13, 8, 11, pal::kGreen);
        c.Line(14, 4, 14, 25, 1, Shade(pal::kGreen, 0.6));
        c.Line(14, 12, 19, 8, 1, Shade(pal::kGreen, 0.6));
        c.Line(14, 17, 9, 13, 1, Shade(pal::kGreen, 0.6));
        break;
    case 4: { // tiny cab
        // The tiny cab crops rows 8..33 (the body rows DrawCab uses) from a right-facing,
        // undamaged cab. It shrinks them to 26 x 11 and places them at (1, 9).
        Canvas cab = DrawCab(0, false).Crop(0, 8, 64, 26).Scaled(26, 11);
        c.Blit(cab, 1, 9);
        break;
    }
    default: { // star
        std::vector<Pt> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten points start at the top (-90 degrees) and step by 36 degrees, alternating radius
            // 12.5 for even i (the tips) and 5.5 for odd i (the notches).
            const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 5.5 : 12.5;
            pts.push_back({14 + r * std::cos(a), 14.5 + r * std::sin(a)});
        }
        c.FillPolygon(pts, pal::kGold);
        break;
    }
    }
    c.Outline(pal::kInk);
}

void Bonuses(Output& out) {
    // Frame f draws bonus kind f, so the sheet holds the fuel can, coin, wrench, leaf, tiny cab
    // and star in that order.
    Canvas items = MakeSheet({6, 1, 6, 28, 28}, [](Canvas& c, int f) { BonusItem(c, f); });
    out.Masked("Sprites\\bonuses.png", "Sprites\\bonuses_mask.bmp", items, true);
    const Rgba colours[6] = {pal::kRed,   pal::kGold,        Rgb(70, 120, 230),
                             pal::kGreen, Rgb(250, 230, 60), Rgb(170, 80, 220)};
    Canvas balloons = MakeSheet({6, 1, 6, 32, 44}, [&](Canvas& c, int f) {
        // The string is drawn first so the balloon body covers its top. Then come the body, the
        // knot, a pale highlight mixed 60% towards white, and the outline over everything.
        c.Line(16, 33, 16, 43, 1, Rgb(230, 230, 230));
        c.FillEllipse(16, 17, 13, 15, colours[f]);
        c.FillPolygon({{13, 34}, {19, 34}, {16, 30}}, Shade(colours[f], 0.8));
        c.FillEllipse(11, 11, 3, 5, Mix(colours[f], pal::kWhite, 0.6));
        c.Outline(pal::kInk);
    });
    out.Masked("Sprites\\balloons.png", "Sprites\\balloons_mask.bmp", balloons, true);
}

void NumberSign(Output& out, int digit) {
    // Hologram: 0 dim, 1 empty, 2..3 brightening, 4 full, 5 full with a scan line.
    const double level[6] = {0.35, 0.0, 0.55, 0.8, 1.0, 1.0};
    Canvas sheet = MakeSheet({6, 1, 6, 40, 40}, [&](Canvas& c, int f) {
        // Frame 1 has level 0 and returns before drawing, leaving the cell empty.
        if (level[f] <= 0) return;
        // a scales every layer. Frame 0 gives a = 89 and a plate alpha of 89 × 2 / 3 = 59; frame 4
        // gives 255 and 170.
        const int a = static_cast<int>(255 * level[f]);
        c.FillRoundRect(2, 2, 36, 36, 8, WithAlpha(Rgb(20, 80, 120), a * 2 / 3));
        // The digit is drawn on its own layer so FadeAlpha dims only the digit, not the plate
        // already in c. The label style uses kClear as its outline colour.
        Canvas digitLayer(40, 40);
        PixelFont::DrawCentred(digitLayer, 21, 21, std::to_string(digit),
                               Label(4, Rgb(150, 240, 255), kClear));
        digitLayer.FadeAlpha(level[f]);
        c.Blit(digitLayer, 0, 0);
        c.FrameRect(2, 2, 36, 36, WithAlpha(pal::kCyan, a), 1);
        if (f == 5) c.FillRect(3, 24, 34, 2, WithAlpha(pal::kWhite, 200));
    });
    const std::string name = "Sprites\\number" + std::to_string(digit);
    out.Masked(name + ".png", name + "_mask.bmp", sheet, false);
}

void Transporter(Output& out) {
    // Three shimmering layers of four frames: 0..3, 4..7, 8..11.
    Canvas sheet = MakeSheet({4, 3, 12, 64, 96}, [](Canvas& c, int f) {
        Rng rng("transporter" + std::to_string(f));
        const int layer = f / 4;
        const Rgba tint = layer == 0   ? Rgb(120, 220, 255)
                          : layer == 1 ? Rgb(180, 140, 255)
                                       : Rgb(140, 255, 200);
        // Columns 4..59 form a veil whose alpha follows a half sine: 40 at the edges and 100 at
        // the centre (x = 32).
        for (int x = 4; x < 60; ++x) {
            const double edge = std::sin((x - 4) / 56.0 * kPi);
            c.FillRect(x, 0, 1, 96, WithAlpha(tint, static_cast<int>(40 + 60 * edge)));
        }
        // Twenty-six short white streaks, 2..6 px tall, are scattered at random places inside the
        // veil's span.
        for (int i = 0; i < 26; ++i) {
            const int x = rng.Int(8, 55), y = rng.Int(2, 93);
            c.FillRect(x, y, 1, rng.Int(2, 6), WithAlpha(pal::kWhite, rng.Int(120, 230)));
        }
    });
    out.Masked("Sprites\\transporter.png", "Sprites\\transporter_mask.bmp", sheet, false);
}

} // namespace

// Each entry is named after the first file its function writes. One function may write several
// files, as Taxi and Bonuses do.
void AddCabAssets(AssetList& list) {
    list.push_back({"Sprites\\taxi.png", Taxi});
    list.push_back({"Sprites\\explosion.png", Explosion});
    list.push_back({"Sprites\\debris.png", Debris});
    list.push_back({"Sprites\\jetx.png", [](Output& out) { Jets(out, false); }});
    list.push_back({"Sprites\\jetx_turbo.png", [](Output& out) { Jets(out, true); }});
    list.push_back({"landinggear.png", LandingGear});
    list.push_back({"taxiglow.png", TaxiGlow});
    list.push_back({"Sprites\\bonuses.png", Bonuses});
    // Nine pad signs, digits 1..9, each with a lambda that captures its own d by value.
    for (int d = 1; d <= 9; ++d)
        list.push_back(
            {"Sprites\\number" + std::to_string(d) + ".png", [d](Output& out) { NumberSign(out, d); }});
    list.push_back({"Sprites\\transporter.png", Transporter});
}

} // namespace datagen
