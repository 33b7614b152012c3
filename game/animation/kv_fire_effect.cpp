/*
 * Manages hot-gas puffs as a pool. Every puff ever created stays in All. Expired puffs are hidden
 * and also put in Idle, and Emit takes from Idle before creating new ones. The lifetime, spread
 * and random table are statics shared by all puffs. The table's 50 values are drawn once and then
 * replayed in the same cycle for every caller. DeleteAll frees everything, and the next Emit
 * reloads the picture.
 */
#include "animation/kv_fire_effect.h"

#include "tessel/kv_random.h"

#include <cmath>

namespace {

struct Settings {
    unsigned lifetime = 0;
    int spread = 0;
    double table[KvFireEffect::TableSize] = {};
    bool filled = false;
    int position = 0;
};

Settings& Shared() {
    static Settings settings;
    return settings;
}

} // namespace

KvFireEffect::KvFireEffect() : KvSprite(1, true, true), KvTickCount(true) {}

KvFireEffect::~KvFireEffect() = default;

KvTiledOverlay& KvFireEffect::Image() {
    static KvTiledOverlay image(480);
    return image;
}

LIST<KvFireEffect*>& KvFireEffect::Idle() {
    static LIST<KvFireEffect*> idle;
    return idle;
}

LIST<KvFireEffect*>& KvFireEffect::All() {
    static LIST<KvFireEffect*> all;
    return all;
}

unsigned KvFireEffect::Lifetime() {
    return Shared().lifetime;
}

int KvFireEffect::Spread() {
    return Shared().spread;
}

void KvFireEffect::SetLifetime(unsigned lifetime, int spread) {
    Shared().lifetime = lifetime;
    Shared().spread = spread < 0 ? 0 : spread;
}

double KvFireEffect::NextRandom() {
    Settings& s = Shared();
    if (!s.filled) {
        for (double& t : s.table) t = RandomProb();
        s.filled = true;
    }
    const double t = s.table[s.position];
    s.position = (s.position + 1) % TableSize;
    return t;
}

int KvFireEffect::RandomInt(int lo, int hi) {
    const double t = NextRandom();
    // Counted in 64 bits so that a range as wide as the whole int span does not overflow.
    const long long n = (long long)hi - lo + 1;
    // hi below lo gives lo.
    if (n <= 0) return lo;
    const long long v = (long long)std::floor(t * double(n));
    // Guards the case where t * n rounds up to n, so the result never exceeds hi.
    return v >= n ? hi : int(lo + v);
}

void KvFireEffect::Emit(const KvPoint* point, const KvPoint* direction, int speed, int count) {
    // A lifetime of 0 means no puffs are emitted.
    if (count <= 0 || Shared().lifetime == 0 || !point || !direction) return;
    // All is empty only before the first Emit or after DeleteAll, so the picture is loaded once
    // per batch of puffs.
    if (All().IsEmpty()) Image().InitMasked("hotgas.bmp", "hotgas_mask.bmp", 4, 1, 4);
    for (; count > 0 && !Idle().IsEmpty(); --count) {
        KvFireEffect* puff = Idle().RemoveHead();
        puff->Show();
        puff->Restart();
        puff->Launch(*point, *direction, speed);
    }
    for (; count > 0; --count) {
        auto* puff = new KvFireEffect;
        puff->InitCopy(Image(), false, false);
        puff->ClipToPlayfield(true);
        puff->Launch(*point, *direction, speed);
        All().AddTail(puff);
    }
}

void KvFireEffect::Launch(const KvPoint& point, const KvPoint& direction, int speed) {
    int x = point.x, y = point.y;
    const long long dx = direction.x, dy = direction.y;
    // Scatter applies only to a one-step axis direction such as (1,0) or (0,-1). With spread 4, k
    // runs from -2 to 2, and direction (1,0) shifts y by k.
    if (dx * dx + dy * dy == 1) {
        // Scatter sideways, across the direction of travel.
        const int spread = Shared().spread;
        const int k = RandomInt(0, spread) - spread / 2;
        x += int(-dy) * k;
        y += int(dx) * k;
    }
    SetScreenPos(x, y);
    SetVelocity(int(dx * speed), int(dy * speed));
    m_ageFrame = 0;
    const unsigned lifetime = Shared().lifetime;
    // Life is the lifetime give or take a twentieth. For lifetime 1000 it is 1000 - 50 + 0..100,
    // so 950 to 1050 ms.
    life = lifetime - (lifetime / 10) / 2 + unsigned(RandomInt(0, int(lifetime / 10)));
}

void KvFireEffect::DeleteAll() {
    LIST<KvFireEffect*>& all = All();
    while (!all.IsEmpty()) delete all.RemoveHead();
    Idle().RemoveAll();
}

void KvFireEffect::DrawToBack() {
    if (!IsVisible()) {
        KvSprite::DrawToBack();
        return;
    }
    const int64_t e = ElapsedMs();
    // A paused puff does not expire.
    if (!IsPaused() && e >= int64_t(life)) {
        Restart();
        Hide();
        // Restart before hiding gives a reused puff a fresh clock. The puff stays in All while it
        // waits in Idle.
        Idle().AddTail(this);
        return;
    }
    int frame = 0;
    // For life 800 the frame turns 1 after 100 ms, 2 after 200 ms and 3 after 400 ms.
    if (e > int64_t(life - life / 2))
        frame = 3;
    else if (e > int64_t(life / 2 - 2 * life / 8))
        frame = 2;
    else if (e > int64_t(life / 2 - 3 * life / 8))
        frame = 1;
    if (frame != m_ageFrame) {
        // Judged by the age, not by the picture: a puff without frames slows the same way.
        m_ageFrame = frame;
        SetCurrentImage(frame);
        if (frame > 0) {
            // Each new frame keeps 50 to 60 % of the speed.
            int k = int(std::floor(NextRandom() * 101));
            if (k > 100) k = 100;
            const int c = k - 500;
            AddVelocity(c * GetXVelocity(), c * GetYVelocity());
        }
    }
    KvSprite::DrawToBack();
}
