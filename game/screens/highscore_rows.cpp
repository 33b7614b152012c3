#include "screens/highscore_rows.h"

#include "core/hoverfare.h"

HighscoreRows::HighscoreRows() : KvOverlay(480) {}

HighscoreRows::~HighscoreRows() = default;

void HighscoreRows::DrawToBack() {
    if (g_app) g_app->DrawHighscoreRows();
}
