/*
 * Holds the name rules and the ordering of a fixed-size high-score table, sorted by falling score.
 * CleanHighscoreName produces names that IsValidHighscoreName accepts. InsertHighscore checks
 * QualifiesForTable, shifts rows down to open a slot and drops the last row.
 */
#include "quarry/high_score_table.h"

namespace quarry {

bool IsValidHighscoreName(const char* name) {
    if (!name) return false;
    int length = 0;
    for (const char* p = name; *p; ++p, ++length) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The test fires on the 17th character, so 16-character names pass.
        if (c < 0x20 || c > 0x7E || length >= kMaxHighscoreName) return false;
    }
    return true;
}

CString CleanHighscoreName(const char* name) {
    CString clean;
    if (!name) return clean;
    for (const char* p = name; *p && clean.GetLength() < kMaxHighscoreName; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\t')
            clean += ' ';
        else if (c >= 0x20 && c <= 0x7E)
            clean += static_cast<char>(c);
    }
    return clean;
}

bool QualifiesForTable(const HighscoreRow* rows, int n, int score) {
    if (!rows || n <= 0 || score <= 0) return false;
    // Only the last row is compared, as the table is kept sorted; a score equal to it does not
    // qualify.
    return score > rows[n - 1].score;
}

int InsertHighscore(const HighscoreRow& row, HighscoreRow* rows, int n) {
    if (!QualifiesForTable(rows, n, row.score)) return -1;
    int index = 0;
    while (index < n - 1 && rows[index].score >= row.score) ++index;
    HighscoreRow entry{CleanHighscoreName(row.name), row.score};
    for (int i = n - 1; i > index; --i) rows[i] = rows[i - 1];
    rows[index] = entry;
    return index;
}

} // namespace quarry
