/*
 * Defers drawing to the application's DrawHighscoreRows; with no application, nothing is drawn.
 */
#include "screens/highscore_rows.h"

#include "app/hoverfare.h"

HighscoreRows::HighscoreRows() : KvOverlay(480) {}

HighscoreRows::~HighscoreRows() = default;

void HighscoreRows::DrawToBack() {
    if (Hoverfare* app = App()) app->DrawHighscoreRows();
}
