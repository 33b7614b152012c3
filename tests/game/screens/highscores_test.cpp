// The high-score screen: the table shown (a default one when empty), a name typed into a new row
// after a game, the name and the table stored through the game library, "PLAY AGAIN" only after a
// game, and the keys while a name is typed and while none is.
#include "late_screens_fixture.h"

#include "lumen/lumen.h"
#include "screens/state_highscores.h"

#include <algorithm>
#include <string>

namespace screenstest {
namespace {

using namespace highscores;

// The table that replaces an empty one, both on screen and in storage. Its lowest row is 1000, so
// a score must beat 1000 to get a row; a tie does not, as the 1000 case below shows.
const Rows kDefaults = {{"VEGA", 5000}, {"ORION", 4000}, {"COMET", 3000}, {"LUNA", 2000}, {"NOVA", 1000}};

// SetUp passes GAME_OVER and INTERMISSION to StartWithRecorded. The tests enter through GAME_OVER
// and leave to INTERMISSION.
class HighscoresTest : public LateScreensTest {
protected:
    void SetUp() override {
        LateScreensTest::SetUp();
        StartWithRecorded({GAME_OVER, INTERMISSION});
    }
    // HIGHSCORES after a game that earned `score`.
    void EnterAfterGame(int score) {
        // Passing through GAME_OVER is what makes HIGHSCORES count as after a game (PLAY AGAIN and
        // possibly an entry). The score is set between the two changes, so HIGHSCORES reads it on
        // entry.
        app->ChangeState(GAME_OVER);
        app->m_score = score;
        app->ChangeState(HIGHSCORES);
        ASSERT_EQ(app->CurrentState(), HIGHSCORES);
    }
    void Type(const std::string& keys) {
        // The cast through unsigned char gives a byte above 0x7F to the handler as 0x80 to 0xFF,
        // not sign-extended into a huge unsigned value.
        for (char c : keys) app->HighscoresOnKey(static_cast<unsigned char>(c));
    }
    // Copied into a std::string so EXPECT_EQ compares the text, not a pointer.
    std::string Typed() { return std::string(nameEntry.GetText()); }
    // The hook row's OnKey points at AcceptKeyHook only while no name is being typed. The entry
    // swaps it out and its end restores it.
    bool KeyHookOn() { return app->m_states[HOOK_ROW].OnKey == &Hoverfare::AcceptKeyHook; }
};

TEST_F(HighscoresTest, FromTheIntroOnlyTheTableWithOkAndWeb) {
    app->ChangeState(HIGHSCORES);
    // editedRow is -1 whenever no row takes a name.
    EXPECT_EQ(editedRow, -1);
    EXPECT_FALSE(nameEntry.IsRegistered());
    EXPECT_FALSE(nameEntry.IsEnabled());
    EXPECT_TRUE(KeyHookOn());
    EXPECT_FALSE(playAgainButton.sprite.IsRegistered());
    EXPECT_EQ(LUMEN::GetCursorPos().x, okButton.button.ScreenXCenter());
    EXPECT_EQ(LUMEN::GetCursorPos().y, okButton.button.ScreenYCenter());
    EXPECT_TRUE(rows.IsRegistered());
    EXPECT_TRUE(app->m_starsBackdrop.IsRegistered() && app->m_title.IsRegistered());
    // The buttons fly in, so none is registered yet. The 2000 ms run below lets them all arrive.
    EXPECT_TRUE(ButtonNames().empty()); // still flying
    Run(2000);
    std::vector<std::string> names = ButtonNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OK", "WEB"}));
    EXPECT_EQ(okButton.button.ScreenX(), 9);
    EXPECT_EQ(webButton.button.ScreenX(), 530);
    EXPECT_EQ(text1.ScreenX(), 220);
    EXPECT_EQ(text1.ScreenY(), 265);
    EXPECT_EQ(text2.ScreenY(), 266);
}

TEST_F(HighscoresTest, AnEmptyTableBecomesTheDefaultTableAndIsStored) {
    // The test needs no table file yet, so the first entry finds an empty table.
    ASSERT_FALSE(FileExists(TableFile()));
    app->ChangeState(HIGHSCORES);
    EXPECT_EQ(ScreenTable(), kDefaults);
    EXPECT_EQ(StoredTable(), kDefaults);
    // A stored table whose best row is 0 counts as empty too.
    app->ChangeState(INTRO);
    StoreTable({{"ZED", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}});
    app->ChangeState(HIGHSCORES);
    EXPECT_EQ(StoredTable(), kDefaults);
    // A real table is shown as stored.
    app->ChangeState(INTRO);
    const Rows mine = {{"ANN", 9000}, {"BOB", 50}, {"", 0}, {"", 0}, {"", 0}};
    StoreTable(mine);
    app->ChangeState(HIGHSCORES);
    EXPECT_EQ(ScreenTable(), mine);
}

TEST_F(HighscoresTest, ADamagedTableFileIsKeptAsideAndTheDefaultsShown) {
    // Giving the length keeps the embedded NUL and the bytes after it, which a plain C-string
    // constructor would stop at. The file therefore holds a NUL byte.
    const std::string junk = std::string("[Default]\nName0=\"X\"\nScore0=12\0zzz", 32) + "\n";
    WriteFile(TableFile(), junk);
    app->ChangeState(HIGHSCORES);
    EXPECT_EQ(ScreenTable(), kDefaults);
    // The damaged bytes survive unchanged under the same name with ".bad" appended, while the
    // defaults are written to the file itself.
    EXPECT_EQ(ReadFile(TableFile() + ".bad"), junk);
    EXPECT_EQ(StoredTable(), kDefaults);
}

TEST_F(HighscoresTest, AfterAGameThatDoesNotQualifyPlayAgainIsOfferedWithoutEntry) {
    // Each pass re-enters through GAME_OVER, which leaves HIGHSCORES first. A score of 1000 ties
    // the last default row and still gets no entry.
    for (int score : {0, 1000, 999}) {
        SCOPED_TRACE(score);
        EnterAfterGame(score);
        EXPECT_EQ(editedRow, -1);
        EXPECT_FALSE(nameEntry.IsRegistered());
        EXPECT_TRUE(KeyHookOn());
        EXPECT_TRUE(playAgainButton.sprite.IsRegistered());
        EXPECT_EQ(LUMEN::GetCursorPos().x, playAgainButton.button.ScreenXCenter());
        Run(700);
        std::vector<std::string> names = ButtonNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"OK", "PLAY AGAIN", "WEB"}));
        // A game that does not qualify leaves the stored table untouched.
        EXPECT_EQ(StoredTable(), kDefaults);
    }
}

TEST_F(HighscoresTest, AQualifyingScoreOpensTheEntryOnItsRowWithTheLastName) {
    app->Put("LastName", "ZAPH");
    EnterAfterGame(3500);
    // 3500 falls between ORION 4000 and COMET 3000, so it takes index 2. COMET and LUNA shift down
    // one, LUNA to index 4, and NOVA falls off the five rows.
    ASSERT_EQ(editedRow, 2);
    EXPECT_EQ(ScreenTable()[2], (Row{"", 3500}));
    EXPECT_EQ(ScreenTable()[4], (Row{"LUNA", 2000}));
    EXPECT_TRUE(nameEntry.IsRegistered() && nameEntry.IsEnabled());
    // The entry sits on its own row: FirstRowY plus two RowSpacings down. Its right edge lies one
    // widest character past NameRight.
    EXPECT_EQ(nameEntry.ScreenY(), FirstRowY + 2 * RowSpacing);
    EXPECT_EQ(nameEntry.ScreenX() + nameEntry.Width(), NameRight + entryFont.WidestWidth(1));
    // LastName pre-fills the entry, and the caret starts after its 4 characters.
    EXPECT_EQ(Typed(), "ZAPH");
    EXPECT_EQ(nameEntry.GetCaret(), 4);
    EXPECT_FALSE(KeyHookOn());
    // Stored at once with an empty name: a quit while typing keeps the score.
    EXPECT_EQ(StoredTable()[2], (Row{"", 3500}));
}

TEST_F(HighscoresTest, TypingUpperCasesLettersIgnoresSomeAndStopsAtSix) {
    EnterAfterGame(6000);
    ASSERT_EQ(editedRow, 0);
    ASSERT_EQ(Typed(), "");
    struct Case {
        std::string keys;
        std::string shown;
    };
    // The cases run in order on one entry, so each expected text includes what came before. "%? "
    // is refused, "1!" is kept, 0x08 erases "!", "xyz" reaches six characters and "q" is refused.
    const Case cases[] = {
        {"a", "A"},      {"%? ", "A"},      {"b1!", "AB1!"},
        {"\x08", "AB1"}, {"xyz", "AB1XYZ"}, // the seventh character is refused
        {"q", "AB1XYZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Type(c.keys);
        EXPECT_EQ(Typed(), c.shown);
    }
    // Virtual keys go through unchanged: Home, then a character inserts at the start.
    app->HighscoresOnKey(unsigned(VK_HOME) << 16);
    // Home puts the caret at 0, then Delete removes the character after it, the leading "A".
    app->HighscoresOnKey(unsigned(VK_DELETE) << 16);
    EXPECT_EQ(Typed(), "B1XYZ");
    // A character beyond ASCII is no letter to fold; the entry refuses it.
    app->HighscoresOnKey(0xE9);
    app->HighscoresOnKey(0x1E9);
    EXPECT_EQ(Typed(), "B1XYZ");
    // Esc does not leave while a name is typed.
    app->HighscoresOnKey(27);
    Step(2);
    EXPECT_EQ(app->CurrentState(), HIGHSCORES);
}

TEST_F(HighscoresTest, EnterStoresTheNameAndTheLastName) {
    EnterAfterGame(4500);
    // 4500 lies between VEGA 5000 and ORION 4000, so the score takes row 1.
    ASSERT_EQ(editedRow, 1);
    Type("kim");
    // Key 13 ends the entry. The typed text is stored upper-cased, as it was shown.
    app->HighscoresOnKey(13);
    EXPECT_EQ(editedRow, -1);
    EXPECT_FALSE(nameEntry.IsRegistered() || nameEntry.IsEnabled());
    EXPECT_TRUE(KeyHookOn());
    EXPECT_EQ(StoredTable()[1], (Row{"KIM", 4500}));
    EXPECT_EQ(ScreenTable()[1], (Row{"KIM", 4500}));
    CString last;
    EXPECT_TRUE(app->GetString("LastName", last));
    EXPECT_EQ(std::string(last), "KIM");
    // Now Esc is "OK".
    app->HighscoresOnKey(27);
    Step(2);
    EXPECT_EQ(app->CurrentState(), INTRO);
}

TEST_F(HighscoresTest, AnEmptyNameIsStoredEmpty) {
    EnterAfterGame(4500);
    // Enter with nothing typed stores the entry as it stands, and LastName is overwritten with it.
    app->HighscoresOnKey(13);
    EXPECT_EQ(StoredTable()[1], (Row{"", 4500}));
    // "x" is set first, so a GetString that left the value untouched would fail the check below.
    CString last = "x";
    EXPECT_TRUE(app->GetString("LastName", last));
    EXPECT_EQ(std::string(last), "");
}

TEST_F(HighscoresTest, AButtonDuringEntryStoresTheNameBeforeLeaving) {
    struct Case {
        FlyInButton* button;
        unsigned next;
    };
    // PLAY AGAIN goes on to INTERMISSION, OK goes back to INTRO.
    const Case cases[] = {{&playAgainButton, INTERMISSION}, {&okButton, INTRO}};
    int score = 9000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->Name());
        // LastName is cleared so that typing "ace" yields exactly "ACE".
        app->Put("LastName", "");
        EnterAfterGame(score);
        ASSERT_EQ(editedRow, 0);
        // Lives are zeroed so the reset to 4 on PLAY AGAIN can be seen.
        app->m_lives = 0;
        Type("ace");
        Press(c.button->button);
        Step(2);
        EXPECT_EQ(app->CurrentState(), c.next);
        EXPECT_EQ(StoredTable()[0], (Row{"ACE", score}));
        EXPECT_TRUE(KeyHookOn());
        EXPECT_TRUE(ButtonNames().empty());
        if (c.next == INTERMISSION) {
            // A fresh score record for the game that follows.
            EXPECT_EQ(app->m_score, 0);
            EXPECT_EQ(app->m_lives, 4);
        }
        // Each case scores 1000 more than the last (9000, then 10000), so the new score again
        // beats the stored top row and takes row 0.
        score += 1000;
    }
}

TEST_F(HighscoresTest, LeavingOtherwiseWhileTypingStillStoresTheName) {
    EnterAfterGame(4500);
    Type("eve");
    // Any change away from HIGHSCORES stores the half-typed name and removes the screen's sprites.
    app->ChangeState(GAME_OVER);
    EXPECT_EQ(StoredTable()[1], (Row{"EVE", 4500}));
    EXPECT_TRUE(KeyHookOn());
    EXPECT_FALSE(nameEntry.IsRegistered() || rows.IsRegistered() || okButton.sprite.IsRegistered());
}

TEST_F(HighscoresTest, TheTableOutlivesTheProgram) {
    EnterAfterGame(7777);
    Type("joe");
    app->HighscoresOnKey(13);
    // Another run of the game on the same settings.
    app->Uninit();
    initialised = false;
    MakeApp();
    StartAtIntro();
    app->ChangeState(HIGHSCORES);
    EXPECT_EQ(ScreenTable()[0], (Row{"JOE", 7777}));
}

TEST_F(HighscoresTest, WebStaysOnTheScreen) {
    app->ChangeState(HIGHSCORES);
    Run(700);
    // WEB changes no state.
    Press(webButton.button);
    Step(2);
    EXPECT_EQ(app->CurrentState(), HIGHSCORES);
}

TEST(HighscoreMoney, DollarsAndTwoDigitsOfCents) {
    struct Case {
        int cents;
        const char* shown;
    };
    // Cents split into dollars and two digits, and a negative amount shows $0.00. INT_MAX,
    // 2147483647, formats as $21474836.47, so the split must not overflow.
    const Case cases[] = {{123456, "$1234.56"}, {5, "$0.05"},  {0, "$0.00"},
                          {100, "$1.00"},       {-5, "$0.00"}, {2147483647, "$21474836.47"}};
    for (const Case& c : cases) {
        // 24 bytes hold the longest case, 12 characters plus the NUL.
        char out[24];
        FormatMoney(c.cents, out, int(sizeof(out)));
        EXPECT_STREQ(out, c.shown) << c.cents;
    }
}

} // namespace
} // namespace screenstest
