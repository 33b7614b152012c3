/*
 * Renders the pixel font onto canvases from glyph rows found by mfc::FindPixelGlyph, where a '#'
 * in a row marks a lit pixel. Row turns those rows into bit masks, DrawGlyph paints each set bit
 * as a block, and Draw builds a whole string on a padded layer so the shadow and outline come from
 * the finished text before it is blitted. TextWidth and TextHeight give the same box Draw fills,
 * and DrawCentred uses them.
 */
#include "pixel_font.h"

#include "mfc/pixel_glyphs.h"

#include <algorithm>

namespace datagen {

namespace {

const mfc::PixelGlyph* Find(char c) {
    return mfc::FindPixelGlyph(c);
}

} // namespace

bool PixelFont::HasGlyph(char c) {
    return Find(c) != nullptr;
}

unsigned PixelFont::Row(char c, int row) {
    const mfc::PixelGlyph* g = Find(c);
    if (!g || row < 0 || row >= kGlyphH) return 0;
    unsigned bits = 0;
    for (int x = 0; x < kGlyphW; ++x)
        if (g->rows[row][x] == '#') bits |= 1u << (kGlyphW - 1 - x);
    return bits;
}

int PixelFont::TextWidth(const std::string& text, const TextStyle& st) {
    if (text.empty()) return 0;
    // Bold adds one font pixel per glyph. At scale 2 with spacing 1 and no bold, "AB" is 2 * 10 +
    // 1 * 2 = 22 pixels; the last glyph has no spacing after it.
    const int glyph = (kGlyphW + (st.bold ? 1 : 0)) * st.scale;
    const int n = static_cast<int>(text.size());
    return n * glyph + (n - 1) * st.spacing * st.scale;
}

void PixelFont::DrawGlyph(Canvas& c, int x, int y, char ch, int scale, Rgba colour, bool bold) {
    for (int r = 0; r < kGlyphH; ++r) {
        const unsigned bits = Row(ch, r);
        for (int col = 0; col < kGlyphW; ++col) {
            if (!(bits & (1u << (kGlyphW - 1 - col)))) continue;
            // Bold paints each lit pixel two scale units wide, spilling into the next column and
            // into the extra column that TextWidth reserves.
            c.FillRect(x + col * scale, y + r * scale, scale * (bold ? 2 : 1), scale, colour);
        }
    }
}

void PixelFont::Draw(Canvas& c, int x, int y, const std::string& text, const TextStyle& st) {
    const int advance = (kGlyphW + (st.bold ? 1 : 0) + st.spacing) * st.scale;
    // The text is drawn on a layer first so that the outline surrounds whole words.
    const int w = TextWidth(text, st), h = TextHeight(st);
    // The padding leaves room around the text for the outline passes and the shadow offset.
    const int pad = 2 + st.scale;
    Canvas layer(w + 2 * pad, h + 2 * pad);
    int gx = pad;
    for (char ch : text) {
        DrawGlyph(layer, gx, pad, ch, st.scale, st.colour, st.bold);
        gx += advance;
    }
    if (st.shadow.a) {
        Canvas sh(layer.Width(), layer.Height());
        for (int yy = 0; yy < layer.Height(); ++yy)
            for (int xx = 0; xx < layer.Width(); ++xx)
                if (layer.Get(xx, yy).a) sh.Set(xx, yy, st.shadow);
        // The shadow offset is half the scale, at least 1, plus 1 when an outline will be drawn;
        // the shadow is taken from the layer before it is outlined.
        const int off = std::max(1, st.scale / 2 + (st.outline.a ? 1 : 0));
        c.Blit(sh, x - pad + off, y - pad + off);
    }
    if (st.outline.a) {
        const int thick = st.scale >= 3 ? 2 : 1;
        // Outline runs twice from scale 3 upward and once below that.
        for (int i = 0; i < thick; ++i) layer.Outline(st.outline);
    }
    c.Blit(layer, x - pad, y - pad);
}

void PixelFont::DrawCentred(Canvas& c, int cx, int cy, const std::string& text, const TextStyle& st) {
    // Integer halving: an even width of 22 starts at cx - 11 and ends at cx + 10.
    Draw(c, cx - TextWidth(text, st) / 2, cy - TextHeight(st) / 2, text, st);
}

} // namespace datagen
