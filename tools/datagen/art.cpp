/*
 * Draws the generated game art on Canvas objects. It covers centred text pictures, plated buttons
 * and vertical strips of their states, seeded star fields, and the cab sprite with numbered
 * badges. Buttons and plates share Plate, which masks a glossy gradient to a rounded outline. The
 * cab is drawn once, facing right, in two variants kept as function statics. DrawCab then mirrors
 * and narrows one of them for a given turn angle, so every call reuses the same base picture.
 */
#include "art.h"

#include "rng.h"

#include "common/game_rules.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace datagen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TextStyle Label(int scale, Rgba colour, Rgba outline) {
    TextStyle st;
    st.scale = scale;
    st.colour = colour;
    st.outline = outline;
    return st;
}

Canvas TextPicture(const std::string& text, int w, int h, const TextStyle& st) {
    Canvas c(w, h);
    PixelFont::DrawCentred(c, w / 2, h / 2, text, st);
    return c;
}

// Splits the text on newlines and centres the block vertically. For example, 3 lines of height 10
// with gap 2 give lh = 12 and total = 34. In h = 60, drawing starts at y = 13. Each line is
// centred horizontally on its own width.
Canvas TextLines(const std::string& text, int w, int h, const TextStyle& st, int lineGap) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    Canvas c(w, h);
    const int lh = PixelFont::TextHeight(st) + lineGap;
    const int total = static_cast<int>(lines.size()) * lh - lineGap;
    int y = (h - total) / 2;
    for (const std::string& l : lines) {
        PixelFont::Draw(c, (w - PixelFont::TextWidth(l, st)) / 2, y, l, st);
        y += lh;
    }
    return c;
}

// The outer ink rectangle shows as a 1-pixel border around the inner plate, which is inset by 1 on
// each side and drawn with radius-1 so its corners follow the outer ones.
void Plate(Canvas& c, int x, int y, int w, int h, Rgba fill, int radius) {
    c.FillRoundRect(x, y, w, h, radius, pal::kInk);
    Canvas inner(w - 2, h - 2);
    inner.FillRoundRect(0, 0, w - 2, h - 2, std::max(0, radius - 1), fill);
    inner.VGradient(0, 0, w - 2, (h - 2) / 2, WithAlpha(pal::kWhite, 40), WithAlpha(pal::kWhite, 0));
    // Keep the gradient inside the rounded shape.
    Canvas shape(w - 2, h - 2);
    shape.FillRoundRect(0, 0, w - 2, h - 2, std::max(0, radius - 1), fill);
    // The gradient also paints the corners that lie outside the rounded fill, so pixels that are
    // transparent in an untouched copy of the shape are cleared again.
    for (int yy = 0; yy < inner.Height(); ++yy)
        for (int xx = 0; xx < inner.Width(); ++xx)
            if (shape.Get(xx, yy).a == 0) inner.Set(xx, yy, kClear);
    inner.Bevel(1.35, 0.6);
    c.Blit(inner, x + 1, y + 1);
}

// Dark top and left edges with light bottom and right edges give a sunken look.
void Recess(Canvas& c, int x, int y, int w, int h, Rgba fill) {
    c.FillRect(x, y, w, h, fill);
    c.FillRect(x, y, w, 1, Rgb(0, 0, 0));
    c.FillRect(x, y, 1, h, Rgb(0, 0, 0));
    c.FillRect(x, y + h - 1, w, 1, Shade(pal::kSteelLight, 1.1));
    c.FillRect(x + w - 1, y, 1, h, Shade(pal::kSteelLight, 1.1));
}

Canvas ButtonFace(const std::string& label, int w, int h, Rgba base, int scale, int state) {
    Canvas c(w, h);
    // State 1 is lighter with a gold label, and state 2 is darker and drawn 1 pixel lower. Any
    // other state draws as state 0.
    const Rgba fill = state == 1 ? Shade(base, 1.3) : state == 2 ? Shade(base, 0.8) : base;
    const int dy = state == 2 ? 1 : 0;
    // The corner radius is h/4, capped at 10. For example, h = 32 gives 8.
    Plate(c, 1, 1 + dy, w - 2, h - 3, fill, std::min(10, h / 4));
    TextStyle st = Label(scale, state == 1 ? pal::kGold : pal::kWhite);
    st.shadow = WithAlpha(Rgb(0, 0, 0), 160);
    PixelFont::DrawCentred(c, w / 2, h / 2 + dy - 1, label, st);
    return c;
}

// Frame i is drawn with state i at y = i*h. Frames beyond the third look like state 0.
Canvas ButtonColumn(const std::string& label, int w, int h, int frames, Rgba base, int scale) {
    Canvas c(w, h * frames);
    for (int i = 0; i < frames; ++i) c.CopyFrom(ButtonFace(label, w, h, base, scale, i), 0, i * h);
    return c;
}

Canvas StarField(int w, int h, const std::string& seedName, int stars, Rgba nebula) {
    Canvas c(w, h, Rgb(4, 6, 18));
    // The generator is seeded from the name, so the same name always gives the same picture.
    // Changing the number or order of draws moves every later star.
    Rng rng(seedName);
    c.VGradient(0, 0, w, h, Rgb(6, 8, 26), Rgb(2, 3, 10));
    // Faint nebula: a few large soft blobs.
    for (int i = 0; i < 7; ++i) {
        const double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(w * 0.12, w * 0.3);
        c.Glow(x, y, r, WithAlpha(Shade(nebula, rng.Range(0.7, 1.1)), 40), 2.0);
    }
    for (int i = 0; i < stars; ++i) {
        const int x = rng.Int(0, w - 1), y = rng.Int(0, h - 1);
        const double b = rng.Unit();
        const Rgba col = Mix(Rgb(160, 170, 255), Rgb(255, 240, 210), rng.Unit());
        // About 1.5% of stars get a glow and a white core. The rest are dimmed by brightness,
        // scaled between 0.35 and 1.
        if (b > 0.985) {
            c.Glow(x + 0.5, y + 0.5, 4, WithAlpha(col, 200), 2);
            c.Set(x, y, pal::kWhite);
        } else {
            c.Set(x, y, Shade(col, 0.35 + 0.65 * b));
        }
    }
    return c;
}

namespace {

using game_rules::kCabHeight;
using game_rules::kCabWidth;

// Facing right, drawn at full width.
Canvas CabSide(bool damaged) {
    Canvas c(kCabWidth, kCabHeight);
    // Lower body.
    c.FillPolygon({{5, 17}, {57, 17}, {61, 21}, {61, 29}, {58, 32}, {6, 32}, {3, 29}, {3, 20}}, pal::kCab);
    // Cabin.
    c.FillPolygon({{15, 18}, {20, 10}, {43, 10}, {51, 18}}, pal::kCab);
    // Roof light.
    c.FillRect(27, 8, 11, 3, pal::kAmber);
    // Thruster pods under the body.
    c.FillRect(8, 30, 9, 3, pal::kSteel);
    c.FillRect(40, 30, 9, 3, pal::kSteel);
    // Side nozzles.
    c.FillRect(2, 22, 2, 5, pal::kSteel);
    c.FillRect(61, 22, 2, 5, pal::kSteel);
    // A copy taken before the details are drawn serves as the silhouette mask for damage and for
    // trimming.
    Canvas shape = c;
    // Shading: darker lower edge.
    for (int y = 27; y < 33; ++y)
        for (int x = 0; x < kCabWidth; ++x)
            if (c.Get(x, y).a && c.Get(x, y).r == pal::kCab.r) c.Set(x, y, pal::kCabDark);
    // Windows, the front one slanted.
    c.FillPolygon({{21, 12}, {30, 12}, {30, 17}, {18, 17}}, pal::kGlass);
    c.FillPolygon({{34, 12}, {42, 12}, {48, 17}, {34, 17}}, pal::kGlass);
    c.Line(22, 13, 25, 13, 1, Mix(pal::kGlass, pal::kWhite, 0.6));
    c.Line(35, 13, 39, 13, 1, Mix(pal::kGlass, pal::kWhite, 0.6));
    // Chequered band.
    for (int x = 4; x < 61; x += 3)
        for (int row = 0; row < 2; ++row)
            if (((x / 3) + row) % 2 == 0)
                c.FillRect(x, 20 + row * 2, 3, 2, pal::kInk);
            else
                c.FillRect(x, 20 + row * 2, 3, 2, pal::kWhite);
    // Door at the centre, where passengers board.
    c.FrameRect(28, 11, 9, 20, Shade(pal::kCabDark, 0.6));
    c.FillRect(34, 25, 2, 1, pal::kInk);
    // Lights.
    c.FillRect(59, 24, 2, 3, Rgb(255, 255, 200));
    c.FillRect(4, 24, 2, 3, pal::kRed);
    if (damaged) {
        // A fixed seed puts the damage marks in the same places every time. Marks are placed only
        // where the silhouette is opaque.
        Rng rng("cab-damage");
        for (int i = 0; i < 14; ++i) {
            const int x = rng.Int(6, 56), y = rng.Int(14, 30);
            if (shape.Get(x, y).a) c.FillCircle(x, y, rng.Range(1.0, 2.5), Rgb(90, 70, 40));
        }
        c.Line(36, 12, 44, 17, 1, pal::kInk); // cracked window
        c.Line(40, 12, 38, 17, 1, pal::kInk);
        c.FillRect(8, 17, 6, 2, Rgb(60, 50, 40));
    }
    // Keep the colour inside the body's silhouette, then outline it.
    for (int y = 0; y < kCabHeight; ++y)
        for (int x = 0; x < kCabWidth; ++x)
            if (!shape.Get(x, y).a) c.Set(x, y, kClear);
    Canvas inner = c;
    c.Outline(pal::kInk);
    // The outline must stay inside rows 8..33.
    for (int x = 0; x < kCabWidth; ++x) {
        for (int y = 0; y < 8; ++y) c.Set(x, y, kClear);
        for (int y = 34; y < kCabHeight; ++y) c.Set(x, y, kClear);
    }
    (void)inner;
    return c;
}

} // namespace

Canvas DrawCab(double turn, bool damaged) {
    // Both variants are built on the first call and then shared by every later call.
    static const Canvas right = CabSide(false);
    static const Canvas rightDamaged = CabSide(true);
    const Canvas& base = damaged ? rightDamaged : right;
    // The turn is given in degrees. A negative cosine mirrors the cab to face left, and the width
    // scales with |cos|, with a floor of 0.12. For example, 60° halves the width, 90° gives 0.12,
    // and 180° mirrors the cab at full width.
    const double c = std::cos(turn * kPi / 180.0);
    Canvas pic = c < 0 ? base.MirrorX() : base;
    const double f = std::max(0.12, std::fabs(c));
    if (f < 0.999) pic = pic.SquashX(f);
    if (damaged) {
        // Smoke wisps above the roof; they are thin so the body's silhouette stays clean.
        Canvas smoke(kCabWidth, kCabHeight);
        smoke.FillCircle(30, 5, 2.5, Rgb(110, 110, 110));
        smoke.FillCircle(34, 3, 2, Rgb(140, 140, 140));
        smoke.FillCircle(27, 2, 1.5, Rgb(90, 90, 90));
        // The smoke is drawn first and the cab blitted over it, so the body covers any smoke that
        // overlaps it.
        Canvas out = smoke;
        out.Blit(pic, 0, 0);
        return out;
    }
    return pic;
}

void NumberBadge(Canvas& c, int cx, int cy, int r, int digit, Rgba fill) {
    // The larger ink circle leaves a 1-pixel ring around the filled badge.
    c.FillCircle(cx, cy, r + 1, pal::kInk);
    c.FillCircle(cx, cy, r, fill);
    // The text scale is r/5 with a minimum of 1. For example, r = 12 gives scale 2.
    const int scale = std::max(1, r / 5);
    PixelFont::DrawCentred(c, cx + 1, cy + 1, std::to_string(digit), Label(scale, pal::kWhite));
}

} // namespace datagen
