#pragma once
// KvTransparentOverlay: an overlay whose surface is fully transparent (a size holder for widgets
// that draw straight into the back buffer).

#include "lumen/kv_overlay.h"

class KvTransparentOverlay : public KvOverlay {
public:
    explicit KvTransparentOverlay(int depth = 480) : KvOverlay(depth) {}
    bool Init(int width, int height);
};
