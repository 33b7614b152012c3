// The seven passenger kinds: animation strip, fade-in and parachute for each.
// Every kind stands on the bottom row of the same frame, as wide as the game's rules take a
// passenger to be and 40 px tall, so that one spawn point suits all of them.
#include "art.h"
#include "asset_list.h"
#include "rng.h"
#include "sheet.h"

#include "common/game_rules.h"

#include <cmath>

namespace datagen {

namespace {

// The same value of pi is defined again in each of these generator files.
constexpr double kPi = 3.14159265358979323846;
// Every frame is the passenger's width and 40 px tall; the figures are drawn about its middle column.
using game_rules::kPassengerWidth;
// Human feet stand on row 38 with their shoes reaching row 39, and a toppled figure is dropped so
// that its lowest pixel lands on row 39 (kFrameH - 1).
constexpr int kFrameH = 40;

// Build decides which drawing routine Figure calls for a look.
enum class Build { Human, Robot, Slug, Alien };
// Only DrawHuman (Fedora, Hair, Bald) and DrawAlien (Antennae) read the hat. The robot's antenna
// and the slug's eye stalks are drawn whatever hat is set.
enum class Hat { None, Fedora, Hair, Bald, Antennae };

// kLooks fills this aggregate by position, so its field order must match the table's entries.
// Fields left out keep the defaults declared here.
struct Look {
    const char* sprite; // file stem: "man" -> Sprites\man_anim.png
    Build build;
    // What each colour paints depends on the build. For example, the robot uses skin for its head
    // and pincers, and accent for the antenna ball and one panel light.
    Rgba skin, top, bottom, accent;
    // Only DrawHuman reads the height. The other builds draw at fixed coordinates.
    int height; // head top to feet, px
    Hat hat;
    // dress swaps the trouser legs for a trapezoid skirt and skips the torso. bent drops the head
    // 2 px and, in profile, shifts the body 2 px forward. headScale scales the head radius of
    // humans and aliens.
    bool dress = false;
    bool cane = false;
    bool bent = false;
    double headScale = 1.0;
};

// Trailing positional values fill the defaulted fields. The woman's true is dress, the old man's
// false, true, true are dress, cane and bent, and the aliens' last values are headScale.
const Look kLooks[7] = {
    {"man", Build::Human, Rgb(240, 196, 160), Rgb(60, 70, 110), Rgb(40, 44, 60), Rgb(30, 30, 40), 34,
     Hat::Fedora},
    {"woman", Build::Human, Rgb(250, 210, 180), Rgb(210, 50, 80), Rgb(210, 50, 80), Rgb(120, 60, 30), 32,
     Hat::Hair, true},
    {"oldman", Build::Human, Rgb(230, 190, 160), Rgb(130, 100, 70), Rgb(90, 80, 70), Rgb(220, 220, 220), 30,
     Hat::Bald, false, true, true},
    {"robot", Build::Robot, Rgb(170, 180, 195), Rgb(120, 130, 150), Rgb(90, 100, 115), Rgb(255, 80, 60), 32,
     Hat::Antennae},
    {"slug", Build::Slug, Rgb(110, 200, 80), Rgb(90, 170, 60), Rgb(70, 140, 50), Rgb(250, 240, 120), 14,
     Hat::Antennae},
    {"alien", Build::Alien, Rgb(170, 110, 220), Rgb(120, 70, 170), Rgb(100, 60, 150), Rgb(20, 20, 20), 30,
     Hat::None, false, false, false, 1.6},
    {"alien2", Build::Alien, Rgb(120, 220, 110), Rgb(60, 150, 90), Rgb(50, 120, 80), Rgb(250, 60, 60), 30,
     Hat::Antennae, false, false, false, 1.2},
};

// Pose of one frame.
struct Pose {
    // Only a right-facing profile is drawn; AnimFrame mirrors it for walking left.
    int view = 0;      // 0 front, 1 facing right
    double stride = 0; // -1..1 leg swing
    // Waving arms run from nearly upright at 0 to nearly level at 1.
    double wave = -1;  // <0 no wave, else arm angle 0..1
    double lean = 0;   // degrees, for dying
    bool lying = false;
};

// The body is laid out upward from feet at row 38. For the man (height 34, headScale 1): top 4,
// headR 4, headY 8, shoulder int(8 + 4 + 1) = 13, hip 13 + (34 - 8) / 2 - 1 = 25.
void DrawHuman(Canvas& c, const Look& lk, const Pose& p) {
    const int feet = 38;
    const int top = feet - lk.height + (lk.bent ? 2 : 0);
    const double headR = 4.0 * lk.headScale;
    const double cx = 16 + (lk.bent && p.view == 1 ? 2 : 0);
    const double headY = top + headR;
    const int shoulder = static_cast<int>(headY + headR + 1);
    const int hip = shoulder + (lk.height - static_cast<int>(2 * headR)) / 2 - 1;
    // At full stride (plus or minus 1) each foot moves 4 px, the two feet in opposite directions.
    const double swing = p.stride * 4;
    // Legs.
    if (lk.dress) {
        // The skirt runs from just under the shoulders to hip + 5 and covers where the torso would
        // be. That is why the torso is not drawn for a dress.
        c.FillPolygon(
            {{cx - 3, shoulder + 2.0}, {cx + 3, shoulder + 2.0}, {cx + 7, hip + 5.0}, {cx - 7, hip + 5.0}},
            lk.bottom);
        c.Line(cx - 2 + swing * 0.5, hip + 5, cx - 2 + swing, feet, 2, lk.skin);
        c.Line(cx + 2 - swing * 0.5, hip + 5, cx + 2 - swing, feet, 2, lk.skin);
    } else {
        c.Line(cx - 2, hip, cx - 2 + swing, feet, 3, lk.bottom);
        c.Line(cx + 2, hip, cx + 2 - swing, feet, 3, lk.bottom);
    }
    // Shoes.
    const double toe = p.view == 1 ? 2 : 0;
    // The shoes sit on rows 37 and 38. In profile they grow 2 px wider to the right, so the toes
    // point the way the figure faces.
    c.FillRect(static_cast<int>(cx - 4 + swing), feet - 1, 4 + static_cast<int>(toe), 2, lk.accent);
    c.FillRect(static_cast<int>(cx + 1 - swing), feet - 1, 4 + static_cast<int>(toe), 2, lk.accent);
    // Torso.
    if (!lk.dress) c.FillRoundRect(static_cast<int>(cx - 5), shoulder, 10, hip - shoulder + 2, 2, lk.top);
    // Arms: the waving arm goes up.
    const double armLen = 9;
    // The angle a runs from 0.65 pi to 0.95 pi. At wave 0 the hand ends about (+4.1, -8.0) from
    // the shoulder, and at wave 1 about (+8.9, -1.4).
    if (p.wave >= 0) {
        const double a = kPi * (0.65 + 0.3 * p.wave);
        c.Line(cx + 5, shoulder + 1, cx + 5 + armLen * std::cos(kPi - a), shoulder + 1 - armLen * std::sin(a),
               2, lk.top);
        c.FillCircle(cx + 5 + armLen * std::cos(kPi - a), shoulder + 1 - armLen * std::sin(a), 1.5, lk.skin);
    } else {
        c.Line(cx + 5, shoulder + 1, cx + 5 - swing * 0.5, shoulder + armLen, 2, lk.top);
    }
    c.Line(cx - 5, shoulder + 1, cx - 5 + swing * 0.5, shoulder + armLen, 2, lk.top);
    // In profile the cane stands in front of the body (cx + 7); facing front it stands on the
    // figure's left (cx - 8). The second line is its crossbar handle.
    if (lk.cane) {
        const double hx = p.view == 1 ? cx + 7 : cx - 8;
        c.Line(hx, shoulder + armLen - 1, hx + (p.view == 1 ? 2 : -1), feet, 1, Rgb(110, 70, 30));
        c.Line(hx - 2, shoulder + armLen - 1, hx + 1, shoulder + armLen - 1, 1, Rgb(110, 70, 30));
    }
    // Head.
    c.FillCircle(cx + (p.view == 1 ? 1 : 0), headY, headR, lk.skin);
    // In profile the head shifts 1 px forward and shows a single eye at cx + 3. Facing front, it
    // shows two eyes either side of cx.
    if (p.view == 1) {
        c.FillRect(static_cast<int>(cx + 3), static_cast<int>(headY - 1), 1, 1, pal::kInk);
    } else {
        c.FillRect(static_cast<int>(cx - 2), static_cast<int>(headY - 1), 1, 1, pal::kInk);
        c.FillRect(static_cast<int>(cx + 2), static_cast<int>(headY - 1), 1, 1, pal::kInk);
    }
    // The default case covers Hat::None and Hat::Antennae, so a human never shows antennae.
    switch (lk.hat) {
    case Hat::Fedora:
        c.FillRect(static_cast<int>(cx - 6), static_cast<int>(headY - headR), 13, 2, lk.accent);
        c.FillRect(static_cast<int>(cx - 3), static_cast<int>(headY - headR - 3), 7, 3, lk.accent);
        break;
    case Hat::Hair:
        c.FillEllipse(cx, headY - 2, headR + 1, 3, lk.accent);
        // Side locks of hair: the left lock is always drawn. The right one is drawn only facing
        // front, because in profile it would hang over the face.
        c.FillRect(static_cast<int>(cx - headR - 1), static_cast<int>(headY - 2), 3, 9, lk.accent);
        if (p.view == 0)
            c.FillRect(static_cast<int>(cx + headR - 1), static_cast<int>(headY - 2), 3, 9, lk.accent);
        break;
    case Hat::Bald:
        // The bald head keeps two tufts at eye level, one on each side.
        c.FillRect(static_cast<int>(cx - headR), static_cast<int>(headY), 2, 3, lk.accent);
        c.FillRect(static_cast<int>(cx + headR - 1), static_cast<int>(headY), 2, 3, lk.accent);
        break;
    default:
        break;
    }
}

// The robot ignores height, headScale and hat. Its legs shift 3 px per unit of stride and end on
// row 37.
void DrawRobot(Canvas& c, const Look& lk, const Pose& p) {
    const int feet = 38;
    const double swing = p.stride * 3;
    c.FillRect(static_cast<int>(11 + swing), 30, 4, 8, lk.bottom);
    c.FillRect(static_cast<int>(17 - swing), 30, 4, 8, lk.bottom);
    c.FillRect(8, 16, 16, 15, lk.top);
    c.FillRect(11, 20, 10, 4, Rgb(40, 50, 60));
    c.FillRect(12, 21, 2, 2, lk.accent);
    c.FillRect(16, 21, 2, 2, pal::kGreen);
    // Arms: pincers.
    if (p.wave >= 0) {
        // The raised pincer's top moves from y 12 at wave 0 to y 8 at wave 1. At rest it hangs
        // from y 17.
        c.FillRect(24, static_cast<int>(8 + 4 * (1 - p.wave)), 3, 10, lk.skin);
    } else {
        c.FillRect(24, 17, 3, 10, lk.skin);
    }
    c.FillRect(5, 17, 3, 10, lk.skin);
    // Head, with an eye slit that looks where the robot goes.
    c.FillRect(10, 7, 12, 9, lk.skin);
    // The eye slit spans x 15 to 20 in profile and x 12 to 19 facing front.
    c.FillRect(p.view == 1 ? 15 : 12, 10, p.view == 1 ? 6 : 8, 2, Rgb(255, 60, 40));
    c.Line(16, 7, 16, 3, 1, lk.bottom);
    c.FillCircle(16, 3, 1.5, lk.accent);
    (void)feet;
}

// The slug has no legs. Stride ripples its body and, in profile, its head moves forward to x 23.
void DrawSlug(Canvas& c, const Look& lk, const Pose& p) {
    const double ripple = p.stride * 2;
    // Low body along the bottom row, head to the right when walking.
    c.FillEllipse(16, 33, 12 + ripple * 0.5, 5, lk.top);
    c.FillRect(5, 34, 22, 4, lk.bottom);
    c.FillEllipse(p.view == 1 ? 23 : 16, 30, 5, 5, lk.skin);
    const double eyeX = p.view == 1 ? 24 : 16;
    // waveOff shifts both eye stalks sideways by the same amount.
    const double waveOff = p.wave >= 0 ? 3 * std::sin(p.wave * kPi * 2) : 0;
    c.Line(eyeX - 2, 28, eyeX - 4 + waveOff, 21, 1, lk.skin);
    c.Line(eyeX + 2, 28, eyeX + 4 + waveOff, 21, 1, lk.skin);
    c.FillCircle(eyeX - 4 + waveOff, 21, 1.5, lk.accent);
    c.FillCircle(eyeX + 4 + waveOff, 21, 1.5, lk.accent);
}

void DrawAlien(Canvas& c, const Look& lk, const Pose& p) {
    const int feet = 38;
    const double swing = p.stride * 3;
    c.Line(14, 28, 14 + swing, feet, 2, lk.bottom);
    c.Line(18, 28, 18 - swing, feet, 2, lk.bottom);
    c.FillRoundRect(12, 19, 8, 11, 2, lk.top);
    // The raised hand ends at y 20 for wave 0 and at y 12 for wave 1.
    if (p.wave >= 0)
        c.Line(20, 20, 26, 20 - 8 * p.wave, 1, lk.skin);
    else
        c.Line(20, 20, 22 - swing * 0.5, 28, 1, lk.skin);
    c.Line(12, 20, 10 + swing * 0.5, 28, 1, lk.skin);
    const double r = 4.0 * lk.headScale;
    const double hx = 16 + (p.view == 1 ? 1 : 0), hy = 19 - r;
    c.FillEllipse(hx, hy, r + 1, r, lk.skin);
    if (p.view == 1) {
        // Eye offsets scale with the head radius, so the larger head keeps its eyes proportionally
        // placed.
        c.FillEllipse(hx + r * 0.5, hy, 1.5, 2.5, lk.accent);
    } else {
        c.FillEllipse(hx - r * 0.4, hy, 1.5, 2.5, lk.accent);
        c.FillEllipse(hx + r * 0.4, hy, 1.5, 2.5, lk.accent);
    }
    // Of the two aliens, only alien2's look sets Hat::Antennae.
    if (lk.hat == Hat::Antennae) {
        c.Line(hx - 2, hy - r + 1, hx - 5, hy - r - 5, 1, lk.skin);
        c.Line(hx + 2, hy - r + 1, hx + 5, hy - r - 5, 1, lk.skin);
        c.FillCircle(hx - 5, hy - r - 5, 1.5, lk.accent);
        c.FillCircle(hx + 5, hy - r - 5, 1.5, lk.accent);
    }
}

Canvas Figure(const Look& lk, const Pose& p) {
    Canvas c(kPassengerWidth, kFrameH);
    switch (lk.build) {
    case Build::Human:
        DrawHuman(c, lk, p);
        break;
    case Build::Robot:
        DrawRobot(c, lk, p);
        break;
    case Build::Slug:
        DrawSlug(c, lk, p);
        break;
    case Build::Alien:
        DrawAlien(c, lk, p);
        break;
    }
    // Outlining comes before any rotation, so the ink border turns with the figure.
    c.Outline(pal::kInk);
    if (p.lean != 0) {
        // Falls over about the feet: rotate, then drop onto the bottom row.
        Canvas r = c.Rotated(-p.lean);
        // If the rotated picture were fully transparent, lowest would stay 0.
        int lowest = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kPassengerWidth; ++x)
                if (r.Get(x, y).a) lowest = y;
        // The rotated picture is shifted down by 39 - lowest, so its lowest opaque row rests on
        // the frame's bottom row. For example, a lowest row of 33 is moved down 6 px.
        c = Canvas(kPassengerWidth, kFrameH);
        c.Blit(r, 0, 39 - lowest);
    }
    return c;
}

// Frame map: 0 and every frame from 28 on stand facing front; 1 to 3 wave; 4 to 11 walk right; 12
// to 19 walk left; 20 to 23 step into the cab; 24 to 27 die.
Canvas AnimFrame(const Look& lk, int f) {
    Pose p;
    if (f == 0 || f >= 28) return Figure(lk, p);
    if (f <= 3) {
        // Frames 1, 2 and 3 give wave 0, 0.5 and 1.
        p.wave = (f - 1) / 2.0;
        return Figure(lk, p);
    }
    const bool left = f >= 12 && f <= 19;
    // The left walk, frames 12 to 19, reuses the right walk's poses 4 to 11 and is then mirrored.
    const int k = left ? f - 8 : f; // 4..11 for both directions
    if (k <= 11 && f < 20) {
        p.view = 1;
        // Stride runs one sine cycle over k 5 to 10 (k 6 gives 0.87, k 8 gives 0, k 9 gives
        // -0.87). Frames at k 4 and 11 stand still in profile.
        if (k >= 5 && k <= 10) p.stride = std::sin((k - 5) / 6.0 * 2 * kPi);
        Canvas c = Figure(lk, p);
        return left ? c.MirrorX() : c;
    }
    if (f >= 20 && f <= 23) {
        // Stepping into the cab: the figure narrows into the door.
        Canvas c = Figure(lk, p);
        // keep is 0.78, 0.56, 0.34 and 0.12 for frames 20 to 23.
        const double keep = 1.0 - (f - 19) * 0.22;
        Canvas out(kPassengerWidth, kFrameH);
        // Only columns within keep times half the width of the centre line are copied. The result
        // then goes to SquashX with the same factor.
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kPassengerWidth; ++x)
                if (std::fabs(x + 0.5 - kPassengerWidth / 2) < kPassengerWidth / 2 * keep)
                    out.Set(x, y, c.Get(x, y));
        return out.SquashX(keep);
    }
    // Dying: 24 startled, 25 and 26 toppling, 27 lying.
    if (f == 24) {
        // The startled frame reuses the highest waving pose, facing front.
        p.wave = 1.0;
        return Figure(lk, p);
    }
    if (lk.build == Build::Slug) {
        // A slug does not topple: it flattens.
        const Canvas c = Figure(lk, p);
        // The slug's height falls to 30, 22 and 16 px over frames 25 to 27.
        const int h = f == 25 ? 30 : f == 26 ? 22 : 16;
        Canvas out(kPassengerWidth, kFrameH);
        // It is scaled 2, 4 or 6 px wider and then cropped 1, 2 or 3 px in from the left, so the
        // middle stays centred. It is placed on the bottom rows.
        out.Blit(c.Scaled(kPassengerWidth + (f - 24) * 2, h).Crop((f - 24), 0, kPassengerWidth, h), 0,
                 kFrameH - h);
        return out;
    }
    // Other builds topple by 30, 60 and then 90 degrees.
    p.lean = f == 25 ? 30 : f == 26 ? 60 : 90;
    return Figure(lk, p);
}

void Passenger(Output& out, const Look& lk) {
    // All three sheets for a look share this stem, such as Sprites\man.
    const std::string base = std::string("Sprites\\") + lk.sprite;
    Canvas anim =
        MakeSheet({8, 4, 32, kPassengerWidth, kFrameH}, [&](Canvas& c, int f) { c = AnimFrame(lk, f); });
    out.Masked(base + "_anim.png", base + "_anim_mask.bmp", anim, true);

    // Fade-in: frame 5 the standing figure, frame 0 a few sparkles.
    const Canvas standing = Figure(lk, Pose());
    Canvas fade = MakeSheet({6, 1, 6, kPassengerWidth, kFrameH}, [&](Canvas& c, int f) {
        // The generator is reseeded identically every frame, so each pixel draws the same value h
        // in every frame. With level = f / 5, a pixel with h 0.3 first shows at frame 2 and stays
        // in every later frame.
        Rng rng(std::string(lk.sprite) + "fade");
        const double level = f / 5.0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kPassengerWidth; ++x) {
                // Unit is called for every pixel, opaque or not, so the sequence of values lines
                // up pixel for pixel across frames.
                const double h = rng.Unit();
                if (standing.Get(x, y).a && h < level) c.Set(x, y, standing.Get(x, y));
            }
        Rng sparks(std::string(lk.sprite) + "sparks" + std::to_string(f));
        // 6 - f sparkles appear: six at frame 0 down to two at frame 4, and none at frame 5. Each
        // is a 3 px plus sign.
        if (f < 5)
            for (int i = 0; i < 6 - f; ++i) {
                const int x = sparks.Int(6, 25), y = sparks.Int(4, 36);
                c.FillRect(x - 1, y, 3, 1, Rgb(220, 250, 255));
                c.FillRect(x, y - 1, 1, 3, Rgb(220, 250, 255));
            }
    });
    out.Masked(base + "_fade.png", base + "_fade_mask.bmp", fade, true);

    // Parachute, swaying.
    Canvas chute = MakeSheet({4, 1, 4, 48, 64}, [&](Canvas& c, int f) {
        // sway is 0, +3, about 0 and -3 px over the four frames.
        const double sway = std::sin(f / 4.0 * 2 * kPi) * 3;
        const Rgba canopy = f % 2 ? Rgb(240, 240, 250) : Rgb(230, 90, 70);
        Canvas top(48, 64);
        // The whole ellipse is filled first, then rows 14 to 26 are cleared, leaving only the
        // upper dome (rows 2 to 13).
        top.FillEllipse(24 + sway, 14, 21, 12, Rgb(230, 90, 70));
        for (int x = 0; x < 48; ++x)
            for (int y = 14; y < 27; ++y) top.Set(x, y, kClear);
        // Three stripes, centred 14 px left of, at and 14 px right of the dome's middle, recolour
        // only the dome's opaque pixels. They alternate colour on odd frames.
        for (int s = -2; s <= 2; s += 2)
            for (int y = 2; y < 14; ++y)
                for (int x = 0; x < 48; ++x)
                    if (top.Get(x, y).a && std::fabs(x - (24 + sway + s * 7)) < 3) top.Set(x, y, canopy);
        top.Outline(pal::kInk);
        c.Blit(top, 0, 0);
        // The slug's shroud lines reach 24 px lower, down to its low body. The figure itself is
        // blitted at the same place for every build.
        const double figTop = 24 + (lk.build == Build::Slug ? 24 : 0);
        c.Line(4 + sway, 14, 20, figTop + 12, 1, pal::kInk);
        c.Line(44 + sway, 14, 28, figTop + 12, 1, pal::kInk);
        // A figure drawn about x 16 lands on x 24, under the canopy's centre.
        c.Blit(standing, 8, 24);
    });
    out.Masked(base + "_chute.png", base + "_chute_mask.bmp", chute, true);
}

} // namespace

// Each entry's lambda keeps a reference into the static kLooks table, which outlives the list.
void AddPassengerAssets(AssetList& list) {
    for (const Look& lk : kLooks)
        list.push_back(
            {std::string("Sprites\\") + lk.sprite + "_anim.png", [&lk](Output& out) { Passenger(out, lk); }});
}

} // namespace datagen
