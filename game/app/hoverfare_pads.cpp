// The landing pads' operations on the application: look-ups by number, the destination pad, the
// pads' number signs and which pads receive passengers.
#include "app/hoverfare.h"

#include "level_objects/number.h"
#include "level_objects/pad.h"

PAD* Hoverfare::FindPad(int n) {
    for (POSITION pos = m_pads.GetHeadPosition(); pos;) {
        PAD* pad = m_pads.GetNext(pos);
        if (pad->number == n) return pad;
    }
    return nullptr;
}

void Hoverfare::SetDestinationPad(int n) {
    m_destinationPadNumber = n;
    if (n == 0) return;
    if (PAD* pad = FindPad(n)) m_destinationPad = pad;
}

void Hoverfare::SetPadSignActive(int n, bool on) {
    for (POSITION pos = m_numbers.GetHeadPosition(); pos;) {
        NUMBER* sign = m_numbers.GetNext(pos);
        if (sign->number != n) continue;
        sign->SetActive(on);
        return;
    }
    // No sign for this pad: the arrow points at it instead.
    if (on)
        ShowPadArrow(true);
    else if (n == m_destinationPadNumber)
        ShowPadArrow(false);
}

void Hoverfare::SetPadAvailable(int pad, bool available) {
    for (POSITION pos = m_customers.GetHeadPosition(); pos;) {
        MANDEF& def = m_customers.GetNext(pos);
        if (def.pad != pad) continue;
        def.available = available;
        return;
    }
}
