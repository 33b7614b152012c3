#pragma once
// DialogForm: a running dialog as its window shows it. Lays the template out in pixels (dialog
// units from the font size), draws it in software with the pixel font, and turns keys and mouse
// clicks into the dialog's clicks: Tab and Shift+Tab (and the arrows) move the focus over the tab
// stops, Space presses the focused control, Enter the focused push button or else the default
// one, Esc is Cancel, and a button is clicked when the mouse is released over it.

#include "mfc/c_dialog.h"
#include "mfc/dialog_window.h"

#include <cstdint>
#include <vector>

namespace mfc {

class DialogForm {
public:
    explicit DialogForm(CDialog& dialog);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Dialog units to pixels for this template's font.
    int PixelsX(int units) const { return (units * m_baseX + 2) / 4; }
    int PixelsY(int units) const { return (units * m_baseY + 4) / 8; }

    // A control's rectangle in pixels (left, top, right, bottom); empty for unknown ids.
    RECT ControlRect(int id) const;
    // The same for a registered template, without a running dialog (scripts click there).
    static RECT TemplateControlRect(UINT templateId, int id);
    // The id of the control that has the focus, 0 when none.
    int FocusedId() const;

    // Applies one event to the dialog; clicks reach it through CDialog::ClickControl.
    void Handle(const DialogEvent& event);
    // Draws the whole client area into pixels (Width() x Height(), 0x00RRGGBB).
    void Paint(std::vector<uint32_t>& pixels) const;

private:
    struct Item {
        const DialogControl* control;
        RECT rect;
    };

    bool IsTabStop(const Item& item) const;
    void MoveFocus(int step);
    int ItemAt(int x, int y) const;
    void Press(int index);
    int DefaultButton() const;

    CDialog& m_dialog;
    std::vector<Item> m_items;
    int m_baseX = 6;
    int m_baseY = 13;
    int m_glyphScale = 1;
    int m_width = 0;
    int m_height = 0;
    int m_focus = -1;   // index into m_items
    int m_pressed = -1; // the item the left button went down on
    bool m_pressedInside = false;
};

} // namespace mfc
