// The status panel's operations on the application.
#include "core/hoverfare.h"

#include "core/status_panel.h"

void Hoverfare::InvalidatePanel() {
    statusPanel.m_redraw = 2;
}
