#pragma once
// KvEditControl: one line of editable text with a blinking caret, drawn with a font.

#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"

#include <string>

class KvFont;

class KvEditControl : public KvOverlay {
public:
    explicit KvEditControl(int depth = 480) : KvOverlay(depth) {}

    // The control covers r (screen coordinates).
    bool Init(KvFont* font, const RECT& r);
    // Caret of w x h in colour, on and off for blinkMs each (on the pausable clock).
    void SetCursor(int width, int height, COLORREF colour, int blinkMs);
    void SetMaxLength(int length);
    void SetText(const char* text);
    CString GetText() const { return CString(m_text.c_str()); }
    int GetCaret() const { return m_caret; }
    // Characters 0x20..0x7E insert below the maximum; Backspace, Delete, Left, Right, Home and
    // End edit; anything else is refused (false).
    bool ProcessKey(unsigned code);
    void Enable(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

    void SetScreenPos(int x, int y) override;
    void DrawToBack() override;

private:
    KvFont* m_font = nullptr;
    std::string m_text;
    int m_caret = 0;
    int m_maxLength = 255;
    bool m_enabled = true;
    int m_caretW = 2;
    int m_caretH = 2;
    COLORREF m_caretColour = 0xFFFFFF;
    int m_blinkMs = 500;
    lumen::KernelClock m_blink{true};
};
