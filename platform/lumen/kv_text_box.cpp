/*
 * Wraps text into lines when the text, the font or the box changes. DrawToBack then prints those
 * stored lines through the shared font, clipped to the box. Layout needs the picture's width, so
 * Init takes the picture before laying out.
 */
#include "lumen/kv_text_box.h"

#include "lumen/kv_font.h"
#include "lumen/picture.h"

#include <cstring>

// The text is laid out even when the picture or the font is missing. The result is false when
// either is missing.
bool KvTextBox::Init(int width, int height, KvFont* font) {
    m_font = font;
    bool ok = TakePicture(lumen::Picture::MakeBlank(width, height, lumen::Picture::Kind::Transparent), 1, 1,
                          1, "(text box)");
    Layout();
    m_redraw = 2;
    return ok && font != nullptr;
}

// A null text is stored as empty.
void KvTextBox::SetText(const char* text) {
    m_text = text ? text : "";
    Layout();
    m_redraw = 2;
}

void KvTextBox::SetScreenPos(int x, int y) {
    KvOverlay::SetScreenPos(x, y);
    m_redraw = 2;
}

// Removes every '\r' and splits on '\n'. A paragraph starting with [CENTER] is centred without the
// tag. A trailing newline yields a final empty paragraph, and an empty paragraph still produces
// one empty line.
void KvTextBox::Layout() {
    m_lines.clear();
    if (!m_font) return;
    const int width = Width();
    std::string all;
    for (const char* c = m_text; *c; ++c)
        if (*c != '\r') all.push_back(*c);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string paragraph = all.substr(start, end - start);
        bool centred = false;
        static const char kCenter[] = "[CENTER]";
        if (paragraph.compare(0, sizeof(kCenter) - 1, kCenter) == 0) {
            centred = true;
            paragraph.erase(0, sizeof(kCenter) - 1);
        }
        // Greedy wrapping at blanks; a word wider than the box is cut.
        std::string line;
        size_t i = 0;
        bool any = false;
        while (i < paragraph.size()) {
            size_t wordEnd = paragraph.find(' ', i);
            if (wordEnd == std::string::npos) wordEnd = paragraph.size();
            std::string word = paragraph.substr(i, wordEnd - i);
            i = wordEnd + 1;
            std::string candidate = line.empty() ? word : line + " " + word;
            // An empty word, from a leading blank or doubled blanks, is taken onto an empty line
            // even if the font's empty width exceeds the box.
            if (m_font->TextWidth(candidate.c_str()) <= width || (line.empty() && word.empty())) {
                line = candidate;
                continue;
            }
            if (!line.empty()) {
                m_lines.push_back(LaidLine{line, centred});
                any = true;
                line.clear();
            }
            // Pieces as long as fit (at least one character each); measured a piece at a time,
            // so a word of any length costs time in proportion to it.
            size_t from = 0;
            // The piece grows one character at a time while it still fits. The last piece that
            // fits is not pushed but becomes the start of the next line, so following words can
            // join it.
            while (from < word.size()) {
                size_t fit = 1;
                while (from + fit < word.size() &&
                       m_font->TextWidth(word.substr(from, fit + 1).c_str()) <= width)
                    ++fit;
                if (from + fit == word.size() && m_font->TextWidth(word.c_str() + from) <= width) break;
                m_lines.push_back(LaidLine{word.substr(from, fit), centred});
                any = true;
                from += fit;
            }
            line = word.substr(from);
        }
        if (!line.empty() || !any) m_lines.push_back(LaidLine{line, centred});
        if (end == all.size()) break;
        start = end + 1;
    }
}

void KvTextBox::DrawToBack() {
    if (!m_font || !m_draw) return;
    const int x = ScreenX();
    const int y = ScreenY();
    // Lines are spaced at the font's character height plus 2 px.
    const int lineHeight = m_font->CharHeight() + 2;
    // The box's rectangle clips the font only while it draws, so boxes may share a font.
    RECT saved = m_font->GetClipRect();
    RECT box = ScreenRect();
    m_font->SetClipRect(box);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        int ly = y + static_cast<int>(i) * lineHeight;
        // Stops at the first line that starts at or below the box bottom. Clipping handles a line
        // that is only partly inside.
        if (ly >= box.bottom) break;
        const LaidLine& line = m_lines[i];
        if (line.centred)
            m_font->OutText(line.text.c_str(), x + Width() / 2, ly, KvFont::CENTER);
        else
            m_font->OutText(line.text.c_str(), x, ly, KvFont::LEFT);
    }
    m_font->SetClipRect(saved);
    // In mode 8, scrolling stops once the bottom of the last line has passed above screen row 0.
    if (m_mode == 8 && m_scrolling) {
        int64_t lastBottom = int64_t(y) + int64_t(m_lines.size()) * lineHeight;
        if (lastBottom < 0) m_scrolling = false;
    }
}
