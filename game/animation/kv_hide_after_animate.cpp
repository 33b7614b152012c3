/*
 * Hides the overlay as soon as its animation reports its end.
 */
#include "animation/kv_hide_after_animate.h"

KvHideAfterAnimate::KvHideAfterAnimate() : KvTiledOverlay(480) {}

KvHideAfterAnimate::~KvHideAfterAnimate() = default;

void KvHideAfterAnimate::OnAnimationEnd() {
    Hide();
}
