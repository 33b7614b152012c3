// Pictures of the hazards whose names the game derives from level keys: cannon and
// its companions, shooting stars and their debris, beanstalk stages and flag,
// tentacle, mining bot.
#include "art.h"
#include "asset_list.h"
#include "rng.h"
#include "sheet.h"

#include <cmath>

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;

void Cannon(Output& out) {
    const std::string d = "Art\\Common\\Cannon\\";
    // Barrel pointing up at angle 0; frames 0..9 the recoil (the barrel slides back and returns).
    const int recoil[10] = {0, 3, 7, 7, 7, 4, 3, 2, 1, 0};
    Canvas sheet = MakeSheet({10, 1, 10, 48, 64}, [&](Canvas& c, int f) {
        c.FillEllipse(24, 52, 20, 12, pal::kSteelDark);
        c.FillRect(18, 6 + recoil[f], 12, 40, pal::kSteel);
        c.FillRect(16, 4 + recoil[f], 16, 6, pal::kSteelLight);
        c.FillCircle(24, 46, 10, Rgb(80, 86, 100));
        c.FillRect(22, 40, 4, 4, pal::kRed);
        c.Outline(pal::kInk);
    });
    out.Masked(d + "cannon.png", d + "cannon_mask.bmp", sheet, true);
    Canvas fire = MakeSheet({4, 1, 4, 16, 16}, [](Canvas& c, int f) {
        // The fireball swells from radius 4 to 7, with a yellow core growing from 2 to 4.1.
        c.FillCircle(8, 8, 4 + f, Rgb(255, 120, 30));
        c.FillCircle(8, 8, 2 + f * 0.7, Rgb(255, 230, 120));
    });
    out.Masked(d + "Fireball.png", d + "Fireball_mask.bmp", fire, true);
    // A plain 10 x 10 steel square, written as a picture without a mask.
    out.Picture(d + "gun_collision_sprite.png", Canvas(10, 10, pal::kSteel));
}

void ShootingStars(Output& out) {
    const std::string d = "Art\\Common\\ShootingStar\\";
    Canvas star = MakeSheet({4, 1, 4, 24, 24}, [](Canvas& c, int f) {
        // Tail streaming up and away from the falling head.
        for (int i = 0; i < 8; ++i)
            c.FillCircle(9 - i * 0.9, 9 - i * 1.0, 4 - i * 0.4, Rgb(255, 170 + i * 10, 60 + i * 20));
        // The head is painted over the tail's first circles. Its highlight shifts one pixel right
        // on odd frames.
        c.FillCircle(15, 15, 6, Rgb(200, 150, 110));
        c.FillCircle(14 + (f % 2), 14, 2, Rgb(255, 240, 200));
        c.Outline(pal::kInk);
    });
    out.Masked(d + "shootingstar.png", d + "shootingstar_mask.bmp", star, true);
    // Frame counts for Debris1..4. Each rock turns a full circle over its frames: 45 degrees a
    // step for 8 frames and 40 degrees for 9.
    const int counts[4] = {8, 9, 9, 9};
    for (int k = 0; k < 4; ++k) {
        Canvas rock(12, 12);
        Rng rng("debris rock" + std::to_string(k));
        std::vector<Pt> pts;
        for (int i = 0; i < 6; ++i) {
            // Six corners at 60-degree steps with random radii 3..5 give an irregular hexagon. Its
            // colour mixes from brown towards orange by k / 3.
            const double a = i * kPi / 3, r = rng.Range(3, 5);
            pts.push_back({6 + r * std::cos(a), 6 + r * std::sin(a)});
        }
        rock.FillPolygon(pts, Mix(Rgb(140, 110, 90), Rgb(200, 120, 60), k / 3.0));
        rock.Outline(pal::kInk);
        Canvas sheet = MakeSheet({counts[k], 1, counts[k], 12, 12},
                                 [&](Canvas& c, int f) { c = rock.Rotated(f * 360.0 / counts[k]); });
        const std::string n = d + "Debris" + std::to_string(k + 1);
        out.Masked(n + ".png", n + "_mask.bmp", sheet, true);
    }
}

void Beanstalk(Output& out) {
    const std::string d = "Art\\Zizaz7\\Stalk\\";
    // Stage s, frame f: the stalk's height grows over the 16 frames of the four stages.
    auto stalk = [](int step) {
        Canvas c(160, 240);
        // Step 0..15 maps to a height of 20 + 14 × step: 20 px at step 0 and 230 px at step 15.
        const double h = 20 + 210 * step / 15.0;
        for (int y = 0; y < static_cast<int>(h); ++y) {
            // The stalk is built bottom-up, one row at a time from row 239, swaying ±10 px around
            // x = 80.
            const double x = 80 + 10 * std::sin(y * 0.05);
            c.FillRect(static_cast<int>(x) - 5, 239 - y, 10, 1, Rgb(60, 160, 70));
            // A leaf grows every 30 rows from y = 15, alternating sides: y = 15 and 75 go right
            // (+14), and y = 45 and 105 go left.
            if (y % 30 == 15) c.FillEllipse(x + (y % 60 == 15 ? 14 : -14), 239 - y, 12, 5, Rgb(90, 200, 90));
        }
        if (step == 15) c.FillRect(16, 0, 128, 12, Rgb(120, 90, 50)); // the platform the pad rides
        c.Outline(pal::kInk);
        return c;
    };
    for (int s = 0; s < 4; ++s) {
        // Stage s holds steps 4s..4s + 3, so the last frame of STALK3 is the full stalk with its
        // platform.
        Canvas sheet = MakeSheet({4, 1, 4, 160, 240}, [&](Canvas& c, int f) { c = stalk(s * 4 + f); });
        out.Keyed(d + "STALK" + std::to_string(s) + ".PNG", sheet);
    }
    Canvas flag(40, 30);
    flag.FillRect(2, 0, 2, 30, pal::kSteelLight);
    flag.FillRect(4, 2, 32, 18, pal::kRed);
    PixelFont::DrawCentred(flag, 20, 11, "5", Label(2, pal::kWhite));
    out.Keyed(d + "Flag 5.png", flag);
}

void Tentacle(Output& out) {
    const std::string d = "Art\\DAZERIRED\\Monster\\";
    auto arm = [](Canvas& c, double rise, double bend, int w) {
        // Forty overlapping circles run up from the bottom (y = 159) by rise pixels. The x offset
        // grows with t², reaching bend × 30 at the tip, while the radius narrows from 10 to 3.
        const int n = 40;
        for (int i = 0; i < n; ++i) {
            const double t = i / static_cast<double>(n - 1);
            const double y = 159 - t * rise;
            const double x = w / 2.0 + bend * t * t * 30;
            c.FillCircle(x, y, 10 * (1 - t * 0.7), Rgb(150, 40, 110));
            // Pale suckers sit on every fifth circle, starting at i = 2.
            if (i % 5 == 2) c.FillCircle(x + 3, y, 2, Rgb(240, 180, 220));
        }
        c.Outline(pal::kInk);
    };
    Canvas rise = MakeSheet({8, 1, 8, 64, 160},
                            [&](Canvas& c, int f) { arm(c, 30 + f * 16, std::sin(f * 0.8) * 0.5, 64); });
    out.Keyed(d + "tentacle.png", rise);
    Canvas strike =
        MakeSheet({6, 1, 6, 96, 160}, [&](Canvas& c, int f) { arm(c, 140, (f < 3 ? f : 5 - f) * 0.6, 96); });
    out.Keyed(d + "tentacle_strike.png", strike);
}

void MiningBot(Output& out) {
    // 0 closed, 1..10 opening to the left, 11..24 opening to the right with a drill.
    Canvas sheet = MakeSheet({5, 5, 25, 48, 48}, [](Canvas& c, int f) {
        c.FillRoundRect(10, 12, 28, 26, 6, Rgb(200, 120, 40));
        c.FillRect(14, 18, 20, 6, Rgb(40, 30, 20));
        c.FillRect(17, 20, 4, 2, pal::kCyan);
        c.FillRect(27, 20, 4, 2, pal::kCyan);
        c.FillEllipse(24, 42, 16, 5, pal::kSteelDark);
        const bool right = f >= 11;
        // The opening fraction is f / 10 for frames 1..10, reaching 1.0 on the left. Frames 11..24
        // use (f - 10) / 14: f = 11 gives about 0.07 and f = 24 gives 1.0.
        const double open = f == 0 ? 0 : right ? (f - 10) / 14.0 : f / 10.0;
        if (open > 0) {
            // The arm is len px long, 0..10, with a triangular drill tip ending at x = 46 on the
            // right or x = 2 on the left.
            const int len = static_cast<int>(10 * open);
            if (right) {
                c.FillRect(38, 22, len, 6, pal::kSteelLight);
                c.FillPolygon({{38.0 + len, 20}, {46.0, 25}, {38.0 + len, 30}}, pal::kSteelLight);
            } else {
                c.FillRect(10 - len, 22, len, 6, pal::kSteelLight);
                c.FillPolygon({{10.0 - len, 20}, {2.0, 25}, {10.0 - len, 30}}, pal::kSteelLight);
            }
        }
        c.Outline(pal::kInk);
    });
    out.Masked("Art\\Zizaz7\\Mine\\bot.png", "Art\\Zizaz7\\Mine\\bot_mask.bmp", sheet, true);
}

} // namespace

// Each entry is named after the first file its function writes; every function except MiningBot
// writes more than one file.
void AddHazardAssets(AssetList& list) {
    list.push_back({"Art\\Common\\Cannon\\cannon.png", Cannon});
    list.push_back({"Art\\Common\\ShootingStar\\shootingstar.png", ShootingStars});
    list.push_back({"Art\\Zizaz7\\Stalk\\STALK0.PNG", Beanstalk});
    list.push_back({"Art\\DAZERIRED\\Monster\\tentacle.png", Tentacle});
    list.push_back({"Art\\Zizaz7\\Mine\\bot.png", MiningBot});
}

} // namespace datagen
