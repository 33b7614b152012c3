#pragma once
// Rows of a high-score table and the rules for entering it, apart from where tables are kept.

#include "mfc/c_string.h"

namespace quarry {

struct HighscoreRow {
    CString name;
    int score = 0;
};

// Stored names are at most 16 characters of 0x20-0x7E, so every saved table loads again.
constexpr int kMaxHighscoreName = 16;

bool IsValidHighscoreName(const char* name);
// Tabs become blanks, other bytes outside 0x20-0x7E are dropped, the rest cut to 16 characters.
CString CleanHighscoreName(const char* name);

// A score earns a row of an n-row table when it is above 0 and above the last row's score.
bool QualifiesForTable(const HighscoreRow* rows, int n, int score);
// Puts `row` above the first row with a lower score (equal scores stay above it), drops the last
// row and answers the new row's index 0..n-1; -1 with the table unchanged when it does not qualify.
int InsertHighscore(const HighscoreRow& row, HighscoreRow* rows, int n);

} // namespace quarry
