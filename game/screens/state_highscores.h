#pragma once
// The high-score screen's file-scope objects, visible to tests. The screen itself is the
// HIGHSCORES handlers of Hoverfare (state_highscores.cpp).

#include "animation/move_smooth_sprite.h"
#include "lumen/kv_edit_control.h"
#include "lumen/kv_font.h"
#include "quarry/kv_game_app.h"
#include "screens/fly_in_button.h"
#include "screens/highscore_rows.h"

namespace highscores {

// The game library's table and its size.
constexpr const char* TableName = "Default";
constexpr int RowCount = 5;
// Rows: names end at NameRight, money at MoneyRight; row k stands at FirstRowY + RowSpacing k.
constexpr int NameRight = 338;
constexpr int MoneyRight = 558;
constexpr int FirstRowY = 320;
constexpr int RowSpacing = 34;
constexpr int NameLength = 6;
constexpr int SlideMs = 500;
// The table that replaces an empty one, best first (money in cents).
extern const char* const DefaultNames[RowCount];
constexpr int DefaultScores[RowCount] = {5000, 4000, 3000, 2000, 1000};
// What "WEB" answered, shown centred under the rows until the screen is left.
constexpr const char* WebSentText = "SCORES SENT!";
constexpr const char* WebNotSentText = "NO WEB LINK! SCORES NOT SENT";
constexpr int WebAnswerY = FirstRowY + RowSpacing * RowCount + 8;

extern MoveSmoothSprite text1;
extern MoveSmoothSprite text2;
extern FlyInButton okButton;
extern FlyInButton playAgainButton;
extern FlyInButton webButton;
extern KvMonoFont entryFont;
extern KvMonoFont tableFont;
extern KvMonoFont answerFont;
extern KvEditControl nameEntry;
extern HighscoreRows rows;
extern KvGameApp::HIGHSCORE table[RowCount];
// The row whose name is being typed; -1 when none is.
extern int editedRow;
// The answer of the last "WEB" press on this visit; null before one.
extern const char* webAnswer;

// "$<dollars>.<cents, two digits>" into out (size at least 16); no allocation, as it runs every
// frame the table is drawn.
void FormatMoney(int cents, char* out, int size);

} // namespace highscores
