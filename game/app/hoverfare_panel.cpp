// The status panel's operations on the application.
#include "app/hoverfare.h"

#include "hud/status_panel.h"
#include "lumen/lumen.h"

// Every change below marks the panel through this one field.
void Hoverfare::InvalidatePanel() {
    statusPanel.m_redraw = 2;
}

void Hoverfare::ShowPanel(bool show) {
    if (show) {
        // Showing the panel shrinks the playfield by the panel's height at the bottom of the
        // screen; hiding it gives the whole screen back.
        LUMEN::SetPlayfield(0, 0, LUMEN::ScrXRes(), LUMEN::ScrYRes() - statusPanel.Height());
        statusPanel.RegisterThis();
        InvalidatePanel();
    } else {
        LUMEN::SetPlayfield(LUMEN::ScreenRect());
        statusPanel.UnregisterThis();
    }
}

void Hoverfare::InitPanel() {
    statusPanel.Init();
    InvalidatePanel();
}

void Hoverfare::SetPanelMessage(const char* text) {
    // A null text clears the message.
    statusPanel.message = text ? text : "";
    InvalidatePanel();
}

CString Hoverfare::GetPanelMessage() const {
    return statusPanel.message;
}

void Hoverfare::SetGearIndicator(bool on) {
    // Only a real change marks the panel, so setting the same state every frame costs no redraw.
    if (statusPanel.gearIndicatorOn == on) return;
    statusPanel.gearIndicatorOn = on;
    InvalidatePanel();
}

bool Hoverfare::GearIndicator() const {
    return statusPanel.gearIndicatorOn;
}

void Hoverfare::SetProximityWarning(bool on) {
    // The panel's own setter decides whether anything changed.
    if (statusPanel.SetProximityWarning(on)) InvalidatePanel();
}

bool Hoverfare::ProximityWarningShown() const {
    return statusPanel.proximity.shown;
}

void Hoverfare::ShowDamageDisplay(bool show) {
    if (show)
        m_wrenches.Show();
    else
        m_wrenches.Hide();
}

void Hoverfare::DrawShadowText(KvFont* font, KvString text, int x, int y, KvFont::ALIGNMENT alignment) {
    // The shadow is drawn first, 2 px right and down, so the text lies over it; a null font draws
    // only the shadow.
    m_shadowFont.OutText(text, x + 2, y + 2, alignment);
    if (font) font->OutText(text, x, y, alignment);
}
