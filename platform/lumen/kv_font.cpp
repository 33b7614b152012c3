/*
 * Draws single lines of text from glyph cells cut out of one picture. A 256-entry table maps each
 * byte to a cell index. The subclasses' Init methods fill that table after ClearGlyphs and SetGrid
 * reset it, and lookups fall back from lower to upper case. OutText measures the text, shifts it
 * for the alignment, adds the kernel's screen shake, clips to the screen bounds and the optional
 * clip rectangle, and blits one cell per character. KvMonoFont writes its colour over every pixel
 * of the picture after loading and on each colour change.
 */
#include "lumen/kv_font.h"

#include "lumen/blit.h"
#include "lumen/kernel.h"
#include "lumen/picture.h"
#include "tessel/kv_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

KvFont::KvFont() {
    // m_glyph has no initialiser, so the constructor fills every entry with -1, meaning no glyph.
    ClearGlyphs();
}

KvFont::~KvFont() = default;

KvFont& KvFont::operator=(const KvFont& other) {
    if (this == &other) return *this;
    SharePicture(other);
    // All 256 table entries are copied, including the -1 entries.
    std::copy(std::begin(other.m_glyph), std::end(other.m_glyph), m_glyph);
    m_cellW = other.m_cellW;
    m_cellH = other.m_cellH;
    m_cols = other.m_cols;
    m_spacing = other.m_spacing;
    m_hasClip = other.m_hasClip;
    m_clip = other.m_clip;
    return *this;
}

void KvFont::ClearGlyphs() {
    std::fill(std::begin(m_glyph), std::end(m_glyph), -1);
}

void KvFont::SetGrid(int cellW, int cellH, int cols) {
    m_cellW = cellW;
    m_cellH = cellH;
    // Columns are held at 1 or more, so the % and / in OutText never divide by zero.
    m_cols = std::max(1, cols);
}

void KvFont::SetGlyph(unsigned char c, int cell) {
    if (m_glyph[c] < 0) m_glyph[c] = cell; // the first cell of a repeated character wins
}

int KvFont::Glyph(unsigned char c) const {
    if (m_glyph[c] >= 0) return m_glyph[c];
    // A lower-case letter without its own entry uses its upper-case entry; for example, 'q' reads
    // the entry for 'Q', which may itself be -1.
    if (c >= 'a' && c <= 'z') return m_glyph[c - 'a' + 'A'];
    return -1;
}

void KvFont::SetClipRect(const RECT& r) {
    m_clip = r;
    m_hasClip = true;
}

RECT KvFont::GetClipRect() const {
    return m_hasClip ? m_clip : RECT{0, 0, lumen::kScreenWidth, lumen::kScreenHeight};
}

int KvFont::WidestWidth(int count) const {
    if (count <= 0) return 0;
    // The width is count cells plus count-1 gaps; 5 characters with 8-pixel cells and spacing 2
    // give 40 + 8 = 48. The sum is taken in 64 bits and clamped, so a huge count or spacing cannot
    // overflow, and a negative spacing narrows the result.
    int64_t w = int64_t(count) * m_cellW + int64_t(count - 1) * m_spacing;
    return static_cast<int>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

int KvFont::TextWidth(const char* text) const {
    if (!text) return 0;
    return WidestWidth(static_cast<int>(std::min<size_t>(std::strlen(text), INT32_MAX)));
}

void KvFont::OutText(const char* text, int x, int y, ALIGNMENT align) {
    lumen::Picture* p = GetPicture();
    if (!text || !p || m_cellW <= 0 || m_cellH <= 0) return;
    int width = TextWidth(text);
    int64_t left = x;
    // CENTER subtracts half the width, truncated: a width of 48 at x 100 starts at 76.
    if (align == RIGHT)
        left = int64_t(x) - width;
    else if (align == CENTER)
        left = int64_t(x) - width / 2;
    lumen::Kernel& k = lumen::Kernel::Get();
    POINT shake = k.ScreenShakeOffset();
    RECT clip = k.ScreenBounds();
    // When a clip rectangle is set, it narrows the screen bounds; if Clip returns false, nothing
    // is drawn.
    if (m_hasClip && !lumen::Clip(clip, m_clip, clip)) return;
    const int cols = m_cols;
    // With negative spacing the advance can be zero or negative, which is why the early stop below
    // applies only when the advance is not negative.
    const int64_t advance = int64_t(m_cellW) + m_spacing;
    lumen::BlitRequest req;
    req.picture = p;
    int64_t cx = left + shake.x;
    const int64_t cy = int64_t(y) + shake.y;
    // The whole line is skipped when it starts at or below the clip's bottom, or ends at or above
    // y 0.
    if (cy <= -m_cellH || cy >= clip.bottom) return;
    for (const char* c = text; *c; ++c, cx += advance) {
        if (cx >= clip.right && advance >= 0) break;
        int g = Glyph(static_cast<unsigned char>(*c));
        // A character without a glyph still advances the pen, because cx grows in the loop header.
        if (g < 0 || cx + m_cellW <= clip.left) continue;
        // Cell g lies at column g % cols and row g / cols; with 16 columns and 8x16 cells, g 35 is
        // column 3, row 2, source (24,32)-(32,48).
        int col = g % cols;
        int row = g / cols;
        req.src = RECT{col * m_cellW, row * m_cellH, col * m_cellW + m_cellW, row * m_cellH + m_cellH};
        req.x = static_cast<int>(cx);
        req.y = static_cast<int>(cy);
        lumen::Blit(req, clip);
    }
}

bool KvMonoFont::Init(const char* file, const char* lines) {
    ClearGlyphs();
    // The zero-sized grid leaves OutText drawing nothing if Init fails below.
    SetGrid(0, 0, 1);
    lumen::Picture* p = lumen::Picture::LoadKeyed(file, true);
    AdoptPicture(p);
    if (!p) return false;
    const char* list = lines ? lines : "";
    int rows = 1;
    int longest = 0;
    int current = 0;
    // The first pass counts the lines and the longest line: "AB\nCDE" gives 2 rows and 3 columns.
    // A trailing newline adds an empty row.
    for (const char* c = list; *c; ++c) {
        if (*c == '\n') {
            ++rows;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    // Rejects an empty list or a cell smaller than one pixel, such as a 100-pixel-wide picture
    // with a 128-character line.
    if (longest == 0 || p->Width() / longest <= 0 || p->Height() / rows <= 0) {
        KvLog(KV_WARN, "font %s does not fit its character list", file ? file : "");
        DropPicture();
        return false;
    }
    SetGrid(p->Width() / longest, p->Height() / rows, longest);
    int row = 0;
    int col = 0;
    for (const char* c = list; *c; ++c) {
        if (*c == '\n') {
            ++row;
            col = 0;
            continue;
        }
        // The cell index follows the grid's longest columns per row, so in "AB\nCDE" the 'C' gets
        // cell 3.
        SetGlyph(static_cast<unsigned char>(*c), row * longest + col);
        ++col;
    }
    Recolour();
    return true;
}

KvMonoFont& KvMonoFont::operator=(const KvMonoFont& other) {
    KvFont::operator=(other);
    m_colour = other.m_colour;
    return *this;
}

void KvMonoFont::SetColor(COLORREF colour) {
    // An unchanged colour skips rewriting every pixel.
    if (colour == m_colour) return;
    m_colour = colour;
    Recolour();
}

void KvMonoFont::Recolour() {
    if (!GetPicture()) return;
    lumen::Picture* p = WritablePicture();
    if (!p) return;
    const int w = p->Width();
    const int h = p->Height();
    std::vector<PIXEL_WRITE> pixels;
    pixels.reserve(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(PIXEL_WRITE{m_colour, x, y});
    // Colour only: the transparency from the key stays as it is.
    p->SetPixels(pixels.data(), static_cast<unsigned>(pixels.size()));
}

bool KvBitmapFont::Init(const char* file, const char* glyphs) {
    ClearGlyphs();
    SetGrid(0, 0, 1);
    lumen::Picture* p = lumen::Picture::LoadKeyed(file, true);
    AdoptPicture(p);
    if (!p) return false;
    const char* list = glyphs ? glyphs : "";
    // At most 4096 characters are used, one cell each, all in row 0.
    int count = static_cast<int>(std::min<size_t>(std::strlen(list), 4096));
    if (count == 0 || p->Width() / count <= 0) {
        KvLog(KV_WARN, "font %s does not fit its glyph list", file ? file : "");
        DropPicture();
        return false;
    }
    // A 320-pixel-wide picture with 40 glyphs gives 8-pixel cells; leftover pixels on the right
    // belong to no cell.
    SetGrid(p->Width() / count, p->Height(), count);
    for (int i = 0; i < count; ++i) SetGlyph(static_cast<unsigned char>(list[i]), i);
    return true;
}
