/*
 * Draws the bar as a row of equal cells straight into the back buffer at the overlay's screen
 * position, filling the first cells in proportion to the percentage; changing the settings or the
 * percentage only sets m_redraw.
 */
#include "lumen/kv_progress_bar.h"

#include "lumen/blit.h"

#include <algorithm>

void KvProgressBar::SetParams(int blocks, COLORREF fill, COLORREF empty) {
    m_blocks = std::clamp(blocks, 0, 10000);
    m_fill = fill;
    m_empty = empty;
    m_redraw = 2;
}

void KvProgressBar::SetPercentage(unsigned percent) {
    m_percent = std::min(percent, 100u);
    m_redraw = 2;
}

void KvProgressBar::DrawToBack() {
    if (!m_draw || m_blocks <= 0 || Width() <= 0 || Height() <= 0) return;
    const int x = ScreenX();
    const int y = ScreenY();
    // Cells share the width left after the 1 px gaps. For example, width 100 and 10 blocks give
    // (100 - 9) / 10 = 9 px cells starting every 10 px. A result under 1 is raised to 1.
    const int cell = std::max(1, (Width() - (m_blocks - 1)) / m_blocks);
    // Rounds down in 64 bits, so 45 % of 10 blocks fills 4 cells.
    const int filled = static_cast<int>(uint64_t(m_percent) * uint64_t(m_blocks) / 100u);
    for (int i = 0; i < m_blocks; ++i) {
        int64_t left = int64_t(x) + int64_t(i) * (cell + 1);
        // When cells are held at 1 px and there are more blocks than fit, the cells past the right
        // edge are dropped and the last one is cut at the edge.
        if (left >= x + int64_t(Width())) break;
        RECT r{static_cast<LONG>(left), y,
               static_cast<LONG>(std::min<int64_t>(left + cell, x + int64_t(Width()))), y + Height()};
        lumen::SolidRect(r, i < filled ? m_fill : m_empty);
    }
}
