/*
 * Keeps one line of printable ASCII text with a caret index into it, and draws the text with a
 * font plus a blinking caret bar below it. Each accepted edit sets m_redraw to 2 and restarts the
 * blink timer.
 */
#include "lumen/kv_edit_control.h"

#include "lumen/blit.h"
#include "lumen/kv_font.h"
#include "lumen/picture.h"

#include <algorithm>

bool KvEditControl::Init(KvFont* font, const RECT& r) {
    m_font = font;
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    // The blank transparent picture only sizes the control; its pixels come from the font in
    // DrawToBack. The position is set even when loading fails.
    bool ok = TakePicture(lumen::Picture::MakeBlank(w, h, lumen::Picture::Kind::Transparent), 1, 1, 1,
                          "(edit control)");
    SetScreenPos(r.left, r.top);
    return ok && font != nullptr;
}

void KvEditControl::SetCursor(int width, int height, COLORREF colour, int blinkMs) {
    m_caretW = std::max(0, width);
    m_caretH = std::max(0, height);
    m_caretColour = colour;
    m_blinkMs = blinkMs;
    m_blink.Restart();
}

void KvEditControl::SetMaxLength(int length) {
    m_maxLength = std::max(0, length);
    // Lowering the limit truncates the text and pulls the caret back to the new end.
    if (int(m_text.size()) > m_maxLength) m_text.resize(size_t(m_maxLength));
    m_caret = std::min(m_caret, int(m_text.size()));
}

void KvEditControl::SetText(const char* text) {
    m_text.clear();
    // Non-printable characters are dropped and copying stops at the limit; null text gives an
    // empty line.
    for (const char* c = text ? text : ""; *c && int(m_text.size()) < m_maxLength; ++c)
        if (*c >= 0x20 && *c <= 0x7E) m_text.push_back(*c);
    m_caret = int(m_text.size());
    m_redraw = 2;
}

bool KvEditControl::ProcessKey(unsigned code) {
    // Printable characters and Backspace arrive as plain codes; navigation keys carry their
    // virtual key in the high 16 bits with the low 16 bits zero.
    const unsigned vk = code >> 16;
    bool done = true;
    if (code >= 0x20 && code <= 0x7E) {
        // A full line refuses the character and changes nothing.
        if (int(m_text.size()) >= m_maxLength) return false;
        m_text.insert(m_text.begin() + m_caret, static_cast<char>(code));
        ++m_caret;
    } else if (code == 0x08) {
        if (m_caret == 0) return false;
        m_text.erase(size_t(m_caret - 1), 1);
        --m_caret;
    } else if (vk == VK_LEFT && (code & 0xFFFF) == 0) {
        if (m_caret == 0) return false;
        --m_caret;
    } else if (vk == VK_RIGHT && (code & 0xFFFF) == 0) {
        if (m_caret >= int(m_text.size())) return false;
        ++m_caret;
    } else if (vk == VK_HOME && (code & 0xFFFF) == 0) {
        m_caret = 0;
    } else if (vk == VK_END && (code & 0xFFFF) == 0) {
        m_caret = int(m_text.size());
    } else if (vk == VK_DELETE && (code & 0xFFFF) == 0) {
        if (m_caret >= int(m_text.size())) return false;
        // Delete removes the character at the caret, which stays put.
        m_text.erase(size_t(m_caret), 1);
    } else {
        done = false;
    }
    if (done) {
        m_blink.Restart(); // the caret shows at once after an edit
        m_redraw = 2;
    }
    return done;
}

void KvEditControl::SetScreenPos(int x, int y) {
    KvOverlay::SetScreenPos(x, y);
    m_redraw = 2;
}

void KvEditControl::DrawToBack() {
    if (!m_draw || !m_font) return;
    const int x = ScreenX();
    const int y = ScreenY();
    m_font->OutText(m_text.c_str(), x, y + 1, KvFont::LEFT);
    if (!m_enabled || m_caretW <= 0 || m_caretH <= 0) return;
    // With blinkMs 500, 700 ms elapsed gives phase 1 and hides the caret; 1100 ms gives phase 2
    // and shows it.
    if (m_blinkMs > 0 && (m_blink.ElapsedMs() / m_blinkMs) % 2 == 1) return;
    // Zero at the line start; otherwise the font's WidestWidth for the caret index plus one
    // spacing.
    int before = m_caret > 0 ? m_font->WidestWidth(m_caret) + m_font->GetSpacing() : 0;
    int cx = x + before;
    int cy = y + 1 + m_font->CharHeight();
    lumen::SolidRect(RECT{cx, cy, cx + m_caretW, cy + m_caretH}, m_caretColour);
}
