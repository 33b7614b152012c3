#pragma once
// HighscoreRows: the overlay of the high-score screen whose drawing writes the table's rows
// (Hoverfare::DrawHighscoreRows).

#include "lumen/kv_overlay.h"

class HighscoreRows : public KvOverlay {
public:
    HighscoreRows();
    ~HighscoreRows() override;

    void DrawToBack() override;
};
