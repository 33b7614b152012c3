// Fonts, text boxes, edit controls and progress bars.
#include "lumen_fixture.h"

#include "lumen/kv_edit_control.h"
#include "lumen/kv_font.h"
#include "lumen/kv_progress_bar.h"
#include "lumen/kv_text_box.h"
#include "lumen/lumen.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// The earth font's layout: 24 x 3 cells of 12 x 16. Cell n carries one glyph pixel at
// (1 + n % 10, 1 + n / 10), so the drawn pixel tells which cell a character used.
stub::Image MarkedFont() {
    stub::Image img(288, 48, kBlack);
    for (int n = 0; n < 72; ++n) {
        int cx = (n % 24) * 12;
        int cy = (n / 24) * 16;
        img.At(cx + 1 + n % 10, cy + 1 + n / 10) = kWhite;
    }
    return img;
}

const char kEarthLines[] = "0123456789ABCDEFGHI\nJKLMNOPQRSTUVWXYZ$[]!\"' \n@%&-+.,:;\\/";

class WidgetsTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        stub::AddPicture("Fonts\\earthfont.bmp", MarkedFont());
        ASSERT_TRUE(font.Init("Fonts\\earthfont.bmp", kEarthLines));
        font.SetSpacing(2);
        app->flipEachFrame = false;
    }

    // Draws one character at (0, 0) and answers the cell whose mark shows, -1 for none.
    int CellOf(const char* text) {
        LUMEN::BackBuffer().Fill(0);
        font.OutText(text, 0, 0, KvFont::LEFT);
        LUMEN::Flip();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 12; ++x)
                if (Screen(x, y) == kWhite) return (y - 1) * 10 + (x - 1);
        return -1;
    }

    KvMonoFont font;
};

TEST_F(WidgetsTest, MonoFontCellsFollowTheCharacterListRowByRow) {
    struct Row {
        const char* text;
        int cell;
    };
    const Row rows[] = {
        {"0", 0},  {"I", 18}, {"J", 24},  {"\"", 45}, {"'", 46},
        {" ", 47}, {"@", 48}, {"\\", 57}, {"/", 58},  {"a", 10}, // lower case falls back to its capital
        {"?", -1},                                               // no glyph: nothing drawn
    };
    for (const Row& row : rows) EXPECT_EQ(CellOf(row.text), row.cell) << row.text;
    EXPECT_EQ(font.CharHeight(), 16);
}

TEST_F(WidgetsTest, MetricsAlignmentAndMissingGlyphs) {
    EXPECT_EQ(font.TextWidth("ABC"), 3 * 12 + 2 * 2);
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_EQ(font.WidestWidth(5), 5 * 12 + 4 * 2);
    // A character without a glyph still advances one cell.
    LUMEN::BackBuffer().Fill(0);
    font.OutText("?0", 100, 0, KvFont::LEFT);
    font.OutText("0", 300, 20, KvFont::RIGHT);
    font.OutText("0", 500, 40, KvFont::CENTER);
    LUMEN::Flip();
    EXPECT_EQ(Screen(100 + 14 + 1, 1), kWhite);
    EXPECT_EQ(Screen(300 - 12 + 1, 21), kWhite);
    EXPECT_EQ(Screen(500 - 6 + 1, 41), kWhite);

    font.SetClipRect(RECT{0, 0, 200, 600});
    LUMEN::BackBuffer().Fill(0);
    font.OutText("00", 195, 60, KvFont::LEFT);
    LUMEN::Flip();
    EXPECT_EQ(Screen(196, 61), kWhite);
    EXPECT_EQ(Screen(210, 61), kBlack);
}

TEST_F(WidgetsTest, TextBoxWrapsCentresAndEndsItsScroll) {
    KvTextBox box;
    ASSERT_TRUE(box.Init(100, 200, &font)); // 7 characters of 14 px fit in 100
    box.SetText("AAA BBB CCCC\r\n[CENTER]00\nDDDDDDDDDD");
    ASSERT_EQ(box.LineCount(), 5);
    EXPECT_EQ(box.Line(0), "AAA BBB");
    EXPECT_EQ(box.Line(1), "CCCC");
    EXPECT_EQ(box.Line(2), "00");
    EXPECT_EQ(box.Line(3), "DDDDDDD"); // a longer word is cut
    EXPECT_EQ(box.Line(4), "DDD");

    box.SetDisplayMode(8);
    box.m_inWorld = 0;
    box.RegisterThis();
    box.SetScreenPos(0, 10);
    EXPECT_EQ(box.m_redraw, 2);
    app->flipEachFrame = true;
    Step();
    // The centred line: "00" is 26 px wide in a 100 px box.
    EXPECT_EQ(Screen(37 + 1, 10 + 2 * 18 + 1), kWhite);
    EXPECT_TRUE(box.IsScrolling());
    box.SetScreenPos(0, -89); // the last line's bottom at y 1
    Step();
    EXPECT_TRUE(box.IsScrolling());
    box.SetScreenPos(0, -91);
    Step();
    EXPECT_FALSE(box.IsScrolling());
    // The box clipped the font only while it drew.
    EXPECT_EQ(font.GetClipRect().right, 800);
}

TEST_F(WidgetsTest, TextBoxCutsAWordOfAnyLengthIntoPiecesThatFit) {
    KvTextBox box;
    ASSERT_TRUE(box.Init(100, 200, &font)); // 7 characters of 14 px fit in 100
    // A mission text may be one word of a megabyte; every piece but the last is full.
    std::string word;
    for (int i = 0; i < 200000; ++i) word += char('A' + i % 26);
    box.SetText(("X " + word + " Y").c_str());
    ASSERT_EQ(box.LineCount(), 1 + 200000 / 7 + 1);
    EXPECT_EQ(box.Line(0), "X");
    for (int i = 1; i <= 200000 / 7; ++i) ASSERT_EQ(box.Line(i), word.substr(size_t(i - 1) * 7, 7)) << i;
    EXPECT_EQ(box.Line(box.LineCount() - 1), word.substr(200000 / 7 * 7) + " Y");

    // A box narrower than one character still gets one character a line.
    KvTextBox narrow;
    ASSERT_TRUE(narrow.Init(5, 200, &font));
    narrow.SetText("ABC");
    ASSERT_EQ(narrow.LineCount(), 3);
    EXPECT_EQ(narrow.Line(2), "C");
}

TEST_F(WidgetsTest, EditControlEditsWithinItsMaximum) {
    KvEditControl edit;
    ASSERT_TRUE(edit.Init(&font, RECT{10, 10, 200, 30}));
    edit.SetMaxLength(6);
    for (char c : std::string("ABCDEF")) EXPECT_TRUE(edit.ProcessKey(static_cast<unsigned>(c)));
    EXPECT_FALSE(edit.ProcessKey('G')); // the 7th character
    EXPECT_STREQ(edit.GetText(), "ABCDEF");
    EXPECT_TRUE(edit.ProcessKey(0x08));
    EXPECT_TRUE(edit.ProcessKey(0x250000)); // Left
    EXPECT_TRUE(edit.ProcessKey(0x2E0000)); // Delete
    EXPECT_STREQ(edit.GetText(), "ABCD");
    EXPECT_TRUE(edit.ProcessKey(0x240000)); // Home
    EXPECT_TRUE(edit.ProcessKey('Z'));
    EXPECT_TRUE(edit.ProcessKey(0x230000)); // End
    EXPECT_STREQ(edit.GetText(), "ZABCD");
    EXPECT_EQ(edit.GetCaret(), 5);
    EXPECT_FALSE(edit.ProcessKey(0x1B)); // Escape is not an edit
    EXPECT_FALSE(edit.ProcessKey(0x700000));
    edit.SetText("TOO LONG NAME");
    EXPECT_STREQ(edit.GetText(), "TOO LO");

    // The caret: 20 x 2 in red under the insertion point, blinking every 250 ms.
    edit.SetCursor(20, 2, RGB(255, 0, 0), 250);
    edit.SetText("AB");
    edit.m_inWorld = 0;
    edit.RegisterThis();
    app->flipEachFrame = true;
    Step();
    int caretX = 10 + font.WidestWidth(2) + 2;
    EXPECT_EQ(Screen(caretX, 10 + 1 + 16), 0xFFFF0000u);
    EXPECT_EQ(Screen(caretX + 19, 10 + 1 + 17), 0xFFFF0000u);
    EXPECT_EQ(Screen(caretX + 20, 10 + 1 + 16), kBlack);
    Step(25);
    EXPECT_EQ(Screen(caretX, 10 + 1 + 16), kBlack); // off half of the blink
    edit.Enable(false);
    Step(25);
    EXPECT_EQ(Screen(caretX, 10 + 1 + 16), kBlack);
}

TEST_F(WidgetsTest, ProgressBarFillsItsFirstCells) {
    KvProgressBar bar;
    ASSERT_TRUE(bar.Init(23, 4)); // 4 cells of 5 px with 1 px gaps
    bar.SetParams(4, 0xFFFFFF, 0x0000FF);
    bar.SetPercentage(50);
    bar.SetScreenPos(100, 100);
    LUMEN::BackBuffer().Fill(RGB(0, 255, 0));
    bar.DrawToBack();
    LUMEN::Flip();
    EXPECT_EQ(Screen(100, 100), kWhite);
    EXPECT_EQ(Screen(104, 103), kWhite);
    EXPECT_EQ(Screen(105, 100), 0xFF00FF00u); // the gap
    EXPECT_EQ(Screen(110, 100), kWhite);
    EXPECT_EQ(Screen(111, 100), 0xFF00FF00u);
    EXPECT_EQ(Screen(112, 100), 0xFFFF0000u); // empty cells
    EXPECT_EQ(Screen(122, 103), 0xFFFF0000u);
    EXPECT_EQ(Screen(123, 100), 0xFF00FF00u);
    bar.SetPercentage(400);
    EXPECT_EQ(bar.GetPercentage(), 100u);
    EXPECT_TRUE(stub::AllRectsInside());
}

} // namespace
