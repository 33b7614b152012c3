// The GDI subset the game uses: memory DCs with 32-bit bitmaps, pixels, filled polygons.
#pragma once

#include "win32/windows_types.h"

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Answers the object of the same kind that was selected before (null for the first).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// FALSE while the object is selected into a DC.
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);

// Colour set, or CLR_INVALID outside the selected bitmap.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);

HBRUSH CreateSolidBrush(COLORREF colour);
// Only PS_SOLID; widths above 1 draw as 1.
HPEN CreatePen(int style, int width, COLORREF colour);
// Fills pixel centres inside by the even-odd rule with the brush, then outlines with the pen.
BOOL Polygon(HDC dc, const POINT* points, int count);
