/*
 * Checks the rectangle helpers against a half-open convention: left and top lie inside, right and
 * bottom outside, and a rectangle with no width or height is empty. Table-driven cases cover
 * intersection and point tests, and further cases cover union, inflation, saturating offsets and
 * emptiness. A closing case checks that a window handle carries its pointer back and that
 * EnableWindow answers the earlier disabled state.
 */
#include "win32/rect_functions.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// RECT has no equality operator, so the four fields are compared one by one.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(RectFunctions, IntersectTable) {
    struct Case {
        RECT a, b;
        BOOL meets;
        RECT result;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
        // Touching edges do not overlap: right and bottom lie outside.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {2, 2, 4, 4}},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with junk so that a failed intersection must overwrite it with zeros rather than
        // leave it.
        RECT out{1, 2, 3, 4};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.meets);
        EXPECT_TRUE(Same(out, c.result));
    }
}

TEST(RectFunctions, PointInsideIsHalfOpen) {
    const RECT r{0, 0, 10, 10};
    struct Case {
        POINT p;
        BOOL inside;
    } cases[] = {{{0, 0}, TRUE}, {{9, 9}, TRUE}, {{10, 5}, FALSE}, {{5, 10}, FALSE}, {{-1, 5}, FALSE}};
    // (9, 9) is the last point inside; an x or y of 10 falls on the excluded right or bottom edge.
    for (const Case& c : cases) EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(RectFunctions, UnionIgnoresEmptyRectangles) {
    const RECT a{0, 0, 10, 10}, b{20, 5, 30, 30}, empty{50, 50, 50, 60};
    RECT out;
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_TRUE(Same(out, RECT{0, 0, 30, 30}));
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_TRUE(Same(out, a));
    // Two empty rectangles make the union FALSE, and out is left empty.
    EXPECT_FALSE(UnionRect(&out, &empty, &empty));
    EXPECT_TRUE(IsRectEmpty(&out));
}

TEST(RectFunctions, InflateGrowsEverySideAndShrinksWhenNegative) {
    RECT r{10, 10, 20, 20};
    InflateRect(&r, 2, 3);
    // Each side moves by its own amount: 10 - 2 = 8, 10 - 3 = 7, 20 + 2 = 22, 20 + 3 = 23.
    EXPECT_TRUE(Same(r, RECT{8, 7, 22, 23}));
    InflateRect(&r, -2, -3);
    EXPECT_TRUE(Same(r, RECT{10, 10, 20, 20}));
}

TEST(RectFunctions, OffsetSaturatesAtTheLongRange) {
    // World limits span INT_MIN..INT_MAX; moving them must not overflow.
    RECT r{INT_MIN, 0, INT_MAX, 480};
    OffsetRect(&r, 100, 0);
    EXPECT_EQ(r.right, INT_MAX);
    EXPECT_EQ(r.left, INT_MIN + 100);
    // INT_MIN + 100 - 200 would fall below INT_MIN, so left stops there.
    OffsetRect(&r, -200, 0);
    EXPECT_EQ(r.left, INT_MIN);
}

TEST(RectFunctions, EmptyAndEqual) {
    RECT r;
    SetRect(&r, 1, 2, 3, 4);
    EXPECT_FALSE(IsRectEmpty(&r));
    const RECT same{1, 2, 3, 4};
    EXPECT_TRUE(EqualRect(&r, &same));
    SetRectEmpty(&r);
    EXPECT_TRUE(IsRectEmpty(&r));
    const RECT inverted{5, 5, 1, 1};
    // Left beyond right also counts as empty.
    EXPECT_TRUE(IsRectEmpty(&inverted));
}

} // namespace

namespace {

TEST(Window, EnableWindowAnswersThePreviousDisabledState) {
    HWND w = win32::MakeWindowHandle(reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(win32::WindowTarget(w), reinterpret_cast<void*>(0x1234));
    // A new window starts enabled, so the first disable answers FALSE and the second TRUE.
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_TRUE(EnableWindow(w, FALSE));
    EXPECT_TRUE(EnableWindow(w, TRUE));
    EXPECT_FALSE(EnableWindow(w, TRUE));
}

} // namespace
