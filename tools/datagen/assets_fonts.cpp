// The game's five bitmap fonts, rendered from the pixel font into their cell grids.
#include "art.h"
#include "asset_list.h"

#include <algorithm>
#include <vector>

namespace datagen {

namespace {

// One row of cells per line; glyphs keep a 1-px empty margin so the top-left pixel is background.
Canvas MonoFont(const std::vector<std::string>& lines, int cellW, int cellH, int scale) {
    // The grid is as wide as the longest line, so shorter lines leave empty cells on the right.
    // Earthfont's rows of 19, 24 and 11 glyphs make a picture 24 × 12 = 288 wide and 3 × 16 = 48
    // high, on black.
    size_t longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    Canvas c(static_cast<int>(longest) * cellW, static_cast<int>(lines.size()) * cellH, Rgb(0, 0, 0));
    const int gw = PixelFont::kGlyphW * scale, gh = PixelFont::kGlyphH * scale;
    for (size_t r = 0; r < lines.size(); ++r) {
        for (size_t i = 0; i < lines[r].size(); ++i) {
            // Each glyph is centred in its cell, offset by half the spare width and height.
            const int x = static_cast<int>(i) * cellW + (cellW - gw) / 2;
            const int y = static_cast<int>(r) * cellH + (cellH - gh) / 2;
            PixelFont::DrawGlyph(c, x, y, lines[r][i], scale, pal::kWhite);
        }
    }
    return c;
}

// Digits of the panel strip: 4 x 6 font pixels doubled to 8 x 12.
const char* const kPanelDigits[10][6] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", ".##."}, {".#..", "##..", ".#..", ".#..", ".#..", "###."},
    {".##.", "#..#", "..#.", ".#..", "#...", "####"}, {"###.", "...#", ".##.", "...#", "...#", "###."},
    {"#.#.", "#.#.", "#.#.", "####", "..#.", "..#."}, {"####", "#...", "###.", "...#", "...#", "###."},
    {".##.", "#...", "###.", "#..#", "#..#", ".##."}, {"####", "...#", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", ".##.", "#..#", "#..#", ".##."}, {".##.", "#..#", "#..#", ".###", "...#", ".##."},
};

void PanelDigits(Output& out) {
    // Ten 10 px slots sit on a dark green field. Digit d starts at x = d × 10 + 1 on row 1, and
    // each '#' is a 2 x 2 block, so a digit fills 8 x 12 and digit 9 ends at x = 98.
    Canvas c(100, 14, Rgb(14, 22, 18));
    for (int d = 0; d < 10; ++d) {
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x)
                if (kPanelDigits[d][y][x] == '#') c.FillRect(d * 10 + 1 + x * 2, 1 + y * 2, 2, 2, pal::kLed);
    }
    out.Picture("Fonts\\panel_digits.bmp", c);
}

void PanelFont(Output& out) {
    // The glyph order fixes each character's cell index. Twenty-six characters give a 312 x 16
    // strip, one 12 x 16 cell each.
    const std::string glyphs = "HEY, TAXI!UPLSD1NK76342589";
    Canvas c(static_cast<int>(glyphs.size()) * 12, 16, Rgb(0, 0, 0));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Canvas g(12, 16);
        // The glyph is drawn at scale 2, one pixel in from the cell's top-left, on its own
        // transparent canvas, so only its lit pixels are recoloured below.
        PixelFont::DrawGlyph(g, 1, 1, glyphs[i], 2, pal::kAmber);
        // Lower rows a shade deeper, like a lit display.
        for (int y = 8; y < 16; ++y)
            for (int x = 0; x < 12; ++x)
                if (g.Get(x, y).a) g.Set(x, y, Rgb(240, 150, 40));
        c.Blit(g, static_cast<int>(i) * 12, 0);
    }
    out.Picture("Fonts\\panel_font.bmp", c);
}

} // namespace

// Each font lambda writes one picture named as its entry. The glyph strings fix which character
// sits in which cell.
void AddFontAssets(AssetList& list) {
    list.push_back(
        {"Fonts\\earthfont.bmp", [](Output& out) {
             out.Picture(
                 "Fonts\\earthfont.bmp",
                 MonoFont({"0123456789ABCDEFGHI", "JKLMNOPQRSTUVWXYZ$[]!\"' ", "@%&-+.,:;\\/"}, 12, 16, 2));
         }});
    list.push_back({"Fonts\\flyingfont.bmp", [](Output& out) {
                        out.Picture(
                            "Fonts\\flyingfont.bmp",
                            MonoFont({"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.:$! ", ",()-'\";"}, 14, 18, 2));
                    }});
    list.push_back({"Fonts\\hsfont.bmp", [](Output& out) {
                        out.Picture(
                            "Fonts\\hsfont.bmp",
                            MonoFont({"1234567890ABCD", "EFGHIJKLMNOPQR ", "STUVWXYZ!@#$.*&"}, 18, 24, 3));
                    }});
    list.push_back({"Fonts\\panel_font.bmp", PanelFont});
    list.push_back({"Fonts\\panel_digits.bmp", PanelDigits});
}

} // namespace datagen
