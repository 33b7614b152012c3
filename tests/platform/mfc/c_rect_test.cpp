/*
 * Checks CRect's half-open convention, where left and top are inside and right and bottom outside.
 * It also covers the offset and inflate arithmetic, intersection of disjoint and overlapping
 * rectangles, extreme int coordinates, and CPoint and CSize operators.
 */
#include "mfc/c_rect.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(CRect, HelpersFollowTheHalfOpenRule) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(30, 60));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    // The right edge x = 30 and bottom edge y = 60 lie outside the rectangle.
    EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 60)));
    r.OffsetRect(1, 2);
    EXPECT_TRUE(r == CRect(11, 22, 31, 62));
    // Each side moves out: 11 - 1 = 10, 22 - 2 = 20, 31 + 1 = 32, 62 + 2 = 64.
    r.InflateRect(1, 2);
    EXPECT_TRUE(r == CRect(10, 20, 32, 64));
}

TEST(CRect, IntersectOfDisjointRectanglesIsFalseAndEmpty) {
    CRect out(1, 1, 2, 2);
    // A false result also empties out, even though it held 1, 1, 2, 2 before.
    EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(20, 20, 30, 30)));
    EXPECT_TRUE(out.IsRectEmpty());
    EXPECT_TRUE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 30, 30)));
    EXPECT_TRUE(out == CRect(5, 5, 10, 10));
}

TEST(CRect, WholeRangeLimitsDoNotOverflow) {
    // The true width, 2^32 - 1, does not fit in an int, so Width answers INT_MAX. The centre x is
    // 0: the midpoint of -2^31 and 2^31 - 1 is -0.5, rounded toward zero.
    const CRect world(INT_MIN, 0, INT_MAX, 480);
    EXPECT_EQ(world.Width(), INT_MAX);
    EXPECT_EQ(world.CenterPoint().x, 0);
}

TEST(CPoint, Arithmetic) {
    CPoint p(1, 2);
    p += CPoint(3, 4);
    EXPECT_EQ(p, CPoint(4, 6));
    EXPECT_EQ(p - CPoint(1, 1), CPoint(3, 5));
    EXPECT_EQ(-p, CPoint(-4, -6));
    EXPECT_EQ(CSize(3, 4), CSize(3, 4));
}

} // namespace
