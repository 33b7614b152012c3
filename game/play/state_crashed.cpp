// CRASHED (state 6): the level goes on for two seconds after the cab exploded, then play takes a
// life. Its Redraw serves IMPOUNDED too.
#include "app/hoverfare.h"

void Hoverfare::CrashedEnter() {
    SetPanelMessage("");
    m_resetTaxiPending = true;
}

void Hoverfare::CrashedAnimate() {
    UpdateLevelSprites();
    if (TimeInState() >= 2000) ChangeState(PLAYING);
}

void Hoverfare::CrashedRedraw() {
    PlayingRedraw();
}
