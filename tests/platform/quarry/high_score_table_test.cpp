// Who enters a high-score table, and where.

#include "quarry/high_score_table.h"

#include <gtest/gtest.h>

namespace quarrytest {
namespace {

using quarry::HighscoreRow;

// Each block builds its own Table, so the rows one block inserts cannot change what the next block
// sees.
struct Table {
    HighscoreRow rows[5] = {{"ACE", 5000}, {"ZOOM", 4000}, {"VEGA", 3000}, {"NOVA", 2000}, {"RIVET", 1000}};
};

TEST(HighScoreTable, QualificationAndPlace) {
    {
        Table t;
        // A score equal to VEGA's 3000 goes below VEGA, at index 3; the rows under it shift down
        // one place and RIVET, the last row, drops off.
        EXPECT_EQ(3, quarry::InsertHighscore({"NEW", 3000}, t.rows, 5));
        EXPECT_STREQ("VEGA", t.rows[2].name);
        EXPECT_STREQ("NEW", t.rows[3].name);
        EXPECT_EQ(3000, t.rows[3].score);
        EXPECT_STREQ("NOVA", t.rows[4].name); // 1000 dropped
    }
    {
        Table t;
        EXPECT_EQ(-1, quarry::InsertHighscore({"LOW", 999}, t.rows, 5));
        // A tie with the last row's 1000 does not get in; a new score must beat the last row.
        EXPECT_EQ(-1, quarry::InsertHighscore({"TIE", 1000}, t.rows, 5));
        EXPECT_STREQ("RIVET", t.rows[4].name);
        EXPECT_EQ(0, quarry::InsertHighscore({"TOP", 9000}, t.rows, 5));
        // Inserting TOP pushed RIVET out, so the last row is now NOVA with 2000; 1500 fails and
        // 2500 lands at index 4.
        EXPECT_EQ(-1, quarry::InsertHighscore({"LOW", 1500}, t.rows, 5)); // 2000 is now the last row
        EXPECT_EQ(4, quarry::InsertHighscore({"LAST", 2500}, t.rows, 5));
    }
    Table t;
    const struct {
        int score;
        bool qualifies;
    } cases[] = {{1000, false}, {1001, true}, {0, false}, {-5, false}, {99999, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.qualifies, quarry::QualifiesForTable(t.rows, 5, c.score)) << c.score;

    // An empty table takes any positive score, at the top.
    HighscoreRow empty[5];
    EXPECT_EQ(0, quarry::InsertHighscore({"", 1}, empty, 5));
    EXPECT_EQ(-1, quarry::InsertHighscore({"", 0}, empty, 5));
    // A count of zero or a null array both give -1.
    EXPECT_EQ(-1, quarry::InsertHighscore({"", 10}, empty, 0));
    EXPECT_EQ(-1, quarry::InsertHighscore({"", 10}, nullptr, 5));
}

// Cleaning keeps the first 16 characters, turns a tab into a space and drops other control bytes
// and bytes above 0x7F; each cleaned result passes IsValidHighscoreName.
TEST(HighScoreTable, NamesAreCleaned) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ACE", "ACE"},         {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP"},
        {"A\tB", "A B"},        {"bell\x07\x1b[2J", "bell[2J"},
        {"Jos\xc3\xa9", "Jos"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.out, quarry::CleanHighscoreName(c.in)) << c.in;
        EXPECT_TRUE(quarry::IsValidHighscoreName(quarry::CleanHighscoreName(c.in)));
    }
    EXPECT_FALSE(quarry::IsValidHighscoreName("ABCDEFGHIJKLMNOPQ"));
    EXPECT_FALSE(quarry::IsValidHighscoreName("A\tB"));
    Table t;
    EXPECT_EQ(0, quarry::InsertHighscore({"NAME\tWITH A TAB AND MORE", 7000}, t.rows, 5));
    // The tab becomes a space and the cut leaves exactly 16 characters, ending in the space before
    // AND.
    EXPECT_STREQ("NAME WITH A TAB ", t.rows[0].name);
}

} // namespace
} // namespace quarrytest
