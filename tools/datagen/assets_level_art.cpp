// Level art: the pictures that only level files name. Plain scenery is RGBA PNG
// (its own alpha is kept); solid pieces have hard edges because their silhouette is
// their collision shape.
#include "art.h"
#include "asset_list.h"
#include "rng.h"
#include "sheet.h"

#include <cmath>

namespace datagen {

namespace {

// Gives the angles of the gear teeth and of the windmill blades.
constexpr double kPi = 3.14159265358979323846;

void Solid(Output& out, const std::string& name, const Canvas& c) {
    // Every call through Solid passes true to Output::Alpha. The sky, door and other scenery pass
    // false, while the tripwire, secret, gear and laser pictures pass true directly.
    out.Alpha(name, c, true);
}

// Steel slab with a hazard stripe; the deck is the top edge.
Canvas Slab(int w, int h, Rgba body) {
    Canvas c(w, h, body);
    // A shade above 1 lightens: the body runs from 1.2 at the top row to 0.75 at the bottom, and
    // the two deck rows are redrawn at 1.5.
    c.VGradient(0, 0, w, h, Shade(body, 1.2), Shade(body, 0.75));
    c.FillRect(0, 0, w, 2, Shade(body, 1.5));
    c.FrameRect(0, 0, w, h, pal::kInk);
    return c;
}

void Pads(Output& out) {
    // Writes nine 128 x 16 pads, pad1 to pad9, each the same slab with its own number.
    for (int n = 1; n <= 9; ++n) {
        Canvas c = Slab(128, 16, Rgb(90, 96, 112));
        // Alternating 4-px gold and ink blocks on rows 2..4 form a stripe along the deck edge.
        for (int x = 2; x < 126; x += 8) {
            c.FillRect(x, 2, 4, 3, pal::kGold);
            c.FillRect(x + 4, 2, 4, 3, pal::kInk);
        }
        // The pad's number painted on its face.
        c.FillRect(40, 5, 48, 10, Rgb(30, 34, 44));
        PixelFont::DrawCentred(c, 64, 10, "PAD " + std::to_string(n), Label(1, pal::kGold, kClear));
        Solid(out, "Art\\Common\\pad" + std::to_string(n) + ".png", c);
    }
}

Canvas BrickColumn(int w, int h, Rgba base, const std::string& seed) {
    Canvas c(w, h, base);
    Rng rng(seed);
    for (int y = 0; y < h; y += 8) {
        // Odd rows start half a 16-px brick early so the joints of neighbouring rows are
        // staggered, and starting at x -8 cuts off the first brick at the left edge.
        const int off = (y / 8) % 2 ? 8 : 0;
        for (int x = -off; x < w; x += 16) {
            // Each brick fills 14 x 6 of its 16 x 8 cell, leaving 2-px joints in the base colour;
            // its shade, between 0.85 and 1.1, comes from the Rng built from seed, and each caller
            // passes its own seed.
            c.FillRect(x + 1, y + 1, 14, 6, Shade(base, rng.Range(0.85, 1.1)));
        }
    }
    c.FrameRect(0, 0, w, h, pal::kInk);
    return c;
}

void CommonPieces(Output& out) {
    // Exit frame: two posts with lamps; the door beam crosses the gap between them.
    Canvas door(160, 32);
    // Posts at x 0 and 144, each 16 wide, leave a 128-px gap from x 16 to 143, and each post's
    // green lamp is centred at mid-height.
    for (int x : {0, 144}) {
        door.FillRect(x, 0, 16, 32, pal::kSteel);
        door.FrameRect(x, 0, 16, 32, pal::kInk);
        door.FillCircle(x + 8, 16, 4, pal::kGreen);
    }
    PixelFont::DrawCentred(door, 80, 6, "EXIT", Label(1, pal::kGreen));
    out.Alpha("Art\\Common\\door.png", door, false);
    Solid(out, "Art\\Common\\wall_v.png", BrickColumn(32, 480, Rgb(110, 70, 60), "wall_v"));
    Solid(out, "Art\\Common\\roof288.png", Slab(288, 32, Rgb(80, 70, 90)));
    Solid(out, "Art\\Common\\block64.png", Slab(64, 64, Rgb(100, 90, 110)));
    Solid(out, "Art\\Common\\floorplate.png", Slab(64, 12, Rgb(150, 140, 60)));
    Canvas wire(200, 6);
    // Only rows 2 and 3 are painted; the rest of the 200 x 6 canvas stays transparent.
    wire.FillRect(0, 2, 200, 2, Rgb(200, 60, 60));
    out.Alpha("Art\\Common\\tripwire.png", wire, true);
    out.Alpha("Art\\Common\\secret.png", Canvas(40, 40, Rgb(255, 220, 0)), true);
    Canvas gear(48, 48);
    // Ten teeth of radius 4, 36 degrees apart on a circle of radius 19, reach 23 px from the
    // centre, inside the 48 x 48 canvas; the hub of radius 18 drawn next covers their inner parts.
    for (int i = 0; i < 10; ++i) {
        const double a = i * kPi / 5;
        gear.FillCircle(24 + 19 * std::cos(a), 24 + 19 * std::sin(a), 4, pal::kSteelLight);
    }
    gear.FillCircle(24, 24, 18, pal::kSteelLight);
    gear.FillCircle(24, 24, 6, pal::kSteelDark);
    gear.Line(24, 8, 24, 40, 3, pal::kSteel);
    gear.Outline(pal::kInk);
    out.Alpha("Art\\Common\\gearwheel.png", gear, true);
    Canvas laser = MakeSheet({2, 1, 2, 12, 128}, [](Canvas& c, int f) {
        c.FillRect(1, 0, 10, 24, pal::kSteelDark);
        // The emitter body fills rows 0..23 and the nozzle rows 24..31, dim in frame 0 and lit red
        // in frame 1.
        c.FillRect(3, 24, 6, 8, f ? pal::kRed : Rgb(90, 30, 30));
        c.Outline(pal::kInk);
    });
    out.Alpha("Art\\Common\\laser.png", laser, true);
    Canvas hot(12, 128);
    // The beam starts at row 32, just below the end of the nozzle in laser.png, and runs to the
    // bottom as a 4-px red band with a 2-px pale core.
    hot.FillRect(4, 32, 4, 96, Rgb(255, 60, 50));
    hot.FillRect(5, 32, 2, 96, Rgb(255, 220, 200));
    out.Alpha("Art\\Common\\laser_hot.png", hot, true);
    Solid(out, "Art\\Common\\bridge.png", Slab(160, 16, Rgb(140, 110, 70)));
    Solid(out, "Art\\Common\\barrier.png", Slab(16, 96, Rgb(200, 60, 50)));
    Solid(out, "Art\\Common\\lid.png", Slab(160, 16, Rgb(120, 120, 140)));
    Solid(out, "Art\\Common\\passage.png", Slab(160, 16, Rgb(90, 140, 120)));
}

// Dusk sky with a low sun and a far skyline.
Canvas DuskSky(int w, int h, const std::string& seed) {
    Canvas c(w, h);
    // The upper gradient covers three quarters of the height and the lower one the rest; a height
    // of 544 puts the horizon at row 408.
    const int horizon = h * 3 / 4;
    c.VGradient(0, 0, w, horizon, pal::kDuskTop, pal::kDuskMid);
    c.VGradient(0, horizon, w, h - horizon, pal::kDuskMid, pal::kDuskLow);
    // The stars and both building layers draw from this one Rng in sequence, so adding or removing
    // an earlier draw changes everything drawn after it.
    Rng rng(seed);
    // The glow and the sun are both centred on the horizon at 70% of the width.
    c.Glow(w * 0.7, horizon, h * 0.35, WithAlpha(Rgb(255, 200, 120), 140), 1.6);
    c.FillCircle(w * 0.7, horizon, 28, Rgb(255, 220, 150));
    // Draws w / 14 one-pixel stars (57 for width 800), no lower than half the horizon's height.
    for (int i = 0; i < w / 14; ++i) c.Set(rng.Int(0, w - 1), rng.Int(0, horizon / 2), Rgb(220, 210, 255));
    // Two layers of distant buildings.
    for (int layer = 0; layer < 2; ++layer) {
        // Layer 0 is lighter and drawn first, and layer 1 goes over it: darker, h / 12 taller, and
        // the only layer with windows, each lit with a chance of 0.3.
        const Rgba col = layer ? Rgb(60, 40, 80) : Rgb(90, 60, 110);
        // Starting up to 30 px left of the edge lets the first building be cut off; each building
        // is 30 to 90 px wide and followed by a 0 to 20 px gap, until x passes w.
        int x = -rng.Int(0, 30);
        while (x < w) {
            // Heights run from h / 10 to h / 3: for h 544 that is 54 to 181, plus 45 on layer 1.
            const int bw = rng.Int(30, 90), bh = rng.Int(h / 10, h / 3) + layer * h / 12;
            c.FillRect(x, h - bh, bw, bh, col);
            if (layer)
                for (int wy = h - bh + 6; wy < h - 6; wy += 10)
                    for (int wx = x + 4; wx < x + bw - 4; wx += 8)
                        if (rng.Unit() < 0.3) c.FillRect(wx, wy, 3, 4, Rgb(255, 210, 120));
            x += bw + rng.Int(0, 20);
        }
    }
    return c;
}

Canvas Building(int w, int h, Rgba wall, const std::string& seed) {
    Canvas c(w, h, wall);
    Rng rng(seed);
    c.HGradient(0, 0, w, h, Shade(wall, 1.1), Shade(wall, 0.8));
    // Windows are 10 x 12 on a grid 20 px apart across and 22 px down, each lit with a chance of
    // 0.55; the gradient above shades the wall from lighter at the left to darker at the right.
    for (int y = 14; y < h - 10; y += 22)
        for (int x = 10; x < w - 14; x += 20) {
            const bool lit = rng.Unit() < 0.55;
            c.FillRect(x, y, 10, 12, lit ? Rgb(255, 220, 130) : Rgb(40, 40, 60));
        }
    c.FillRect(0, 0, w, 4, Shade(wall, 1.4));
    c.FrameRect(0, 0, w, h, pal::kInk);
    return c;
}

// A road with a kerb along its top and dashes down its middle.
Canvas Road(int w, int h, int dash) {
    Canvas c(w, h, Rgb(64, 58, 66));
    c.FillRect(0, 0, w, 5, Rgb(150, 140, 130));
    // Dashes repeat every dash px, each half a dash long and starting 10 px in, on rows h / 2
    // onward; Road(800, 64, 40) draws 20-px dashes at x 10, 50, 90 and on, across rows 32..34.
    for (int x = 0; x < w; x += dash) c.FillRect(x + 10, h / 2, dash / 2, 3, Rgb(225, 205, 90));
    c.FrameRect(0, 0, w, h, pal::kInk);
    return c;
}

void Vuzeverivu(Output& out) {
    const std::string v = "Art\\Vuzeverivu\\";
    out.Alpha(v + "sky1.png", DuskSky(800, 544, "sky1"), false);
    out.Alpha(v + "sky2.png", DuskSky(1600, 600, "sky2"), false);
    out.Alpha(v + "sky3.png", DuskSky(1600, 1000, "sky3"), false);
    Solid(out, v + "ground800.png", Road(800, 64, 40));
    Solid(out, v + "tower160x80.png", Building(160, 80, Rgb(120, 80, 100), "t80"));
    Solid(out, v + "tower160x200.png", Building(160, 200, Rgb(100, 90, 130), "t200"));
}

Canvas Vehicle(int w, int h, Rgba body, bool truck) {
    Canvas c(w, h);
    // Wheels have radius h / 5 and sit 1 px above the bottom at 1/5 and 4/5 of the width; a 64 x
    // 24 car gets radius 4 at (12, 19) and (51, 19).
    const int wheelR = h / 5;
    if (truck) {
        // A truck has a cargo box over the left two thirds and a lower cab, with a window, over
        // the right third.
        c.FillRect(0, h / 6, w * 2 / 3, h * 2 / 3, body);
        c.FillRect(w * 2 / 3 + 2, h / 3, w / 3 - 3, h / 2, Shade(body, 0.8));
        c.FillRect(w * 2 / 3 + 4, h / 3 + 2, w / 3 - 9, h / 6, pal::kGlass);
    } else {
        c.FillRoundRect(0, h / 3, w, h / 2, h / 6, body);
        c.FillRoundRect(w / 5, h / 8, w / 2, h / 3, h / 8, body);
        c.FillRect(w / 5 + 3, h / 8 + 2, w / 2 - 6, h / 5, pal::kGlass);
        // The headlamp is at the right end, so the full-size cars face right; the small sets below
        // are mirrored.
        c.FillRect(w - 3, h / 2, 2, 2, Rgb(255, 250, 200));
    }
    c.FillCircle(w / 5, h - wheelR - 1, wheelR, pal::kInk);
    c.FillCircle(w * 4 / 5, h - wheelR - 1, wheelR, pal::kInk);
    c.Outline(pal::kInk);
    return c;
}

void City(Output& out) {
    const std::string v = "Art\\Vuzeverivu\\City\\";
    Solid(out, v + "street1600.png", Road(1600, 40, 60));
    Solid(out, v + "building200x260.png", Building(200, 260, Rgb(130, 80, 90), "b1"));
    Solid(out, v + "building240x310.png", Building(240, 310, Rgb(90, 90, 140), "b2"));
    Solid(out, v + "building180x140.png", Building(180, 140, Rgb(140, 110, 80), "b3"));
    // Crane: tower, beam, and the trolley with its cable down to the hanging pad. One cable, on the
    // customer's end: two closed the space under the trolley, and the cab could not get onto the pad.
    Canvas tower(48, 384);
    for (int y = 0; y < 384; y += 24) {
        tower.FillRect(0, y, 48, 3, Rgb(220, 160, 40));
        // Each 24-px section of the tower gets a crossbar and one diagonal.
        tower.Line(2, y, 46, y + 24, 2, Rgb(200, 140, 30));
    }
    tower.FillRect(0, 0, 4, 384, Rgb(220, 160, 40));
    tower.FillRect(44, 0, 4, 384, Rgb(220, 160, 40));
    out.Alpha(v + "cranetower.png", tower, false);
    Canvas beam(880, 16);
    beam.FillRect(0, 0, 880, 4, Rgb(220, 160, 40));
    beam.FillRect(0, 12, 880, 4, Rgb(220, 160, 40));
    // A diagonal every 16 px between the two chords forms the truss.
    for (int x = 0; x < 880; x += 16) beam.Line(x, 2, x + 16, 14, 2, Rgb(200, 140, 30));
    out.Alpha(v + "cranebeam.png", beam, false);
    Canvas trolley(128, 100);
    trolley.FillRect(32, 0, 64, 22, Rgb(220, 160, 40));
    trolley.FillRect(40, 4, 48, 8, Rgb(60, 50, 40));
    trolley.FillCircle(44, 20, 4, pal::kInk);
    trolley.FillCircle(84, 20, 4, pal::kInk);
    // The cable runs from the trolley's right side at (92, 22) down to near the canvas's
    // lower-right corner.
    trolley.Line(92, 22, 125, 99, 1.2, pal::kInk);
    trolley.Outline(pal::kInk);
    Solid(out, v + "trolley.png", trolley);
    Canvas mill(64, 64);
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2;
        // Each blade is a thin triangle from the hub to 30 px out, with its third point 6 px to
        // the side; the four blades are a quarter turn apart.
        mill.FillPolygon({{32, 32},
                          {32 + 30 * std::cos(a) - 6 * std::sin(a), 32 + 30 * std::sin(a) + 6 * std::cos(a)},
                          {32 + 30 * std::cos(a), 32 + 30 * std::sin(a)}},
                         Rgb(230, 230, 240));
    }
    mill.FillCircle(32, 32, 4, pal::kSteelDark);
    mill.Outline(pal::kInk);
    out.Alpha(v + "windmill.png", mill, false);
    Canvas mast(8, 64, pal::kSteel);
    out.Alpha(v + "windmast.png", mast, false);

    const Rgba carColours[10] = {pal::kRed,          Rgb(60, 120, 220), pal::kGreen, Rgb(240, 240, 240),
                                 Rgb(160, 80, 200),  Rgb(250, 150, 40), pal::kCab,   Rgb(80, 200, 200),
                                 Rgb(120, 120, 130), Rgb(200, 60, 120)};
    Canvas cars =
        MakeSheet({10, 1, 10, 64, 24}, [&](Canvas& c, int f) { c = Vehicle(64, 24, carColours[f], false); });
    out.Keyed(v + "cars.png", cars);
    Canvas small = MakeSheet({10, 1, 10, 32, 12}, [&](Canvas& c, int f) {
        // The small cars are half size, shaded to 0.8 and mirrored, one frame for each entry of
        // carColours.
        c = Vehicle(32, 12, Shade(carColours[f], 0.8), false).MirrorX();
    });
    out.Keyed(v + "CARS_SMALL.PNG", small);
    const Rgba truckColours[2] = {Rgb(70, 110, 160), Rgb(170, 60, 50)};
    Canvas trucks =
        MakeSheet({2, 1, 2, 96, 36}, [&](Canvas& c, int f) { c = Vehicle(96, 36, truckColours[f], true); });
    out.Keyed(v + "trucks.png", trucks);
    Canvas smallTrucks = MakeSheet({2, 1, 2, 48, 18}, [&](Canvas& c, int f) {
        c = Vehicle(48, 18, Shade(truckColours[f], 0.8), true).MirrorX();
    });
    out.Keyed(v + "TRUCKS_SMALL.PNG", smallTrucks);
}

void Harbour(Output& out) {
    const std::string v = "Art\\Vuzeverivu\\Harbour\\";
    Canvas sea(1600, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 1600; ++x) {
            // The two sines give a wave between -6 and 6, so the surface row 6 + wave lies between
            // 0 and 12; pixels at or below it get a blue that darkens with depth, and those above
            // stay transparent.
            const double wave = 4 * std::sin(x * 0.05) + 2 * std::sin(x * 0.13);
            if (y >= 6 + wave) sea.Set(x, y, Mix(Rgb(50, 90, 150), Rgb(20, 30, 70), y / 80.0));
        }
    // One-row highlights every 23 px fall on rows 10..16 as x % 7 varies.
    for (int x = 0; x < 1600; x += 23) sea.FillRect(x, 10 + (x % 7), 8, 1, Rgb(200, 220, 255));
    Solid(out, v + "sea.png", sea);
    auto pier = [](int w) {
        Canvas c(w, 40);
        // The deck is the top 14 rows, with seams every 14 px, and 10-px pilings every 60 px from
        // x 10 hang down to row 39.
        c.FillRect(0, 0, w, 14, Rgb(140, 100, 60));
        for (int x = 0; x < w; x += 14) c.FillRect(x, 0, 1, 14, Rgb(100, 70, 40));
        for (int x = 10; x < w; x += 60) c.FillRect(x, 14, 10, 26, Rgb(90, 70, 50));
        c.Outline(pal::kInk);
        return c;
    };
    Solid(out, v + "pier400.png", pier(400));
    Solid(out, v + "pier250.png", pier(250));
    Solid(out, v + "whwall.png", BrickColumn(32, 288, Rgb(120, 90, 70), "whwall"));
    Solid(out, v + "wall128.png", BrickColumn(32, 128, Rgb(120, 90, 70), "wall128"));
    Solid(out, v + "whroof240.png", Slab(240, 32, Rgb(110, 60, 50)));
    Solid(out, v + "whroof32.png", Slab(32, 32, Rgb(110, 60, 50)));
    Solid(out, v + "whfloor.png", Slab(400, 32, Rgb(90, 80, 70)));
    Canvas inside(336, 256, Rgb(50, 40, 40));
    for (int x = 0; x < 336; x += 24) inside.FillRect(x, 0, 2, 256, Rgb(60, 48, 46));
    out.Alpha(v + "whinside.png", inside, false);
    Canvas buoy(128, 40);
    buoy.FillRect(0, 0, 128, 10, Rgb(220, 70, 50));
    buoy.FillRect(0, 0, 128, 2, Rgb(255, 160, 140));
    for (int x = 0; x < 128; x += 16) buoy.FillRect(x, 2, 8, 3, pal::kWhite);
    buoy.FillEllipse(64, 22, 40, 16, Rgb(200, 60, 40));
    PixelFont::DrawCentred(buoy, 64, 24, "4", Label(2, pal::kWhite));
    buoy.Outline(pal::kInk);
    Solid(out, v + "buoy.png", buoy);
    Canvas light(80, 300);
    light.FillPolygon({{16, 300}, {64, 300}, {54, 40}, {26, 40}}, pal::kWhite);
    for (int y = 60; y < 300; y += 60) light.FillRect(0, y, 80, 20, kClear);
    light.FillPolygon({{16, 300}, {64, 300}, {54, 40}, {26, 40}}, WithAlpha(pal::kRed, 0));
    Canvas stripes(80, 300);
    // The tower is a quad tapering from 48 px wide at the bottom to 28 px at row 40.
    stripes.FillPolygon({{16, 300}, {64, 300}, {54, 40}, {26, 40}}, pal::kWhite);
    // From row 60, every 60 rows a 20-row band (60, 120, 180, 240) turns red wherever the tower
    // already has alpha, so the stripes follow the taper.
    for (int y = 60; y < 300; y += 60)
        for (int yy = y; yy < y + 20; ++yy)
            for (int x = 0; x < 80; ++x)
                if (stripes.Get(x, yy).a) stripes.Set(x, yy, pal::kRed);
    // Adds the lamp room on top of the tower, a pointed ink roof above it, and a glow around the
    // lamp.
    stripes.FillRect(22, 16, 36, 24, Rgb(255, 240, 160));
    stripes.FillPolygon({{18, 16}, {62, 16}, {40, 0}}, pal::kInk);
    stripes.Glow(40, 28, 34, WithAlpha(Rgb(255, 250, 200), 120), 2);
    out.Alpha(v + "lighthouse.png", stripes, false);
    (void)light;
}

void Warp(Output& out) {
    const std::string v = "Art\\Vuzeverivu\\Warp\\";
    // Frame 0 a dark dead machine, 1 glowing.
    Canvas sheet = MakeSheet({2, 1, 2, 176, 160}, [](Canvas& c, int f) {
        c.FillRect(20, 120, 136, 40, pal::kSteelDark);
        c.FillRect(30, 20, 20, 100, pal::kSteel);
        c.FillRect(126, 20, 20, 100, pal::kSteel);
        c.FillRect(20, 10, 136, 14, pal::kSteel);
        // The ring, radius 28..36 around (88, 70), spans x 52..124 and fits between the pillars at
        // 30..50 and 126..146; frame 1 lights it and adds a glow.
        c.Ring(88, 70, 28, 36, f ? pal::kCyan : Rgb(50, 60, 70));
        if (f) c.Glow(88, 70, 30, WithAlpha(Rgb(150, 240, 255), 200), 1.2);
        c.Outline(pal::kInk);
    });
    out.Masked(v + "warp.png", v + "warp_mask.bmp", sheet, true);
    Solid(out, v + "warp collide.png", Canvas(60, 60, pal::kCyan));
    out.Alpha(
        "Art\\Vuzeverivu\\sky6.png",
        [] {
            Canvas c = StarField(1200, 600, "sky6", 400, Rgb(200, 80, 160));
            return c;
        }(),
        false);
    Canvas plat(160, 24);
    plat.FillRoundRect(0, 0, 160, 24, 8, Rgb(90, 60, 140));
    plat.FillRect(4, 0, 152, 3, Rgb(200, 160, 255));
    plat.Glow(80, 20, 60, WithAlpha(Rgb(200, 120, 255), 90), 2);
    plat.HardenAlpha();
    plat.Outline(pal::kInk);
    Solid(out, v + "platform.png", plat);
}

void Towers(Output& out) {
    const std::string v = "Art\\Vuzeverivu\\Towers\\";
    out.Alpha("Art\\Vuzeverivu\\sky4.png", DuskSky(1200, 1200, "sky4"), false);
    Canvas base = Slab(96, 24, Rgb(200, 150, 50));
    // Eight 6 x 4 slots, from x 4 to 88 in steps of 12.
    for (int x = 4; x < 92; x += 12) base.FillRect(x, 10, 6, 4, pal::kInk);
    Solid(out, v + "lift_base.png", base);
    Canvas car = Slab(96, 20, Rgb(90, 160, 200));
    car.FillRect(6, 6, 84, 6, Rgb(200, 240, 255));
    Solid(out, v + "lift_car.png", car);
    Canvas neon(96, 32);
    neon.FillRoundRect(0, 0, 96, 32, 6, Rgb(40, 20, 50));
    TextStyle st = Label(3, Rgb(255, 120, 220), Rgb(120, 30, 100));
    PixelFont::DrawCentred(neon, 48, 16, "TAXI", st);
    Solid(out, v + "neon.png", neon);
    Canvas shaft(96, 1168);
    // The shaft's fill has alpha 200, so it is partly transparent; the rails sit at x 2..5 and
    // 90..93, with a crossbar every 40 rows.
    shaft.FillRect(0, 0, 96, 1168, Rgb(30, 26, 40, 200));
    shaft.FillRect(2, 0, 4, 1168, pal::kSteel);
    shaft.FillRect(90, 0, 4, 1168, pal::kSteel);
    for (int y = 0; y < 1168; y += 40) shaft.FillRect(6, y, 84, 2, Rgb(60, 56, 76));
    out.Alpha(v + "shaft.png", shaft, false);
    Solid(out, v + "ledge.png", Slab(200, 24, Rgb(120, 100, 120)));
    Canvas sparks(208, 12);
    for (int x = 0; x < 208; ++x) {
        // Heights from 4 to 7 follow |sin(0.37 x)|, measured up from the bottom; in each run of
        // nine columns, x % 9 below 5 gives five cyan columns and the other four are white.
        const int h = 4 + static_cast<int>(3 * std::fabs(std::sin(x * 0.37)));
        sparks.FillRect(x, 12 - h, 1, h, x % 9 < 5 ? Rgb(120, 220, 255) : Rgb(255, 255, 255));
    }
    Solid(out, v + "sparkfloor.png", sparks);
}

} // namespace

void AddLevelArtAssets(AssetList& list) {
    // Each entry is listed under one file name, but its function writes its whole group: Pads
    // writes all nine pads, and Towers also writes sky4.png.
    list.push_back({"Art\\Common\\pad1.png", Pads});
    list.push_back({"Art\\Common\\door.png", CommonPieces});
    list.push_back({"Art\\Vuzeverivu\\sky1.png", Vuzeverivu});
    list.push_back({"Art\\Vuzeverivu\\City\\street1600.png", City});
    list.push_back({"Art\\Vuzeverivu\\Harbour\\sea.png", Harbour});
    list.push_back({"Art\\Vuzeverivu\\Warp\\warp.png", Warp});
    list.push_back({"Art\\Vuzeverivu\\Towers\\lift_base.png", Towers});
}

} // namespace datagen
