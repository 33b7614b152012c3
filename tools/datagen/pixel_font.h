// Our own 5 x 7 pixel font for ASCII 32..126. Every text in the generated
// pictures and the game's bitmap fonts are rendered from it.
#pragma once

#include "canvas.h"

#include <string>

namespace datagen {

struct TextStyle {
    int scale = 2;
    Rgba colour = Rgb(255, 255, 255);
    Rgba outline = kClear; // drawn around the glyphs when its alpha is not 0
    Rgba shadow = kClear;  // drop shadow one scaled pixel down-right
    int spacing = 1;       // font pixels between glyphs
    bool bold = false;     // doubles every stroke horizontally
};

class PixelFont {
public:
    static constexpr int kGlyphW = 5;
    static constexpr int kGlyphH = 7;

    // Whether the font has a drawn glyph (or is the blank) for c.
    static bool HasGlyph(char c);
    // Row bits of c (bit 4 = leftmost column); 0 for rows of unknown characters.
    static unsigned Row(char c, int row);

    static int TextWidth(const std::string& text, const TextStyle& st);
    static int TextHeight(const TextStyle& st) { return kGlyphH * st.scale; }
    // Draws text with its top-left at (x, y).
    static void Draw(Canvas& c, int x, int y, const std::string& text, const TextStyle& st);
    // Draws text centred on (cx, cy).
    static void DrawCentred(Canvas& c, int cx, int cy, const std::string& text, const TextStyle& st);
    // Draws one glyph's pixels only (no outline), each font pixel a scale x scale block.
    static void DrawGlyph(Canvas& c, int x, int y, char ch, int scale, Rgba colour, bool bold = false);
};

} // namespace datagen
