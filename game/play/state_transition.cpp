// TRANSITION (state 12): the cab's arrival. Ten ghosts of it converge on the level's first taxi
// start in half a second; then play places the cab there.
#include "app/hoverfare.h"

#include "common/saturate_int.h"
#include "lumen/lumen.h"

#include <cstdint>

namespace {

constexpr int kGhosts = 10;
KvManualSprite ghosts[kGhosts];
KvWave arrivalSound;

bool AllStopped() {
    for (KvManualSprite& g : ghosts)
        if (g.IsMoving() || g.GetXVelocity() != 0 || g.GetYVelocity() != 0) return false;
    return true;
}

} // namespace

void Hoverfare::TransitionInit() {
    KvSprite picture(1, true, true);
    picture.InitKeyed("Transition.png", true, 2, 1, 2);
    picture.SetAlpha(80);
    for (KvManualSprite& g : ghosts) g.InitCopy(picture, false, false);
    arrivalSound.Create("Transition.ogg");
}

void Hoverfare::TransitionEnter() {
    ResetWorld();
    // No start: nothing converges, and play sends the game back to the intro.
    if (m_taxiStarts.IsEmpty()) return;
    const TAXIDEF start = m_taxiStarts.GetHead();
    const int frame = start.firstImage / 11;
    const int step = ghosts[0].Width() / 3;
    for (int i = 0; i < kGhosts; ++i) {
        const int k = i < 5 ? -(i + 1) : i - 4;
        KvManualSprite& g = ghosts[i];
        g.SetCurrentImage(frame);
        // A start near the end of the int range: the ghosts on that side start at the end.
        g.SetWorldPos(SaturateInt(int64_t(start.x) + int64_t(k) * step), start.y);
        g.MoveTo(start.x, start.y, 500);
        if (!g.IsRegistered()) {
            g.Show();
            g.RegisterThis();
        }
    }
    arrivalSound.Play();
}

void Hoverfare::TransitionAnimate() {
    if (!AllStopped()) return;
    LUMEN::SpriteFlip();
    LUMEN::SpriteFlip();
    ChangeState(PLAYING);
}

void Hoverfare::TransitionLeave(unsigned next) {
    for (KvManualSprite& g : ghosts) {
        if (!g.IsRegistered()) continue;
        g.Hide();
        g.UnregisterThis();
    }
}
