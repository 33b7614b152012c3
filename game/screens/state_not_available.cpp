// NOT_AVAILABLE (state 2): the notice for planets and modes not yet reached. Until the screen is
// built any button leads back to INTRO.
#include "core/hoverfare.h"

void Hoverfare::NotAvailableInit() {}

void Hoverfare::NotAvailableEnter() {}

void Hoverfare::NotAvailableOnButton(const KvButton* button) {
    ChangeState(INTRO);
}

void Hoverfare::NotAvailableLeave(unsigned next) {}
