// highscores.ini: round trips, validation, damaged files kept aside, failed writes.

#include "quarry/high_score_store.h"

#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "user_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quarrytest {
namespace {

using quarry::HighscoreRow;

class HighScoreStoreTest : public ::testing::Test {
protected:
    // Stage 0 clears the injected write fault, so a test that sets a fault stage cannot make a
    // later test's saves fail.
    void TearDown() override { tesseltest::SetWriteFault(0); }

    UserFolder user;
    quarry::HighScoreStore store;
    // Five rows with scores in descending order; the names carry padding spaces, an equals sign
    // and quotes, and a round trip must return all of them unchanged.
    HighscoreRow table[5] = {
        {"ACE", 5000}, {"ZOOM", 4000}, {" VEGA ", 3000}, {"NO=VA", 2000}, {"\"Q\"", 1000}};
};

TEST_F(HighScoreStoreTest, LivesBesideTheSettings) {
    // The store's file must be the same path that UserFolder writes and reads, so the tests below
    // can plant damaged files for it and inspect what it writes.
    EXPECT_EQ(user.File("highscores.ini"), store.Path().str());
}

TEST_F(HighScoreStoreTest, SaveAndLoadGiveTheSameRows) {
    ASSERT_TRUE(store.Save("Default", table, 5));
    HighscoreRow rows[5];
    // Loading into a fresh array and comparing by name text and score shows every field came back
    // from the file rather than from shared memory.
    ASSERT_TRUE(store.Load("Default", rows, 5));
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(table[i].name, rows[i].name) << i;
        EXPECT_EQ(table[i].score, rows[i].score) << i;
    }
    // Table names ignore case; other tables are separate and survive saves of this one.
    ASSERT_TRUE(store.Save("Expert", table + 3, 2));
    // The changed top score, 6000, is what shows that the lower-case save below replaced the
    // Default table instead of adding a second one beside it.
    table[0].score = 6000;
    ASSERT_TRUE(store.Save("default", table, 5));
    HighscoreRow expert[2];
    ASSERT_TRUE(store.Load("EXPERT", expert, 2));
    EXPECT_STREQ("NO=VA", expert[0].name);
    ASSERT_TRUE(store.Load("Default", rows, 5));
    EXPECT_EQ(6000, rows[0].score);
}

TEST_F(HighScoreStoreTest, AbsentTableReadsEmpty) {
    HighscoreRow rows[5] = {{"X", 1}, {"Y", 2}};
    // Load of a table the file does not have returns false and blanks every requested row,
    // including the two that held values, so a caller never keeps stale rows.
    EXPECT_FALSE(store.Load("Default", rows, 5));
    for (const HighscoreRow& row : rows) {
        EXPECT_STREQ("", row.name);
        EXPECT_EQ(0, row.score);
    }
    // Fewer stored rows than asked for: the rest are empty.
    ASSERT_TRUE(store.Save("Default", table, 2));
    ASSERT_TRUE(store.Load("Default", rows, 5));
    // Two stored rows fill rows 0 and 1 (ACE 5000, ZOOM 4000); rows 2 to 4 come back blank.
    EXPECT_EQ(4000, rows[1].score);
    EXPECT_STREQ("", rows[2].name);
}

// Save cleans rows instead of refusing them: a 17-character name keeps its first 16, a tab becomes
// a space and a negative score is stored as 0, so what Save writes always passes Load's checks.
TEST_F(HighScoreStoreTest, NamesAreSavedCleanedSoTheTableAlwaysLoads) {
    table[1].name = "SEVENTEEN CHARS!!";
    table[2].name = "TAB\tNAME";
    table[3].score = -40;
    ASSERT_TRUE(store.Save("Default", table, 5));
    HighscoreRow rows[5];
    ASSERT_TRUE(store.Load("Default", rows, 5));
    EXPECT_STREQ("SEVENTEEN CHARS!", rows[1].name);
    EXPECT_STREQ("TAB NAME", rows[2].name);
    EXPECT_EQ(0, rows[3].score);
}

// Each file breaks one rule: a 17-character name, a tab in a name, a negative score, 2147483648
// (one past the largest int), digits with a tail, a sixth row when five are read, and an unknown
// key. Each must give false, blank rows and exactly one warning naming the table.
TEST_F(HighScoreStoreTest, AnyBadRowMakesTheTableAbsentWithAWarning) {
    const char* files[] = {
        "[Default]\nName0=\"ABCDEFGHIJKLMNOPQ\"\nScore0=10\n",
        "[Default]\nName0=\"A\tB\"\nScore0=10\n",
        "[Default]\nName0=ACE\nScore0=-5\n",
        "[Default]\nName0=ACE\nScore0=2147483648\n",
        "[Default]\nName0=ACE\nScore0=12px\n",
        "[Default]\nName5=ACE\nScore5=10\n",
        "[Default]\nRank0=1\n",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        user.Write("highscores.ini", text);
        KvLogCapture log;
        HighscoreRow rows[5] = {{"X", 1}};
        EXPECT_FALSE(store.Load("Default", rows, 5));
        EXPECT_STREQ("", rows[0].name);
        EXPECT_EQ(0, rows[0].score);
        EXPECT_EQ(1, log.WarningsContaining("Default"));
        EXPECT_EQ(text, user.Read("highscores.ini")); // loading never writes
    }
    // Hand-written but valid: unquoted names, comments, CRLF, other sections.
    user.Write("highscores.ini",
               "; scores\r\n[Other]\r\nName0=Z\r\n\r\n[Default]\r\nName0=ACE\r\nScore0=2147483647\r\n");
    HighscoreRow rows[5];
    // 2147483647 is the largest int and loads, while one more was refused above, so the score
    // check stops exactly at the int range.
    EXPECT_TRUE(store.Load("Default", rows, 5));
    EXPECT_EQ(2147483647, rows[0].score);
}

// An unreadable file is only reported by Load and left in place; the next Save moves it to
// highscores.ini.bad, with a warning naming that file, before it writes a fresh one.
TEST_F(HighScoreStoreTest, AGarbageFileIsKeptAsideBeforeTheNextSave) {
    static const char bytes[] = "\x89PNG\r\n\x1a\n\0\0\0binary junk";
    // Subtracting one drops only the terminator; building the string from the length keeps the
    // embedded zero bytes, which a plain char* constructor would cut at the first one.
    const std::string garbage(bytes, sizeof bytes - 1);
    user.Write("highscores.ini", garbage);
    HighscoreRow rows[5];
    {
        KvLogCapture log;
        EXPECT_FALSE(store.Load("Default", rows, 5));
        EXPECT_EQ(1, log.Warnings());
        EXPECT_EQ(garbage, user.Read("highscores.ini"));
    }
    KvLogCapture log;
    ASSERT_TRUE(store.Save("Default", table, 5));
    EXPECT_EQ(1, log.WarningsContaining("highscores.ini.bad"));
    EXPECT_EQ(garbage, user.Read("highscores.ini.bad"));
    EXPECT_TRUE(store.Load("Default", rows, 5));

    // A table that fails validation is kept aside too, under the next free name; valid tables stay.
    user.Write("highscores.ini", "[Default]\nName0=\"MUCH TOO LONG A NAME\"\nScore0=10\n\n[Kept]\nName0=K\n");
    ASSERT_TRUE(store.Save("Default", table, 5));
    // highscores.ini.bad still holds the bytes kept aside above, so this damaged file takes the
    // next name, highscores.ini.bad.1.
    EXPECT_TRUE(user.Exists("highscores.ini.bad.1"));
    HighscoreRow kept[1];
    // Kept has a name and no Score0 line, yet it loads and is carried into the rewritten file.
    EXPECT_TRUE(store.Load("Kept", kept, 1));
    EXPECT_STREQ("K", kept[0].name);
}

// Each text is damaged as a whole file rather than in one table; Load returns false with one
// warning that names the damage, and Save keeps the entire text aside byte for byte.
TEST_F(HighScoreStoreTest, DamagedFilesReadEmptyAndAreKeptAsideWhole) {
    struct Case {
        std::string text;
        const char* damage;
    } cases[] = {
        {"Name0=ACE\nScore0=10\n", "line 1 is outside any table"},
        {"[Default]\nName0=ACE\nthe rest was cut\n", "line 3 is not ini text"},
        {"[Default]\n" + std::string(1024 * 1024, ';'), "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        user.Write("highscores.ini", c.text);
        HighscoreRow rows[5] = {{"X", 1}};
        {
            KvLogCapture log;
            EXPECT_FALSE(store.Load("Default", rows, 5));
            EXPECT_EQ(1, log.WarningsContaining(c.damage));
            EXPECT_STREQ("", rows[0].name);
        }
        KvLogCapture log;
        ASSERT_TRUE(store.Save("Default", table, 5));
        EXPECT_EQ(1, log.WarningsContaining("highscores.ini.bad"));
        EXPECT_EQ(c.text, user.Read("highscores.ini.bad"));
        EXPECT_TRUE(store.Load("Default", rows, 5));
        // Removing the kept copy lets the next case be kept aside as highscores.ini.bad again
        // instead of highscores.ini.bad.1.
        std::remove(user.File("highscores.ini.bad").c_str());
    }
}

TEST_F(HighScoreStoreTest, WithNoFreeNameADamagedFileStaysAndNothingIsSaved) {
    // Index 0 takes the plain .bad name and 1 to 99 the numbered ones, so one hundred names are
    // taken.
    for (int i = 0; i < 100; ++i) {
        const std::string name = i ? "highscores.ini.bad." + std::to_string(i) : "highscores.ini.bad";
        user.Write(name.c_str(), "kept");
    }
    user.Write("highscores.ini", "junk\n");
    KvLogCapture log;
    // With no free name Save fails and warns: the damaged file stays unchanged and no kept copy is
    // overwritten.
    EXPECT_FALSE(store.Save("Default", table, 5));
    EXPECT_EQ(1, log.WarningsContaining("cannot be renamed aside"));
    EXPECT_EQ("junk\n", user.Read("highscores.ini"));
    EXPECT_EQ("kept", user.Read("highscores.ini.bad.99"));
}

TEST_F(HighScoreStoreTest, ATableWrittenTwiceReadsItsFirstCopy) {
    // The second [DEFAULT] matches Default because table names ignore case; its Name9 would fail
    // validation if it were read, yet Load succeeds with no warning.
    const std::string text = "[Default]\nName0=ACE\nScore0=10\n\n[Other]\nName0=O\n\n"
                             "[DEFAULT]\nName0=LATE\nScore0=99\nName9=X\n";
    user.Write("highscores.ini", text);
    KvLogCapture log;
    HighscoreRow rows[5];
    ASSERT_TRUE(store.Load("Default", rows, 5));
    EXPECT_STREQ("ACE", rows[0].name);
    EXPECT_EQ(10, rows[0].score);
    EXPECT_EQ(0, log.Warnings());
    // Saving keeps nothing aside: the later copy was never read and goes.
    ASSERT_TRUE(store.Save("Other", table, 1));
    EXPECT_FALSE(user.Exists("highscores.ini.bad"));
    EXPECT_EQ(0, log.Warnings());
    ASSERT_TRUE(store.Load("Default", rows, 5));
    EXPECT_STREQ("ACE", rows[0].name);
    // Rewriting the file for the Other table drops the unread later copy instead of keeping it
    // aside.
    EXPECT_EQ(std::string::npos, user.Read("highscores.ini").find("LATE"));
}

TEST_F(HighScoreStoreTest, AKeyGivenTwiceReadsItsFirstValue) {
    // As in every ini file the first wins; what the repeat holds is never read, not even checked.
    const std::string text = "[Default]\nName0=ACE\nScore0=10\nScore0=20\nNAME0=LATE\nscore0=junk\n"
                             "Name1=B\nScore1=5\nName1=\"MUCH TOO LONG A NAME\"\n\n[Other]\nName0=O\n";
    // The repeated Name1 is 20 characters long and would make the table invalid if it were read;
    // Load still succeeds, so repeats are skipped unread.
    user.Write("highscores.ini", text);
    KvLogCapture log;
    HighscoreRow rows[5];
    ASSERT_TRUE(store.Load("Default", rows, 5));
    EXPECT_STREQ("ACE", rows[0].name);
    EXPECT_EQ(10, rows[0].score);
    EXPECT_STREQ("B", rows[1].name);
    EXPECT_EQ(5, rows[1].score);
    EXPECT_EQ(0, log.Warnings());
    EXPECT_EQ(text, user.Read("highscores.ini"));
    // Saving another table sets nothing aside and keeps this one as it reads.
    ASSERT_TRUE(store.Save("Other", table, 1));
    EXPECT_FALSE(user.Exists("highscores.ini.bad"));
    EXPECT_EQ(0, log.Warnings());
    ASSERT_TRUE(store.Load("Default", rows, 5));
    EXPECT_STREQ("ACE", rows[0].name);
    EXPECT_EQ(10, rows[0].score);
    // Saving the table itself writes each key once.
    ASSERT_TRUE(store.Save("Default", rows, 5));
    EXPECT_EQ(std::string::npos, user.Read("highscores.ini").find("LATE"));
    EXPECT_FALSE(user.Exists("highscores.ini.bad"));
}

// Save is tried under both fault stages; each attempt must fail with at least one warning and
// leave the earlier file byte for byte.
TEST_F(HighScoreStoreTest, AFailedWriteLeavesTheOldFileWhole) {
    ASSERT_TRUE(store.Save("Default", table, 5));
    const std::string before = user.Read("highscores.ini");
    table[0].score = 99999;
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        tesseltest::SetWriteFault(stage);
        KvLogCapture log;
        EXPECT_FALSE(store.Save("Default", table, 5));
        EXPECT_GE(log.Warnings(), 1);
        EXPECT_EQ(before, user.Read("highscores.ini"));
    }
    tesseltest::SetWriteFault(0);
    HighscoreRow rows[5];
    ASSERT_TRUE(store.Load("Default", rows, 5));
    // 5000 rather than 99999 shows that neither failed save changed the stored table.
    EXPECT_EQ(5000, rows[0].score);
}

TEST_F(HighScoreStoreTest, ClearRemovesOneTable) {
    ASSERT_TRUE(store.Save("Default", table, 5));
    ASSERT_TRUE(store.Save("Expert", table, 5));
    // Clear removes only the named table; the Expert table saved from the same rows still loads.
    ASSERT_TRUE(store.Clear("Default"));
    HighscoreRow rows[5];
    EXPECT_FALSE(store.Load("Default", rows, 5));
    EXPECT_TRUE(store.Load("Expert", rows, 5));
    EXPECT_TRUE(store.Clear("Default")); // nothing left to clear
    EXPECT_TRUE(store.Clear("Never Saved"));
}

TEST_F(HighScoreStoreTest, BadTableNamesAreRefused) {
    KvLogCapture log;
    // A table name is refused when it is empty, contains a bracket, starts with a space or holds a
    // tab; row names may keep their padding spaces, table names may not.
    for (const char* name : {"", "A]B", "[x", " lead", "tab\tname"}) {
        EXPECT_FALSE(store.Save(name, table, 5)) << name;
    }
    EXPECT_FALSE(store.Save(nullptr, table, 5));
    // Every save was refused, so no file was created.
    EXPECT_FALSE(user.Exists("highscores.ini"));
}

} // namespace
} // namespace quarrytest
