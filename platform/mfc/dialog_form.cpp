/*
 * Lays a dialog template out in pixels, draws it into a 0x00RRGGBB buffer with the pixel font, and
 * turns window events into clicks on the CDialog. The constructor derives the dialog-unit bases
 * from the template's font size, converts each control's rectangle once into m_items, and puts the
 * focus on the first tab stop. Handle moves m_focus and tracks a mouse press in m_pressed and
 * m_pressedInside. Paint reads the same state to draw the focus frames, the default button and a
 * sunken button. All drawing goes through Canvas, which fills clipped rectangles.
 */
#include "mfc/dialog_form.h"

#include "mfc/pixel_glyphs.h"

#include <algorithm>
#include <string>

namespace mfc {
namespace {

// The face, highlight, shadow and dark colours of the raised and sunken edges, as 0x00RRGGBB.
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kLight = 0xFFFFFF;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kDark = 0x000000;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kWindow = 0xFFFFFF;

// Key codes as DialogEvent::code carries them: character codes for Tab, Enter, Esc and Space, and
// the arrow virtual-key codes shifted up 16 bits so they differ from the characters 0x25 to 0x28.
constexpr unsigned kTab = 0x09;
constexpr unsigned kEnter = 0x0D;
constexpr unsigned kEsc = 0x1B;
constexpr unsigned kSpace = 0x20;
constexpr unsigned kLeft = 0x25u << 16;
constexpr unsigned kUp = 0x26u << 16;
constexpr unsigned kRight = 0x27u << 16;
constexpr unsigned kDown = 0x28u << 16;

// The side of a check box's square, in pixels.
constexpr int kCheckSize = 13;

// Draws into a row-major pixel vector that it references but does not own. The vector must already
// hold width*height entries, which Paint's assign ensures.
class Canvas {
public:
    Canvas(std::vector<uint32_t>& pixels, int width, int height, int glyphScale)
        : m_pixels(pixels), m_width(width), m_height(height), m_scale(glyphScale) {}

    // Fills the half-open rectangle from left to right and top to bottom, clipped to the canvas,
    // so any part outside it is skipped.
    void Fill(int left, int top, int right, int bottom, uint32_t colour) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, m_width);
        bottom = std::min(bottom, m_height);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) m_pixels[static_cast<size_t>(y) * m_width + x] = colour;
    }
    void Dot(int x, int y, uint32_t colour) { Fill(x, y, x + 1, y + 1, colour); }
    void HLine(int x0, int x1, int y, uint32_t colour) { Fill(x0, y, x1, y + 1, colour); }
    void VLine(int x, int y0, int y1, uint32_t colour) { Fill(x, y0, x + 1, y1, colour); }
    // A raised (or, swapped, sunken) edge: light top-left, dark bottom-right.
    void Edge(const RECT& r, uint32_t topLeft, uint32_t bottomRight) {
        // The top and left lines stop one pixel short, so the bottom-right colour takes the two
        // corners they share: for a 10x10 rectangle at the origin, the top line covers x 0 to 8
        // and the right column y 0 to 9.
        HLine(r.left, r.right - 1, r.top, topLeft);
        VLine(r.left, r.top, r.bottom - 1, topLeft);
        HLine(r.left, r.right, r.bottom - 1, bottomRight);
        VLine(r.right - 1, r.top, r.bottom, bottomRight);
    }
    void Frame(const RECT& r, uint32_t colour) { Edge(r, colour, colour); }
    // Every other pixel, as the focus is shown.
    void DottedFrame(const RECT& r) {
        for (int x = r.left; x < r.right; x += 2) {
            Dot(x, r.top, kText);
            Dot(x, r.bottom - 1, kText);
        }
        for (int y = r.top; y < r.bottom; y += 2) {
            Dot(r.left, y, kText);
            Dot(r.right - 1, y, kText);
        }
    }

    // A glyph cell plus one blank column, both multiplied by the scale. TextWidth drops the
    // trailing gap, so three characters at scale 2 are 3*Advance()-2 pixels wide.
    int Advance() const { return (kPixelGlyphW + 1) * m_scale; }
    int TextWidth(const std::string& text) const {
        return text.empty() ? 0 : static_cast<int>(text.size()) * Advance() - m_scale;
    }
    int TextHeight() const { return kPixelGlyphH * m_scale; }
    // Each '#' in a glyph's rows becomes a scale-by-scale block. A character with no glyph draws
    // nothing but still advances the pen.
    void Text(int x, int y, const std::string& text, uint32_t colour) {
        for (char c : text) {
            if (const PixelGlyph* g = FindPixelGlyph(c)) {
                for (int row = 0; row < kPixelGlyphH; ++row)
                    for (int col = 0; col < kPixelGlyphW; ++col)
                        if (g->rows[row][col] == '#')
                            Fill(x + col * m_scale, y + row * m_scale, x + (col + 1) * m_scale,
                                 y + (row + 1) * m_scale, colour);
            }
            x += Advance();
        }
    }

private:
    std::vector<uint32_t>& m_pixels;
    int m_width;
    int m_height;
    int m_scale;
};

// Words broken onto lines no wider than width; a word longer than a line stands alone.
std::vector<std::string> WrapText(const std::string& text, int width, const Canvas& canvas) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        // A newline ends the current line even when it is empty, so blank lines in the text stay
        // blank.
        if (text[at] == '\n') {
            lines.push_back(line);
            line.clear();
            ++at;
            continue;
        }
        // A word runs up to the next space or newline. A run of spaces yields empty words, and
        // joining them keeps the extra spaces in the line.
        size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string joined = line.empty() ? word : line + " " + word;
        // The test measures the line with the word added. If each character advanced 6 pixels at
        // scale 1, "ab cd" would measure 5*6-1 = 29, so with width 20 "cd" would start the next
        // line.
        if (!line.empty() && canvas.TextWidth(joined) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        at = end;
        // Skips only the one separating space; a newline is left for the next pass to end the
        // line.
        if (at < text.size() && text[at] == ' ') ++at;
    }
    // A text that ends in a newline adds no empty last line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

DialogForm::DialogForm(CDialog& dialog) : m_dialog(dialog) {
    const DialogTemplate* t = dialog.GetTemplate();
    // The font's character height at 96 dots per inch, with its leading; the pixel font's cell
    // is 6 pixels wide at 8 points and grows in whole steps.
    const int points = t && t->fontPoints > 0 ? t->fontPoints : 8;
    // Rounds points*96/72 up to whole pixels and adds 2 for leading: 8 points gives (768+71)/72 =
    // 11, plus 2 is 13.
    m_baseY = (points * 96 + 71) / 72 + 2;
    // One glyph scale step per 13 pixels of height, rounded: 13 gives (13+6)/13 = 1, and a
    // 16-point font's 24 gives 30/13 = 2.
    m_glyphScale = std::max(1, (m_baseY + 6) / 13);
    // The horizontal base is one pen advance of the scaled font, so the layout widens together
    // with the text.
    m_baseX = (kPixelGlyphW + 1) * m_glyphScale;
    // Without a template the form keeps a 0x0 size, no items and no focus.
    if (!t) return;
    m_width = std::max(1, PixelsX(t->cx));
    m_height = std::max(1, PixelsY(t->cy));
    for (const DialogControl& c : t->controls) {
        // Right and bottom come from converting x+cx and y+cy rather than cx and cy, so controls
        // that touch in dialog units also touch in pixels.
        RECT r{PixelsX(c.x), PixelsY(c.y), PixelsX(c.x + c.cx), PixelsY(c.y + c.cy)};
        // Items point into the template's controls vector, so that vector must outlive the form
        // and keep its storage.
        m_items.push_back({&c, r});
    }
    // The focus starts on the first push button or check box in template order; if there is none
    // it stays -1.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (IsTabStop(m_items[i])) {
            m_focus = static_cast<int>(i);
            break;
        }
}

bool DialogForm::IsTabStop(const Item& item) const {
    // Only push buttons and check boxes take the focus or mouse presses; MoveFocus and ItemAt skip
    // group boxes and text.
    return item.control->kind == ControlKind::PushButton || item.control->kind == ControlKind::CheckBox;
}

RECT DialogForm::ControlRect(int id) const {
    for (const Item& item : m_items)
        if (item.control->id == id && id != 0) return item.rect;
    return RECT{0, 0, 0, 0};
}

RECT DialogForm::TemplateControlRect(UINT templateId, int id) {
    // A throwaway CDialog built from the template id exists only to run the layout.
    CDialog probe(templateId);
    return DialogForm(probe).ControlRect(id);
}

int DialogForm::FocusedId() const {
    return m_focus < 0 ? 0 : m_items[m_focus].control->id;
}

void DialogForm::MoveFocus(int step) {
    const int n = static_cast<int>(m_items.size());
    if (n == 0) return;
    // With no focus, the start is chosen so that the first step lands on index 0 when moving
    // forward and on the last index when moving back.
    int at = m_focus < 0 ? (step > 0 ? -1 : 0) : m_focus;
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the modulo non-negative for a step of -1. At most n tries visit each item
        // once, so a form with no tab stops leaves m_focus unchanged.
        at = (at + step + n) % n;
        if (IsTabStop(m_items[at])) {
            m_focus = at;
            return;
        }
    }
}

int DialogForm::ItemAt(int x, int y) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        const RECT& r = m_items[i].rect;
        // Half-open hit test: only tab stops count, and the first match in template order wins.
        if (IsTabStop(m_items[i]) && x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

// The first push button marked isDefault, or -1 when there is none.
int DialogForm::DefaultButton() const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].control->kind == ControlKind::PushButton && m_items[i].control->isDefault)
            return static_cast<int>(i);
    return -1;
}

void DialogForm::Press(int index) {
    // An index of -1 (no focus, or no default button) and an ended dialog both press nothing.
    if (index < 0 || m_dialog.IsEnded()) return;
    m_dialog.ClickControl(m_items[index].control->id);
}

void DialogForm::Handle(const DialogEvent& e) {
    // A finished or disabled dialog ignores every event.
    if (m_dialog.IsEnded() || !m_dialog.IsWindowEnabled()) return;
    switch (e.type) {
    case DialogEventType::KeyDown:
        if (e.code == 0) return;
        // The dialog sees each key first; when OnDialogKey takes the key, the form does nothing
        // more with it.
        if (m_dialog.OnDialogKey(e.code)) return;
        if (e.code == kTab) {
            MoveFocus(e.shift ? -1 : 1);
        } else if (e.code == kLeft || e.code == kUp) {
            MoveFocus(-1);
        } else if (e.code == kRight || e.code == kDown) {
            MoveFocus(1);
        } else if (e.code == kSpace) {
            Press(m_focus);
        } else if (e.code == kEnter) {
            // Enter on a focused check box presses the default button rather than the check box.
            const bool onButton = m_focus >= 0 && m_items[m_focus].control->kind == ControlKind::PushButton;
            Press(onButton ? m_focus : DefaultButton());
        } else if (e.code == kEsc) {
            m_dialog.ClickControl(IDCANCEL);
        }
        return;
    case DialogEventType::MouseDown:
        // A press outside every tab stop sets m_pressed to -1, so the release clicks nothing. A
        // press on a tab stop also moves the focus to it.
        m_pressed = ItemAt(e.x, e.y);
        m_pressedInside = m_pressed >= 0;
        if (m_pressed >= 0) m_focus = m_pressed;
        return;
    case DialogEventType::MouseMove:
        // Records whether the pointer is still over the pressed item; Paint draws the button
        // sunken only while it is.
        if (m_pressed >= 0) m_pressedInside = ItemAt(e.x, e.y) == m_pressed;
        return;
    case DialogEventType::MouseUp: {
        const int pressed = m_pressed;
        m_pressed = -1;
        m_pressedInside = false;
        // A click needs the release over the same item the press went down on, so dragging off and
        // back on still counts.
        if (pressed >= 0 && ItemAt(e.x, e.y) == pressed) Press(pressed);
        return;
    }
    case DialogEventType::Close:
        // Closing the window counts as a click on IDCANCEL.
        m_dialog.ClickControl(IDCANCEL);
        return;
    case DialogEventType::Expose:
        return;
    }
}

void DialogForm::Paint(std::vector<uint32_t>& pixels) const {
    // Resizes the buffer to width*height for Canvas and clears it to the face colour.
    pixels.assign(static_cast<size_t>(m_width) * m_height, kFace);
    Canvas c(pixels, m_width, m_height, m_glyphScale);
    const int textH = c.TextHeight();
    // With the focus on a push button, that button is the one Enter presses and wears the frame.
    const bool focusOnButton = m_focus >= 0 && m_items[m_focus].control->kind == ControlKind::PushButton;
    // Otherwise the template's default button, or -1 when there is none.
    const int defaultIndex = focusOnButton ? m_focus : DefaultButton();
    // Group boxes first, so that the controls inside them are drawn over their frames.
    std::vector<size_t> order;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].control->kind == ControlKind::GroupBox) order.push_back(i);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].control->kind != ControlKind::GroupBox) order.push_back(i);
    for (size_t i : order) {
        const Item& item = m_items[i];
        const DialogControl& control = *item.control;
        // A control with an id shows the dialog's current text for that id; id 0 shows the
        // template caption.
        const std::string text = control.id ? m_dialog.GetDlgItemText(control.id) : control.caption;
        RECT r = item.rect;
        const bool focused = static_cast<int>(i) == m_focus;
        switch (control.kind) {
        case ControlKind::GroupBox: {
            // The frame's top runs through the middle of the caption row. It is a shadow frame
            // with a light frame one pixel below and to the right.
            const int lineY = r.top + textH / 2;
            c.Frame(RECT{r.left, lineY, r.right - 1, r.bottom - 1}, kShadow);
            c.Frame(RECT{r.left + 1, lineY + 1, r.right, r.bottom}, kLight);
            if (!text.empty()) {
                // The caption starts two thirds of a character advance in, over a face-coloured
                // patch 2 pixels wider on each side that hides the frame behind it.
                const int tx = r.left + 2 * m_baseX / 3 + 2;
                c.Fill(tx - 2, r.top, tx + c.TextWidth(text) + 2, r.top + textH + 1, kFace);
                c.Text(tx, r.top, text, kText);
            }
            break;
        }
        case ControlKind::PushButton: {
            // Drawn sunken only while the mouse button is held on this button and the pointer is
            // still inside it.
            const bool sunken = static_cast<int>(i) == m_pressed && m_pressedInside;
            // The default button gets a dark outer frame, and its bevel is drawn one pixel inside
            // it.
            if (static_cast<int>(i) == defaultIndex) {
                c.Frame(r, kDark);
                r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            }
            if (sunken) {
                c.Frame(r, kShadow);
            } else {
                c.Edge(r, kLight, kDark);
                c.Edge(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFace, kShadow);
            }
            const int shift = sunken ? 1 : 0;
            // Text is centred in the remaining rectangle and moves one pixel right and down when
            // the button is sunken.
            const int tx = (r.left + r.right - c.TextWidth(text)) / 2 + shift;
            const int ty = (r.top + r.bottom - textH) / 2 + shift;
            c.Text(tx, ty, text, kText);
            if (focused) c.DottedFrame(RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
            break;
        }
        case ControlKind::CheckBox: {
            // A 13-pixel square centred vertically at the control's left edge, white inside, with
            // a two-level sunken edge.
            const int by = (r.top + r.bottom - kCheckSize) / 2;
            const RECT box{r.left, by, r.left + kCheckSize, by + kCheckSize};
            c.Fill(box.left, box.top, box.right, box.bottom, kWindow);
            c.Edge(box, kShadow, kLight);
            c.Edge(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kDark, kFace);
            if (m_dialog.IsDlgButtonChecked(control.id) == BST_CHECKED) {
                // A tick three pixels thick: down from the left, then up to the right.
                for (int k = 0; k < 7; ++k) {
                    const int x = box.left + 3 + k;
                    // The tick descends from top+5 to top+7 over columns 0 to 2, then rises one
                    // pixel per column to top+3 at column 6.
                    const int y = k < 3 ? box.top + 5 + k : box.top + 7 - (k - 2);
                    c.VLine(x, y, y + 3, kText);
                }
            }
            const int tx = box.right + 4;
            const int ty = (r.top + r.bottom - textH) / 2;
            c.Text(tx, ty, text, kText);
            // The focus frame surrounds the label, 2 pixels out on each side.
            if (focused) c.DottedFrame(RECT{tx - 2, ty - 2, tx + c.TextWidth(text) + 2, ty + textH + 2});
            break;
        }
        case ControlKind::Text: {
            // The first line is centred within one line pitch, and later lines follow m_baseY
            // apart.
            int y = r.top + (m_baseY - textH) / 2;
            for (const std::string& line : WrapText(text, r.right - r.left, c)) {
                // Drawing stops at the first line that would cross the bottom edge, so overflowing
                // lines are dropped whole rather than cut.
                if (y + textH > r.bottom) break;
                c.Text(r.left, y, line, kText);
                y += m_baseY;
            }
            break;
        }
        }
    }
}

} // namespace mfc
