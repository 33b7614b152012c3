#pragma once
// DIGIT_OVERLAY<base, digits>: a row of digits drawn from a strip of ten digit pictures (frame i
// shows the digit i).

#include "lumen/kv_tiled_overlay.h"

template <unsigned BASE, unsigned DIGITS> class DIGIT_OVERLAY : public KvTiledOverlay {
public:
    DIGIT_OVERLAY() : KvTiledOverlay(480) {
        unsigned power = 1;
        for (unsigned i = 0; i < DIGITS; ++i) {
            m_powers[i] = power;
            power *= BASE;
        }
    }

    // Draw leading zeros instead of leaving them blank.
    bool m_leadingZeros = false;
    unsigned m_value = 0;
    // BASE^0 ... BASE^(DIGITS - 1).
    unsigned m_powers[DIGITS];
};
