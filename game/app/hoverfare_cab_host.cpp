// What the cab asks of the application that takes more than a line (cab/cab_host.h).
#include "app/hoverfare.h"

bool Hoverfare::ShowProximityDetectors() {
    bool show = false;
    GetPut("ShowProximityDetectors", show, false);
    return show;
}

void Hoverfare::ShowDamageDisplay(bool show) {
    if (show)
        m_wrenches.Show();
    else
        m_wrenches.Hide();
}
