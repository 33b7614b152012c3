#pragma once
// Drawing pictures into the back buffer, clipped before anything reaches the back-end.

#include "lumen/iengine.h"

namespace lumen {

class Picture;

// Source rectangle src of the picture at screen (x, y), shown mirrored as asked (src is the
// rectangle as it is in the picture: the mirrored one is passed to the back-end), clipped to
// clip (screen coordinates, already inside the screen). Rotation: angle in thousandths of a
// degree about the rectangle's centre; a rotated picture is clipped to its box on the right and
// bottom only. Effects (either may be null) draw unrotated, unmirrored pictures through the
// back-end's transformed paths; when they are refused the picture is drawn plainly.
struct BlitRequest {
    Picture* picture = nullptr;
    RECT src{0, 0, 0, 0};
    int x = 0;
    int y = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    int angle = 0;
    KvTransform* transform = nullptr;
    KvLightingEffect* light = nullptr;
};

bool Blit(const BlitRequest& request, const RECT& clip);

// The back buffer rectangle, clipped to the screen: fill inside, border just outside (the
// back-end's rule for the back buffer); frameOnly draws the border alone.
void ScreenRect(const RECT& r, COLORREF fill, COLORREF border, bool frameOnly);

// A solid back-buffer rectangle of exactly r (clipped to the screen).
void SolidRect(const RECT& r, COLORREF colour);

// Intersection helper: false when empty.
bool Clip(const RECT& a, const RECT& b, RECT& out);

} // namespace lumen
