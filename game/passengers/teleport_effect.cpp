/*
 * Rains particles over a world rectangle while a passenger beams in or out. Init must come first:
 * it loads the shared picture and builds a ring of particles copied from it. Start registers the
 * particles and restarts the timer. Each Update then drops one particle from the rectangle's top,
 * and Update calls Stop once twice the duration has passed.
 */
#include "passengers/teleport_effect.h"

#include "tessel/kv_random.h"
#include "tessel/kv_string.h"

// A particle that falls below the bottom is pinned there and rises on frames 2 and 3; once above
// the top it hides until Update drops it again.
void PARTICLE::DrawToBack() {
    KvSprite::DrawToBack();
    if (!effect) return;
    if (WorldY() > effect->rect.bottom) {
        SetAnimationRange(2, 3);
        SetWorldPos(WorldX(), effect->rect.bottom);
        SetVelocity(0, -360);
    }
    if (WorldY() < effect->rect.top) Hide();
}

TeleportEffect::TeleportEffect() : KvTiledOverlay(480) {}

TeleportEffect::~TeleportEffect() {
    delete[] particles;
}

KvTiledOverlay& TeleportEffect::SharedPicture() {
    static KvTiledOverlay picture(480);
    return picture;
}

void TeleportEffect::Init(int pictureNumber) {
    // Only the first Init of the run loads the picture, so later picture numbers are ignored; a
    // first Init(3) loads the mask teleport3.bmp.
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        KvString mask = "teleport";
        mask.AppendInt(pictureNumber);
        mask += ".bmp";
        SharedPicture().InitMasked("teleportsolid.bmp", mask, 4, 1, 4);
    }
    delete[] particles; // a second Init replaces the particles rather than losing them
    particles = new PARTICLE[NumParticles];
    next = 0;
    active = false;
    InitCopy(&SharedPicture(), false);
    for (int i = 0; i < NumParticles; ++i) {
        PARTICLE& p = particles[i];
        p.effect = this;
        p.InitCopy(*this, false, false);
        p.SetCurrentImage(0);
        p.SetAnimationRange(0, 1);
        p.StartAnimation(false, false);
        p.ClipToPlayfield(true);
        p.Hide();
    }
}

void TeleportEffect::SetRect(int left, int top, int right, int bottom) {
    // A rectangle still at its initial zeros has no old position, so the particles are not shifted
    // from it.
    if (particles && !(rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)) {
        const double dx = left - rect.left, dy = top - rect.top;
        for (int i = 0; i < NumParticles; ++i) particles[i].Movef(dx, dy);
    }
    rect = CRect(left, top, right, bottom);
}

void TeleportEffect::Start() {
    if (particles) {
        for (int i = 0; i < NumParticles; ++i) {
            // A particle already registered by an earlier Start is not registered again; all of
            // them are then hidden, so only those Update places are seen.
            if (particles[i].IsRegistered()) continue;
            particles[i].Show();
            particles[i].RegisterThis();
        }
        for (int i = 0; i < NumParticles; ++i) particles[i].Hide();
    }
    timer.Restart();
    active = true;
}

void TeleportEffect::Update() {
    if (!active) return;
    const int64_t elapsed = timer.ElapsedMs();
    if (particles && RandomProb() < 0.8) {
        // The ring reuses the oldest particle. With duration 1000, elapsed 500 and a rectangle 103
        // wide, half is 50 and w is 25, so the particle lands within 25 of left plus 50.
        next = (next + 1) % NumParticles;
        // No duration means the full width at once.
        double f = duration == 0 ? 1.0 : double(elapsed < 0 ? 0 : elapsed) / double(duration);
        if (f > 1) f = 1;
        long long width = (long long)rect.right - rect.left - 3;
        if (width < 0) width = 0;
        const int half = int(width / 2);
        const int w = int(half * f);
        const int dy = RandomRange(-2, 2);
        const int dx = RandomRange(-w, w);
        PARTICLE& p = particles[next];
        p.SetWorldPos(rect.left + half + dx, rect.top + dy);
        p.SetVelocity(0, 180);
        p.SetAnimationRange(0, 1);
        p.Show();
    }
    // A paused timer never ends the effect; with duration 1000 the effect stops at 2000 ms.
    if (!timer.IsPaused() && elapsed >= 2 * int64_t(duration)) {
        timer.Restart();
        Stop();
    }
}

void TeleportEffect::Stop() {
    if (particles) {
        for (int i = 0; i < NumParticles; ++i) {
            if (!particles[i].IsRegistered()) continue;
            particles[i].Hide();
            particles[i].UnregisterThis();
        }
    }
    // The next Start begins the ring from the first particle again.
    next = 0;
    active = false;
}
