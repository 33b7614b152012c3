// HIGHSCORES (state 13): the five best scores under the title backdrop. After a game a score that
// earns a row gets a name typed into it (the last name entered is offered again) and "PLAY AGAIN"
// is offered; from the intro the table is only shown. The game library keeps the table.
#include "screens/state_highscores.h"

#include "app/hoverfare.h"
#include "lumen/lumen.h"
#include "screens/screen_frame.h"

#include <cstdio>

namespace highscores {

const char* const DefaultNames[RowCount] = {"VEGA", "ORION", "COMET", "LUNA", "NOVA"};

MoveSmoothSprite text1;
MoveSmoothSprite text2;
FlyInButton okButton("OK");
FlyInButton playAgainButton("PLAY AGAIN");
FlyInButton webButton("WEB");
KvMonoFont entryFont(255);
KvMonoFont tableFont;
KvMonoFont answerFont;
KvEditControl nameEntry;
HighscoreRows rows;
KvGameApp::HIGHSCORE table[RowCount];
int editedRow = -1;
const char* webAnswer = nullptr;

void FormatMoney(int cents, char* out, int size) {
    // The library keeps scores at 0 or above; a negative one would print a sign on both parts.
    if (cents < 0) cents = 0;
    std::snprintf(out, size_t(size), "$%d.%02d", cents / 100, cents % 100);
}

} // namespace highscores

namespace {

using namespace highscores;

constexpr unsigned kEnterKey = 13;
constexpr unsigned kEscKey = 27;
// Virtual keys arrive shifted above the characters.
constexpr unsigned kFirstVirtualKey = 0x10000;

// The font's characters, row by row.
const char kEntryFontChars[] = "1234567890ABCD\nEFGHIJKLMNOPQR \nSTUVWXYZ!@#$.*&";

bool Entering() {
    return nameEntry.IsEnabled() && editedRow >= 0;
}

} // namespace

void Hoverfare::HighscoresInit() {
    text1.m_inWorld = 0;
    text2.m_inWorld = 0;
    text1.InitMasked("States\\HIGHSCORES\\highscore_text1.png",
                     "States\\HIGHSCORES\\highscore_text1_mask.bmp", 1, 1, 1);
    text2.InitMasked("States\\HIGHSCORES\\highscore_text2.png",
                     "States\\HIGHSCORES\\highscore_text2_mask.bmp", 1, 1, 1);
    okButton.Load("States\\btn_ok.png", nullptr, 9, 537);
    playAgainButton.Load("States\\btn_playagain.png", nullptr, 214, 537);
    webButton.Load("States\\HIGHSCORES\\btn_websubmit.png", nullptr, 530, 537);
    screens::HideAndUnregisterSprite(playAgainButton.sprite);

    entryFont.Init("Fonts\\hsfont.bmp", kEntryFontChars);
    entryFont.SetColor(255);
    tableFont = entryFont;
    tableFont.SetColor(0xFFFFFF);
    answerFont = entryFont;
    answerFont.SetColor(0x40D0FF); // gold (the fonts take colours as 0xBBGGRR)

    nameEntry.m_inWorld = 0;
    nameEntry.Init(&entryFont, RECT{0, 0, entryFont.WidestWidth(NameLength + 1), entryFont.CharHeight() + 2});
    nameEntry.SetCursor(20, 2, 255, 250);
    nameEntry.SetMaxLength(NameLength);
    nameEntry.Enable(false);
    rows.m_inWorld = 0;
    editedRow = -1;
}

void Hoverfare::HighscoresEnter() {
    const bool afterGame = CurrentState() != INTRO;

    LUMEN::TurnCursor(true);
    text1.SetScreenPos(220, 265);
    text2.SetScreenPos(220, 266);
    screens::ShowAndRegister(m_starsBackdrop);
    screens::ShowAndRegister(m_title);
    screens::ShowAndRegister(m_titleGlass);
    screens::ShowAndRegister(text1);
    screens::ShowAndRegister(text2);
    okButton.Prepare();
    webButton.Prepare();
    playAgainButton.sprite.SetScreenPos(playAgainButton.button.ScreenX(), playAgainButton.button.ScreenY());
    if (afterGame)
        playAgainButton.Prepare();
    else
        screens::HideAndUnregisterSprite(playAgainButton.sprite);

    screens::SlideInFromLeft(text1, SlideMs);
    screens::SlideInFromRight(text2, SlideMs);
    screens::SlideInFromBottom(okButton.sprite, SlideMs);
    screens::SlideInFromBottom(webButton.sprite, SlideMs);
    // Without a game the sprite stays off the screen, so it never arrives as a button.
    if (afterGame) screens::SlideInFromBottom(playAgainButton.sprite, SlideMs);

    screens::ShowAndRegister(rows);
    LoadHighscoreTable();
    editedRow = -1;
    webAnswer = nullptr;

    int row = -1;
    if (afterGame && GotHighscore(m_score)) {
        KvGameApp::HIGHSCORE entry;
        entry.score = m_score;
        // Stored at once, so the score outlives a quit while the name is typed.
        row = AddHighscore(TableName, entry, table, RowCount, true);
    }
    // A table that could not be stored may disagree with the one in memory: no row, no entry.
    if (row >= 0) {
        editedRow = row;
        nameEntry.SetScreenPos(NameRight + entryFont.WidestWidth(1) - nameEntry.Width(),
                               FirstRowY + RowSpacing * row);
        nameEntry.Enable(true);
        screens::ShowAndRegister(nameEntry);
        // Every key, Accept included, reaches the entry unchanged.
        SetKeyHook(nullptr);
        CString last;
        KvConstReg key(*this);
        if (!key.Get("LastName", last)) last = "";
        key.Close();
        nameEntry.SetText(last);
        nameEntry.ProcessKey(unsigned(VK_END) << 16);
    } else {
        nameEntry.Enable(false);
        SetKeyHook(&Hoverfare::AcceptKeyHook);
    }

    m_slideInSound.Play();
    const KvButton& cursorOn = afterGame ? playAgainButton.button : okButton.button;
    LUMEN::SetCursorPos(cursorOn.ScreenXCenter(), cursorOn.ScreenYCenter());
}

void Hoverfare::LoadHighscoreTable() {
    KvGameApp::LoadHighScoreTable(TableName, table, RowCount);
    if (table[0].score != 0) return;
    for (int k = 0; k < RowCount; ++k) {
        table[k].name = DefaultNames[k];
        table[k].score = DefaultScores[k];
    }
    SaveHighScoreTable(TableName, table, RowCount);
}

bool Hoverfare::GotHighscore(int score) {
    return KvGameApp::GotHighscore(TableName, score, RowCount);
}

bool Hoverfare::HighscoresOnKey(unsigned key) {
    if (!Entering()) {
        if (key == kEscKey) {
            PostButton(&okButton.button);
            return true;
        }
        return MenuKey(key);
    }
    if (key == kEnterKey) {
        CommitHighscoreName();
        return true;
    }
    if (key == '%' || key == '?' || key == ' ') return true;
    // Letters are stored upper case; only ASCII letters are folded, whatever the locale.
    if (key < kFirstVirtualKey && key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    nameEntry.ProcessKey(key);
    return true;
}

void Hoverfare::CommitHighscoreName() {
    if (editedRow >= 0 && editedRow < RowCount) {
        const CString name = nameEntry.GetText();
        table[editedRow].name = name;
        Put("LastName", static_cast<const char*>(name));
        SaveHighScoreTable(TableName, table, RowCount);
    }
    editedRow = -1;
    nameEntry.Enable(false);
    screens::HideAndUnregister(nameEntry);
    SetKeyHook(&Hoverfare::AcceptKeyHook);
}

void Hoverfare::HighscoresOnButton(const KvButton* button) {
    if (Entering()) CommitHighscoreName();
    if (button == &okButton.button) {
        ChangeState(INTRO);
    } else if (button == &playAgainButton.button) {
        ResetGame();
        ChangeState(INTERMISSION);
    } else if (button == &webButton.button) {
        // The player sees what became of the table; the screen stays as it is.
        webAnswer = WWW_SendHighScoreTable(TableName) ? WebSentText : WebNotSentText;
        rows.m_redraw = 2;
    }
}

void Hoverfare::DrawHighscoreRows() {
    char name[quarry::kMaxHighscoreName + 1];
    char money[24];
    for (int k = 0; k < RowCount; ++k) {
        const int y = FirstRowY + RowSpacing * k;
        std::snprintf(name, sizeof(name), "%s", static_cast<const char*>(table[k].name));
        for (char* c = name; *c; ++c)
            if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
        tableFont.OutText(name, NameRight, y, KvFont::RIGHT);
        FormatMoney(table[k].score, money, int(sizeof(money)));
        tableFont.OutText(money, MoneyRight, y, KvFont::RIGHT);
    }
    if (webAnswer) answerFont.OutText(webAnswer, LUMEN::ScrXRes() / 2, WebAnswerY, KvFont::CENTER);
}

void Hoverfare::HighscoresLeave(unsigned) {
    // Left some other way than by a button while a name is typed: the name is kept all the same,
    // and the Accept key works again.
    if (Entering()) CommitHighscoreName();
    LUMEN::TurnCursor(false);
    screens::HideAndUnregister(m_starsBackdrop);
    screens::HideAndUnregister(m_title);
    screens::HideAndUnregister(m_titleGlass);
    screens::HideAndUnregisterSprite(text1);
    screens::HideAndUnregisterSprite(text2);
    okButton.Withdraw();
    playAgainButton.Withdraw();
    webButton.Withdraw();
    screens::HideAndUnregister(rows);
    screens::HideAndUnregister(nameEntry);
}
