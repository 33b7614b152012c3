#pragma once
// Fonts: a grid of glyph cells in one picture, drawn into the back buffer. KvMonoFont draws every
// glyph in one colour; KvBitmapFont keeps the glyphs' own colours.

#include "lumen/kv_surface.h"

class KvFont : public KvSurface {
public:
    enum ALIGNMENT { LEFT = 0, RIGHT = 1, CENTER = 2 };

    KvFont();
    ~KvFont() override;
    // Deep: the copy keeps its own pixels when either is recoloured.
    KvFont& operator=(const KvFont& other);

    // One line; y is the top; LEFT starts at x, RIGHT ends at x, CENTER is centred on x.
    void OutText(const char* text, int x, int y, ALIGNMENT align = LEFT);
    int TextWidth(const char* text) const;
    int WidestWidth(int count) const;
    int CharHeight() const { return m_cellH; }
    int CharWidth() const { return m_cellW; }
    void SetSpacing(int spacing) { m_spacing = spacing; }
    int GetSpacing() const { return m_spacing; }
    void SetClipRect(const RECT& r);
    RECT GetClipRect() const;
    // Whether the character has a glyph of its own (or its upper case has).
    bool HasGlyph(unsigned char c) const { return Glyph(c) >= 0; }

protected:
    // Cells of cellW x cellH, glyph i at column i % cols, row i / cols of the picture.
    void SetGrid(int cellW, int cellH, int cols);
    void SetGlyph(unsigned char c, int cell);
    void ClearGlyphs();
    int Glyph(unsigned char c) const;

private:
    int m_glyph[256];
    int m_cellW = 0;
    int m_cellH = 0;
    int m_cols = 1;
    int m_spacing = 0;
    bool m_hasClip = false;
    RECT m_clip{0, 0, 0, 0};
};

class KvMonoFont : public KvFont {
public:
    explicit KvMonoFont(COLORREF colour = 0xFFFFFF) : m_colour(colour) {}
    KvMonoFont& operator=(const KvMonoFont& other);

    // The picture is a grid: one row per line of the character list ("\n" between lines), cell
    // width = picture width / longest line, cell height = picture height / lines. Glyph pixels
    // are those that differ from the top-left pixel's colour.
    bool Init(const char* file, const char* lines);
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_colour; }

private:
    void Recolour();
    COLORREF m_colour;
};

class KvBitmapFont : public KvFont {
public:
    // One row of equal cells, one per glyph; the top-left pixel's colour is transparent.
    bool Init(const char* file, const char* glyphs);
};
