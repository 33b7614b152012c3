#pragma once
// KvHideAfterAnimate: a tiled overlay that hides itself when a one-shot animation ends (the police
// robot's glow).

#include "lumen/kv_tiled_overlay.h"

class KvHideAfterAnimate : public KvTiledOverlay {
public:
    KvHideAfterAnimate();
    ~KvHideAfterAnimate() override;

    void OnAnimationEnd() override;
};
