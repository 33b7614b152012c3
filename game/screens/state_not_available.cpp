// NOT_AVAILABLE (state 2): the notice for planets and modes not yet reached. Until the screen is
// built it goes straight back to INTRO, reopening the planet menu after a refused planet as its
// "OK" will.
#include "core/hoverfare.h"

void Hoverfare::NotAvailableInit() {}

void Hoverfare::NotAvailableEnter() {
    if (!m_modeRefused) m_reopenPlanetMenu = true;
    ChangeState(INTRO);
}

void Hoverfare::NotAvailableOnButton(const KvButton* button) {
    ChangeState(INTRO);
}

void Hoverfare::NotAvailableLeave(unsigned next) {}
