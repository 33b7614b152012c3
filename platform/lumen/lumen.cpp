/*
 * Implements the LUMEN free functions. Most of them forward to the kernel singleton, and settings
 * with no effect are only recorded in a process-wide Settings block. The back buffer is exposed as
 * one long-lived surface, whose picture AttachBackBufferSurface swaps as graphics open or close.
 * Cursor calls update the recorded state and, when a video host exists, the system cursor as well.
 */
#include "lumen/lumen.h"

#include "lumen/backend.h"
#include "lumen/blit.h"
#include "lumen/input.h"
#include "lumen/kernel.h"
#include "lumen/kv_lumen_app.h"
#include "lumen/kv_surface.h"
#include "lumen/picture.h"
#include "tessel/kv_log.h"

#include <algorithm>

namespace {

struct Settings {
    bool use3D = true;
    int dispMode = 3;
    bool alwaysRedraw = false;
    bool cursorShown = true;
};

Settings& State() {
    // Allocated once and never freed, so the settings outlive static destruction order.
    static Settings* s = new Settings;
    return *s;
}

// The back buffer as a surface the game can fill and draw into.
class BackBufferSurface : public KvSurface {
public:
    void Attach(lumen::Picture* p) { AdoptPicture(p); }
    lumen::Picture* Current() const { return GetPicture(); }
};

BackBufferSurface& BackSurface() {
    static BackBufferSurface* s = new BackBufferSurface; // never destroyed
    return *s;
}

} // namespace

namespace lumen {
// Keeps LUMEN::BackBuffer pointing at the open back buffer (InitGraphics / UninitGraphics).
void AttachBackBufferSurface(ISURFACE* back) {
    BackBufferSurface& s = BackSurface();
    // Each attach wraps the surface in a new Screen picture; a null surface leaves the back-buffer
    // surface with no picture.
    if (back)
        s.Attach(Picture::Screen(back));
    else
        s.Attach(nullptr);
}
} // namespace lumen

namespace LUMEN {

bool Initialized() {
    return lumen::Backend::Get().IsOpen();
}

void Use3D(bool on) {
    State().use3D = on;
    // The flag is stored even when it is false.
    if (!on) KvLog(KV_WARN, "only the 3D back-end exists; it is used");
}

void SetDispMode(int mode) {
    if (mode != 3)
        KvLog(KV_WARN, "display mode %d is not available; mode 3 (800 x 600, 32 bits) is used", mode);
    // The argument is never stored; the mode is always 3.
    State().dispMode = 3;
}

void AlwaysRedraw(bool on) {
    State().alwaysRedraw = on;
}

void SetLowVideoMemThreshold(int mb) {
    lumen::Kernel::Get().SetLowMemoryThreshold(mb);
}

void TurnCursor(bool on) {
    State().cursorShown = on;
    // Before a video host exists only the flag changes; the system cursor is not touched.
    if (lumen::VideoHost* host = lumen::CurrentVideoHost()) host->ShowCursor(on);
}

bool CursorShown() {
    return State().cursorShown;
}

POINT GetCursorPos() {
    return lumen::Kernel::Get().Cursor();
}

void SetCursorPos(int x, int y) {
    // Clamped to the screen; for example, x = 900 on an 800-pixel-wide screen becomes 799.
    x = std::clamp(x, 0, lumen::kScreenWidth - 1);
    y = std::clamp(y, 0, lumen::kScreenHeight - 1);
    lumen::Kernel::Get().SetCursor(POINT{x, y});
    lumen::Input::Get().CursorPlaced();
    if (lumen::VideoHost* host = lumen::CurrentVideoHost()) host->WarpMouse(x, y);
}

void SpriteFlip() {
    lumen::Kernel::Get().SpriteFlip();
}
void Flip() {
    lumen::Kernel::Get().Flip();
}
void ForceRedrawAll() {
    lumen::Kernel::Get().ForceRedrawAll();
}
void Stop() {
    lumen::RequestStop();
}

KvSurface& BackBuffer() {
    return BackSurface();
}

void SetPlayfield(const RECT& r) {
    lumen::Kernel::Get().SetPlayfield(r);
}
void SetPlayfield(int left, int top, int right, int bottom) {
    SetPlayfield(RECT{left, top, right, bottom});
}
RECT PlayfieldRect() {
    return lumen::Kernel::Get().Playfield();
}
RECT ScreenRect() {
    return RECT{0, 0, lumen::kScreenWidth, lumen::kScreenHeight};
}
int ScrXRes() {
    return lumen::kScreenWidth;
}
int ScrYRes() {
    return lumen::kScreenHeight;
}

void ResetWorld() {
    lumen::Kernel::Get().ResetWorld();
}
CSize Scroll(int dx, int dy) {
    return lumen::Kernel::Get().Scroll(dx, dy);
}

POINT GetWorldPos() {
    lumen::Kernel& k = lumen::Kernel::Get();
    // The kernel keeps the scroll position in 64 bits; values are clamped to the 32-bit range
    // rather than truncated.
    return POINT{static_cast<LONG>(std::clamp<int64_t>(k.ScrollX(), INT32_MIN, INT32_MAX)),
                 static_cast<LONG>(std::clamp<int64_t>(k.ScrollY(), INT32_MIN, INT32_MAX))};
}

void SetWrap(int width, int height) {
    lumen::Kernel::Get().SetWrap(width, height);
}
SIZE GetWrap() {
    return lumen::Kernel::Get().GetWrap();
}
int NearestWrapX(int x, int to) {
    const int64_t w = lumen::Kernel::Get().GetWrap().cx;
    // A wrap width of zero or less means the world does not wrap sideways.
    if (w <= 0) return x;
    // The double modulo keeps the remainder non-negative for a negative ahead. Example: width
    // 1000, to 100, x 950 gives ahead = -350, remainder 650, offset 150, and result -50, the copy
    // of 950 one wrap to the left and nearest 100.
    const int64_t ahead = int64_t(to) - x + w / 2;
    return int(std::clamp<int64_t>(to - ((ahead % w + w) % w - w / 2), INT32_MIN, INT32_MAX));
}
void SetScrollLimits(const RECT& r) {
    lumen::Kernel::Get().SetScrollLimits(r);
}
RECT GetWorldRect() {
    return lumen::Kernel::Get().GetWorldRect();
}

void DrawRectToBack(const RECT& r, COLORREF fill, COLORREF border, bool frameOnly) {
    lumen::ScreenRect(r, fill, border, frameOnly);
}

void StartShaking(const POINT* offsets, int count, int msPerOffset, bool restart) {
    lumen::Kernel::Get().StartScreenShake(offsets, count, msPerOffset, restart);
}

int FramesPerSecond() {
    return lumen::Kernel::Get().FramesPerSecond();
}

} // namespace LUMEN
