// Sprite sheets: Cols x Rows cells of one size, frame i at column i mod Cols,
// row i div Cols; unused cells stay transparent.
#pragma once

#include "canvas.h"

#include <functional>

namespace datagen {

struct SheetSpec {
    int cols = 1, rows = 1, count = 1;
    int cellW = 0, cellH = 0;
};

using FrameFn = std::function<void(Canvas& cell, int frame)>;

// Draws every frame into its own cell canvas and lays the cells out.
Canvas MakeSheet(const SheetSpec& spec, const FrameFn& draw);
// Lays ready cells out (cells.size() frames).
Canvas LayoutSheet(const SheetSpec& spec, const std::vector<Canvas>& cells);

} // namespace datagen
