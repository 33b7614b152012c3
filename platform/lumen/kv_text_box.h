#pragma once
// KvTextBox: text laid out in a box: lines split at "\n" ("\r" dropped), wrapped at blanks to the
// box width (a longer word is cut), "[CENTER]" at the start of a line centres it. Line height is
// the font's character height + 2. Display mode 8 scrolls: the scrolling flag clears once the last
// line's bottom has passed above the screen's top.

#include "lumen/kv_overlay.h"

#include <string>
#include <vector>

class KvFont;

class KvTextBox : public KvOverlay {
public:
    explicit KvTextBox(int depth = 480) : KvOverlay(depth) {}

    bool Init(int width, int height, KvFont* font);
    void SetText(const char* text);
    CString GetText() const { return m_text; }
    void SetDisplayMode(int mode) { m_mode = mode; }
    int GetDisplayMode() const { return m_mode; }
    void SetScrolling(bool on) { m_scrolling = on; }
    bool IsScrolling() const { return m_scrolling; }

    // Places the box and asks for a redraw.
    void SetScreenPos(int x, int y) override;
    void DrawToBack() override;

    // The laid-out lines (for tests and callers that measure text).
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    const std::string& Line(int i) const { return m_lines[size_t(i)].text; }

private:
    struct LaidLine {
        std::string text;
        bool centred;
    };
    void Layout();

    KvFont* m_font = nullptr;
    CString m_text;
    int m_mode = 0;
    bool m_scrolling = true;
    std::vector<LaidLine> m_lines;
};
