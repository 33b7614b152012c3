// Drawing helpers and palettes shared by the asset areas.
#pragma once

#include "canvas.h"
#include "pixel_font.h"

#include <string>

namespace datagen {

namespace pal {
constexpr Rgba kInk = Rgb(24, 18, 30);   // outlines
constexpr Rgba kCab = Rgb(250, 200, 40); // cab yellow
constexpr Rgba kCabDark = Rgb(196, 140, 20);
constexpr Rgba kGlass = Rgb(120, 190, 230);
constexpr Rgba kSteel = Rgb(96, 104, 120);
constexpr Rgba kSteelDark = Rgb(52, 58, 72);
constexpr Rgba kSteelLight = Rgb(150, 160, 176);
constexpr Rgba kPanel = Rgb(40, 46, 60);
constexpr Rgba kLed = Rgb(120, 255, 150);
constexpr Rgba kAmber = Rgb(255, 190, 60);
constexpr Rgba kRed = Rgb(230, 50, 40);
constexpr Rgba kGreen = Rgb(60, 200, 80);
constexpr Rgba kCyan = Rgb(80, 230, 255);
constexpr Rgba kWhite = Rgb(255, 255, 255);
constexpr Rgba kGold = Rgb(255, 210, 60);
// Planet palettes.
constexpr Rgba kDuskTop = Rgb(40, 30, 80);
constexpr Rgba kDuskMid = Rgb(190, 90, 110);
constexpr Rgba kDuskLow = Rgb(255, 170, 90);
constexpr Rgba kRust = Rgb(150, 80, 50);
constexpr Rgba kTeal = Rgb(40, 140, 140);
constexpr Rgba kSpace = Rgb(10, 14, 40);
constexpr Rgba kDeepRed = Rgb(170, 30, 40);
} // namespace pal

// Text style with an ink outline, the house look of every label.
TextStyle Label(int scale, Rgba colour, Rgba outline = pal::kInk);
// Centred text on a transparent w x h canvas.
Canvas TextPicture(const std::string& text, int w, int h, const TextStyle& st);
// Lines of centred text (split at '\n') on a transparent canvas.
Canvas TextLines(const std::string& text, int w, int h, const TextStyle& st, int lineGap = 4);

// Bevelled rounded plate.
void Plate(Canvas& c, int x, int y, int w, int h, Rgba fill, int radius = 6);
// Recessed dark field (displays, troughs).
void Recess(Canvas& c, int x, int y, int w, int h, Rgba fill = Rgb(10, 14, 18));

// Push-button frames stacked vertically: up, lighter mouse-over, pressed one pixel down.
Canvas ButtonColumn(const std::string& label, int w, int h, int frames, Rgba base, int scale);
// One button face; state 0 up, 1 over, 2 pressed.
Canvas ButtonFace(const std::string& label, int w, int h, Rgba base, int scale, int state);

// Star field with a faint nebula.
Canvas StarField(int w, int h, const std::string& seedName, int stars, Rgba nebula);

// The cab in its box (game_rules::kCabWidth x kCabHeight), body in rows 8..33, facing right; turn is
// the half-turn angle in degrees (0 right, 90 edge-on, 180 left).
Canvas DrawCab(double turn, bool damaged);
// A small pad-number disc used by signs and flags.
void NumberBadge(Canvas& c, int cx, int cy, int r, int digit, Rgba fill);

} // namespace datagen
