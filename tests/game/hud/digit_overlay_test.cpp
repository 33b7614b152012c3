// Digit rows: right-aligned in a field of fixed width, leading zeros blank unless asked for, the
// last digit always shown, and a number too large for the row leaves it blank.
#include "panel_fixture.h"

#include "hud/digit_overlay.h"

namespace paneltest {
namespace {

class DigitRowTest : public PanelTest {
protected:
    // Loads the fixture strip into a row at screen (100, 100), draws it alone and reads it.
    template <unsigned B, unsigned D>
    std::string Show(DIGIT_OVERLAY<B, D>& row, unsigned value, bool leadingZeros) {
        if (!row.HasPicture()) {
            row.InitKeyed("fonts\\panel_digits.bmp", false, 10, 1, 10);
            row.m_inWorld = 0;
            row.SetScreenPos(100, 100);
        }
        row.m_value = value;
        row.m_leadingZeros = leadingZeros;
        DrawAlone({&row});
        std::string text;
        for (unsigned i = 0; i < D; ++i) {
            const uint32_t c = Pixel(100 + int(i) * kDigitWidth + kDigitWidth / 2, 107);
            text += c == 0 ? ' ' : (c & ~0xFu) == 0xF0A000u ? char('0' + (c & 0xF)) : '?';
        }
        return text;
    }
};

struct RowCase {
    unsigned value;
    bool leadingZeros;
    const char* shown;
};

TEST_F(DigitRowTest, ThreeDigitsRightAligned) {
    const RowCase cases[] = {
        {0, false, "  0"},   {7, false, "  7"},           {7, true, "007"},     {40, false, " 40"},
        {100, false, "100"}, {999, false, "999"},         {1000, false, "   "}, {1000, true, "   "},
        {0, true, "000"},    {4294967295u, false, "   "},
    };
    DIGIT_OVERLAY<10, 3> row;
    for (const RowCase& c : cases)
        EXPECT_EQ(Show(row, c.value, c.leadingZeros), c.shown)
            << c.value << (c.leadingZeros ? " with zeros" : "");
}

TEST_F(DigitRowTest, NineDigitsBlankFromTheLimitOn) {
    // 10^10 does not fit in 32 bits: a limit formed there would let 10^9 .. 1,410,065,407 through.
    const RowCase cases[] = {
        {999999999u, false, "999999999"},  {1000000000u, false, "         "},
        {1410065407u, false, "         "}, {1410065408u, false, "         "},
        {4294967295u, true, "         "},  {5, true, "000000005"},
    };
    DIGIT_OVERLAY<10, 9> row;
    for (const RowCase& c : cases) EXPECT_EQ(Show(row, c.value, c.leadingZeros), c.shown) << c.value;
    EXPECT_LT(row.GetCurrentImage(), 10);
}

TEST_F(DigitRowTest, PowersOfTheRow) {
    DIGIT_OVERLAY<10, 9> nine;
    EXPECT_EQ(nine.Power(0), 1u);
    EXPECT_EQ(nine.Power(8), 100000000u);
    EXPECT_EQ(nine.Power(9), 0u);
    DIGIT_OVERLAY<2, 32> bits;
    EXPECT_EQ(bits.Power(31), 0x80000000u);
}

TEST_F(DigitRowTest, DigitsWithoutAFrameStayBlank) {
    // A base-16 row drawn from a strip of ten digits: 10 .. 15 have no picture.
    DIGIT_OVERLAY<16, 2> row;
    EXPECT_EQ(Show(row, 0x19, false), "19");
    EXPECT_EQ(Show(row, 0x1A, false), "1 ");
    EXPECT_EQ(Show(row, 0xA1, false), " 1");
    EXPECT_EQ(Show(row, 0x100, false), "  ");
    EXPECT_LT(row.GetCurrentImage(), 10);
}

TEST_F(DigitRowTest, UndrawnRowPaintsNothing) {
    DIGIT_OVERLAY<10, 3> row;
    Show(row, 123, false);
    row.m_draw = 0;
    EXPECT_EQ(Show(row, 123, false), "   ");
}

} // namespace
} // namespace paneltest
