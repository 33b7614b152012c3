// Rectangle helpers. Rectangles are half-open: right and bottom lie outside.
// Arithmetic saturates at the LONG range, because world limits use INT_MIN/INT_MAX.
#pragma once

#include "win32/windows_types.h"

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* rect, int dx, int dy);
// Grows every side by (dx, dy); negative values shrink.
BOOL InflateRect(RECT* rect, int dx, int dy);
// FALSE and an empty result when the two do not overlap.
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
// Smallest rectangle holding both; empty inputs are ignored.
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
