/*
 * Exercises the GDI layer on memory device contexts: pixel reads and writes at and beyond a
 * bitmap's edges, which selected or deleted objects DeleteObject and SelectObject refuse, and how
 * Polygon fills and outlines a square. MemoryDc owns one context with its bitmap selected. It puts
 * the previous object back before deleting both, and it renders pixels as rows of '#' and '.' so
 * that a whole picture compares in one assertion. Each polygon case selects its own brush and pen,
 * then restores the old ones before deleting them.
 */
#include "win32/gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A memory DC with a w x h bitmap, cleaned up like the renderer does.
class MemoryDc {
public:
    MemoryDc(int w, int h) : w_(w), h_(h) {
        // The screen's context only serves as the template for the compatible context and bitmap,
        // so it is released before the bitmap is selected.
        HDC window = GetDC(nullptr);
        dc = CreateCompatibleDC(window);
        bitmap = CreateCompatibleBitmap(window, w, h);
        ReleaseDC(nullptr, window);
        // The previous object is kept so the destructor can select it back first, because a bitmap
        // that is still selected cannot be deleted, as the second case shows.
        old = SelectObject(dc, bitmap);
    }
    ~MemoryDc() {
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(bitmap));
        EXPECT_TRUE(DeleteDC(dc));
    }
    // Rows of '#' where the pixel has colour c, '.' elsewhere.
    std::vector<std::string> Picture(COLORREF c) const {
        std::vector<std::string> rows;
        for (int y = 0; y < h_; ++y) {
            std::string row;
            // An exact COLORREF match, so a pixel of any other colour shows as '.'.
            for (int x = 0; x < w_; ++x) row += GetPixel(dc, x, y) == c ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;

private:
    int w_, h_;
};

TEST(Gdi, PixelsInsideAndOutsideTheBitmap) {
    MemoryDc m(4, 3);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), 0u); // new bitmaps are black
    EXPECT_EQ(SetPixel(m.dc, 3, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(m.dc, 3, 2), RGB(1, 2, 3));
    // x = 4 is the first column past a 4-wide bitmap, so the write is refused.
    EXPECT_EQ(SetPixel(m.dc, 4, 0, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(GetPixel(m.dc, -1, 0), CLR_INVALID);
    // y = 3 equals the height of 3, one row past the last.
    EXPECT_FALSE(SetPixelV(m.dc, 0, 3, 0));
}

TEST(Gdi, SelectedObjectsCannotBeDeleted) {
    MemoryDc m(2, 2);
    EXPECT_FALSE(DeleteObject(m.bitmap));
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(m.dc, brush);
    EXPECT_NE(oldBrush, nullptr);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(m.dc, oldBrush), brush);
    EXPECT_TRUE(DeleteObject(brush));
    // A deleted or foreign handle is refused, not dereferenced.
    EXPECT_EQ(SelectObject(m.dc, brush), nullptr);
    EXPECT_FALSE(DeleteObject(brush));
}

TEST(Gdi, PolygonFillsCentresInsideAndOutlinesWithoutEndPixels) {
    MemoryDc m(6, 6);
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 255, 0)); // width above 1 draws as 1
    HGDIOBJ oldBrush = SelectObject(m.dc, brush);
    HGDIOBJ oldPen = SelectObject(m.dc, pen);
    const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    EXPECT_TRUE(Polygon(m.dc, square, 4));
    const std::vector<std::string> expected = {
        "......", ".####.", ".####.", ".####.", ".####.", "......",
    };
    // A pen of true width 3 would also mark rows and columns 0 and 5, so the clear border shows a
    // one-pixel line. The fill covers columns and rows 1 to 3 and the outline adds column and row
    // 4.
    EXPECT_EQ(m.Picture(RGB(0, 255, 0)), expected);
    SelectObject(m.dc, oldBrush);
    SelectObject(m.dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST(Gdi, PolygonFillAndPenColoursAreSeparate) {
    MemoryDc m(7, 7);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(m.dc, brush);
    HGDIOBJ oldPen = SelectObject(m.dc, pen);
    const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    Polygon(m.dc, square, 4);
    // Fill covers centres inside [1,5) x [1,5); the outline then runs over the border.
    const std::vector<std::string> outline = {
        ".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", ".......",
    };
    const std::vector<std::string> fill = {
        ".......", ".......", "..###..", "..###..", "..###..", ".......", ".......",
    };
    // The fill paints pixels 1 to 4 in each direction. The outline then overwrites row and column
    // 1 and adds row and column 5, which leaves blue only at 2 to 4.
    EXPECT_EQ(m.Picture(RGB(255, 0, 0)), outline);
    EXPECT_EQ(m.Picture(RGB(0, 0, 255)), fill);
    SelectObject(m.dc, oldBrush);
    SelectObject(m.dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST(Gdi, PolygonRefusesBadInput) {
    MemoryDc m(4, 4);
    const POINT one[] = {{1, 1}};
    EXPECT_FALSE(Polygon(m.dc, one, 1));
    // A null point array is refused even with a count of 3.
    EXPECT_FALSE(Polygon(m.dc, nullptr, 3));
    const POINT far[] = {{0, 0}, {2000000000, 0}, {0, 3}};
    EXPECT_FALSE(Polygon(m.dc, far, 3)); // would take ages to walk
    EXPECT_EQ(CreatePen(5, 1, 0), nullptr);
}

} // namespace
