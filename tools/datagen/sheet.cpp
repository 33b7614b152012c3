/*
 * Builds sprite sheets: MakeSheet draws each frame into a fresh cell through the callback, then
 * LayoutSheet checks the count and the cell sizes and copies the cells into the grid row by row.
 */
#include "sheet.h"

#include <stdexcept>

namespace datagen {

Canvas LayoutSheet(const SheetSpec& spec, const std::vector<Canvas>& cells) {
    // Both the grid's capacity and the exact number of cells are checked before the sheet is
    // allocated.
    if (spec.count > spec.cols * spec.rows || static_cast<int>(cells.size()) != spec.count)
        throw std::runtime_error("sheet: frame count does not fit the grid");
    Canvas out(spec.cols * spec.cellW, spec.rows * spec.cellH);
    for (int i = 0; i < spec.count; ++i) {
        if (cells[i].Width() != spec.cellW || cells[i].Height() != spec.cellH)
            throw std::runtime_error("sheet: cell of the wrong size");
        // Frame 5 in a 4-column grid lands at column 1, row 1.
        out.CopyFrom(cells[i], (i % spec.cols) * spec.cellW, (i / spec.cols) * spec.cellH);
    }
    return out;
}

Canvas MakeSheet(const SheetSpec& spec, const FrameFn& draw) {
    std::vector<Canvas> cells;
    for (int i = 0; i < spec.count; ++i) {
        Canvas cell(spec.cellW, spec.cellH);
        draw(cell, i);
        cells.push_back(std::move(cell));
    }
    return LayoutSheet(spec, cells);
}

} // namespace datagen
