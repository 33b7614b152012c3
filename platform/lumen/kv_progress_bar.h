#pragma once
// KvProgressBar: equal cells with 1 px gaps, the first percentage x blocks / 100 filled, drawn
// straight into the back buffer (so it also shows when drawn during a load followed by Flip).

#include "lumen/kv_transparent_overlay.h"

class KvProgressBar : public KvTransparentOverlay {
public:
    void SetParams(int blocks, COLORREF fill, COLORREF empty);
    // Clamped to 100.
    void SetPercentage(unsigned percent);
    unsigned GetPercentage() const { return m_percent; }
    void DrawToBack() override;

private:
    int m_blocks = 0;
    COLORREF m_fill = 0xFFFFFF;
    COLORREF m_empty = 0;
    unsigned m_percent = 0;
};
