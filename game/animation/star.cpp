/*
 * Drives a pool of PoolSize stars from one shared Field that holds the emitter rectangle, the
 * spin, the emit chance and the ring index. InitAll loads the 20-frame picture and parks every
 * star off screen, and the Set calls configure the field. Emit, called once per frame, may launch
 * the next star of the ring from the rectangle's centre with a random heading. ResetAll parks the
 * stars again and unregisters them. Each star's DrawToBack then steers it by its distance from the
 * centre.
 */
#include "animation/star.h"

#include "tessel/kv_random.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Field {
    int next = 0;
    int left = 0, top = 0, width = 0, height = 0;
    double emitProbability = 0;
    double spin = 0;
};

Field& TheField() {
    static Field field;
    return field;
}

} // namespace

STAR::STAR() : KvManualSprite(1, true) {}

STAR* STAR::Pool() {
    static STAR pool[PoolSize];
    return pool;
}

KvTiledOverlay& STAR::Picture() {
    static KvTiledOverlay picture(480);
    return picture;
}

int STAR::NextIndex() {
    return TheField().next;
}

int STAR::CentreX() {
    return TheField().left + TheField().width / 2;
}

int STAR::CentreY() {
    return TheField().top + TheField().height / 2;
}

void STAR::InitAll() {
    Picture().InitKeyed("star.bmp", true, 20, 1, 20);
    STAR* pool = Pool();
    for (int i = 0; i < PoolSize; ++i) {
        pool[i].InitCopy(Picture(), false, false);
        pool[i].SetScreenPos(-50, -50);
        pool[i].Hide();
        pool[i].heading = 0;
    }
}

void STAR::SetFieldOrigin(int left, int top) {
    TheField().left = left;
    TheField().top = top;
}

void STAR::SetFieldSize(int width, int height) {
    TheField().width = width;
    TheField().height = height;
}

void STAR::SetSpin(double radiansPerFrame) {
    TheField().spin = radiansPerFrame;
}

void STAR::SetEmitProbability(double probability) {
    TheField().emitProbability = probability;
}

void STAR::Emit() {
    Field& f = TheField();
    if (!(RandomProb() < f.emitProbability)) return;
    // The ring reuses the oldest of the 300 stars, even one that is still flying.
    f.next = (f.next + 1) % PoolSize;
    STAR& star = Pool()[f.next];
    star.SetScreenPos(CentreX(), CentreY());
    star.heading = RandomProb() * kTwoPi;
    // A star that flew out is hidden but may still be registered: show it either way.
    star.Show();
    if (!star.IsRegistered()) star.RegisterThis();
}

void STAR::ResetAll() {
    TheField().next = 0;
    STAR* pool = Pool();
    for (int i = 0; i < PoolSize; ++i) {
        STAR& star = pool[i];
        star.SetScreenPos(-50, -50);
        star.SetVelocity(0, 0);
        star.SetCurrentImage(0);
        if (star.IsRegistered()) {
            star.Hide();
            star.UnregisterThis();
        }
    }
}

void STAR::DrawToBack() {
    KvManualSprite::DrawToBack();
    const double dx = ScreenX() - CentreX();
    const double dy = ScreenY() - CentreY();
    // t is the distance divided by 640 px. At 320 px, t is 0.5, the speed is 0.5*1450+5 = 730, and
    // the frame is 10.
    const double t = std::sqrt(dx * dx + dy * dy) * 0.0015625;
    // heading grows by spin on every frame, which bends each straight flight into a spiral.
    heading += TheField().spin;
    const double speed = t * 1450 + 5;
    SetVelocity(int(speed * std::cos(heading)), int(speed * std::sin(heading)));
    // At 640 px or more the star is hidden and its frame reset, but it stays registered until
    // ResetAll.
    if (t >= 1) {
        SetCurrentImage(0);
        Hide();
    } else {
        SetCurrentImage(int(t * 20));
    }
}
