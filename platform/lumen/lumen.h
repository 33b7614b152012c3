#pragma once
// The kernel's free functions: display, playfield, scrolling, wrap, cursor, shaking and frames.

#include "mfc/c_rect.h"
#include "win32/windows_types.h"

class KvSurface;

namespace LUMEN {

// The window and the back-end are open.
bool Initialized();
// Recorded; only the 3D back-end exists (false gives a warning).
void Use3D(bool on);
// Mode 3 = 800 x 600, 32 bits; any other value is treated as 3 with a warning.
void SetDispMode(int mode);
// Recorded: every frame redraws everything anyway.
void AlwaysRedraw(bool on);
// A warning once when free back-end memory drops below mb MiB.
void SetLowVideoMemThreshold(int mb);
void TurnCursor(bool on);
bool CursorShown();
POINT GetCursorPos();
// Warps the system cursor and sets the kernel's position at once.
void SetCursorPos(int x, int y);

// One frame: move, animate, collide, call back, delete, draw, present.
void SpriteFlip();
// Presents the back buffer as it is.
void Flip();
// Every registered overlay's redraw counter becomes 2.
void ForceRedrawAll();
// The main loop ends after the current frame.
void Stop();

KvSurface& BackBuffer();
void SetPlayfield(const RECT& r);
void SetPlayfield(int left, int top, int right, int bottom);
RECT PlayfieldRect();
RECT ScreenRect();
int ScrXRes();
int ScrYRes();

// Scroll position back to (0, 0); wrap and limits unchanged.
void ResetWorld();
// Moves the world's picture by (dx, dy) on screen, clamped to the limits; the move made.
CSize Scroll(int dx, int dy);
// World coordinates of the screen's top-left.
POINT GetWorldPos();
// World wrap widths; -1 = none (0, other negatives or less than the screen: none, with a warning).
void SetWrap(int width, int height);
SIZE GetWrap();
// The copy of world x nearest world x `to` where the world wraps sideways; else x itself.
int NearestWrapX(int x, int to);
void SetScrollLimits(const RECT& r);
RECT GetWorldRect();

// Fills (or only frames) a back-buffer rectangle in screen coordinates; the border lies just
// outside r, as the back-end draws borders on the back buffer.
void DrawRectToBack(const RECT& r, COLORREF fill, COLORREF border, bool frameOnly);
// Shakes the whole picture.
void StartShaking(const POINT* offsets, int count, int msPerOffset, bool restart);
// Frames drawn in the last second of the frame clock; 100 until a second has passed; never 0.
int FramesPerSecond();

} // namespace LUMEN
