#pragma once
// DIGIT_OVERLAY<base, digits>: a row of digits drawn from a strip of digit pictures (frame i
// shows the digit i). Numbers are right-aligned in a field of fixed width: leading zeros stay
// blank unless asked for, the last digit always shows, and a number too large for the row leaves
// it blank.

#include "lumen/kv_tiled_overlay.h"

#include <cstdint>

// Draws value as a row of `digits` digits in `base` from the frames of strip, the first at
// screen (x, y), each next one a frame's width further right (blank digits advance too). Draws
// nothing when value does not fit; a digit whose frame the strip lacks stays blank.
inline void DrawDigitRow(KvTiledOverlay& strip, uint64_t value, unsigned base, unsigned digits, int x, int y,
                         bool leadingZeros) {
    constexpr unsigned kMaxDigits = 32;
    if (base < 2 || digits == 0 || digits > kMaxDigits) return;
    // Digits from the low end: no power of the base is ever formed, so none can overflow.
    unsigned digit[kMaxDigits];
    for (unsigned n = 0; n < digits; ++n) {
        digit[n] = unsigned(value % base);
        value /= base;
    }
    if (value != 0) return; // value >= base^digits
    const int width = strip.Width();
    const int frames = strip.GetImageCount();
    bool started = leadingZeros;
    for (unsigned n = digits; n-- > 0; x += width) {
        const unsigned d = digit[n];
        if (d != 0 || n == 0) started = true;
        if (!started || d >= unsigned(frames)) continue;
        strip.SetCurrentImage(int(d));
        strip.BltFast(x, y, strip.GetImageRect(int(d)));
    }
}

template <unsigned BASE, unsigned DIGITS> class DIGIT_OVERLAY : public KvTiledOverlay {
    static_assert(BASE >= 2, "a digit row needs a base of at least 2");
    static_assert(DIGITS >= 1 && DIGITS <= 32, "a digit row holds 1 to 32 digits");

    static constexpr bool PowersFit() {
        uint64_t power = 1;
        for (unsigned i = 1; i < DIGITS; ++i) {
            power *= BASE;
            if (power > 0xFFFFFFFFu) return false;
        }
        return true;
    }
    static_assert(PowersFit(), "every power of the row must fit in 32 bits");

public:
    DIGIT_OVERLAY() : KvTiledOverlay(480) {
        unsigned power = 1;
        for (unsigned i = 0; i < DIGITS; ++i) {
            m_powers[i] = power;
            if (i + 1 < DIGITS) power *= BASE;
        }
    }

    // BASE^i for i < DIGITS, 0 otherwise.
    unsigned Power(unsigned i) const { return i < DIGITS ? m_powers[i] : 0; }

    void DrawToBack() override {
        if (!m_draw) return;
        DrawDigitRow(*this, m_value, BASE, DIGITS, ScreenX(), ScreenY(), m_leadingZeros);
    }

    // Draw leading zeros instead of leaving them blank.
    bool m_leadingZeros = false;
    unsigned m_value = 0;
    // BASE^0 ... BASE^(DIGITS - 1).
    unsigned m_powers[DIGITS];
};
