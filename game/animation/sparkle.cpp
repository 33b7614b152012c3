/*
 * Keeps a fixed pool of PoolSize sparks that share one masked picture; they are fired in bursts
 * and hidden by their own clocks. InitAll must run first: it loads the picture and copies it into
 * each spark, then starts its animation and hides it. Burst takes sparks round-robin from g_next,
 * so a spark still flying is taken over when more are needed.
 */
#include "animation/sparkle.h"

#include "tessel/kv_random.h"

namespace {
int g_next = 0;
}

SPARKLE::SPARKLE() : KvSprite(1, true, true), KvTickCount(true) {}

SPARKLE::~SPARKLE() = default;

SPARKLE* SPARKLE::Pool() {
    static SPARKLE pool[PoolSize];
    return pool;
}

KvTiledOverlay& SPARKLE::Picture() {
    static KvTiledOverlay picture(480);
    return picture;
}

int SPARKLE::NextIndex() {
    return g_next;
}

void SPARKLE::InitAll() {
    Picture().InitMasked("Fx\\sparkle.bmp", "Fx\\sparkle_mask.bmp", 4, 3, 12);
    SPARKLE* pool = Pool();
    for (int i = 0; i < PoolSize; ++i) {
        SPARKLE& s = pool[i];
        s.InitCopy(Picture(), false, false);
        s.StartAnimation(false, false);
        s.Restart();
        s.Hide();
    }
}

void SPARKLE::Burst(int x, int y, int count) {
    if (count > PoolSize) count = PoolSize;
    for (int i = 0; i < count; ++i) {
        // Advancing before use makes index 1 the first spark taken, and the ring wraps back after
        // 10 sparks.
        g_next = (g_next + 1) % PoolSize;
        SPARKLE& s = Pool()[g_next];
        s.SetAnimationRange(8, 11);
        s.SetAnimationDelay(40);
        const int sy = RandomRange(y - 10, y + 10);
        const int sx = RandomRange(x - 10, x + 10);
        s.SetScreenPos(sx, sy);
        // RandomRange(0, 1) gives 0 or 1, so the sign is -1 or +1, and each axis speed is 25 to 50
        // in magnitude.
        const int signX = 2 * RandomRange(0, 1) - 1;
        const int vx = signX * RandomRange(25, 50);
        const int signY = 2 * RandomRange(0, 1) - 1;
        const int vy = signY * RandomRange(25, 50);
        s.SetVelocity(vx, vy);
        s.Restart();
        s.Show();
    }
}

void SPARKLE::Show() {
    Restart();
    KvSprite::Show();
}

void SPARKLE::DrawToBack() {
    // Only a running clock can expire a spark; while paused it keeps drawing.
    if (!IsPaused() && ElapsedMs() >= 1000) {
        Restart();
        SetVelocity(0, 0);
        Hide();
        return;
    }
    KvSprite::DrawToBack();
}
