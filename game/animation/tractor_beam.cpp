/*
 * While the beam is on, scatters NumSprites sprites every frame along the segment from endA to
 * endB. Init creates the shared sound on the first call of the run only. It then loads one masked
 * picture into a temporary sprite and copies it into each sprite. TurnOn and TurnOff register or
 * unregister each sprite and start or stop the sound, and Update repositions the sprites.
 */
#include "animation/tractor_beam.h"

#include "chime/kv_wave.h"
#include "common/once_per_run.h"
#include "tessel/kv_random.h"

#include <cmath>

KvWave& TractorBeam::Sound() {
    static KvWave sound;
    return sound;
}

void TractorBeam::Init(const CString& picture, const CString& mask, int columns, int rows, int frames) {
    static OncePerRun soundMade;
    if (soundMade.First()) {
        Sound().Create("Tractor Beam.ogg");
    }
    KvSprite loaded(1, false, true);
    loaded.InitMasked(picture, mask, columns, rows, frames);
    for (KvSprite& s : sprites) s.InitCopy(loaded, false, false);
    on = true;
}

void TractorBeam::TurnOn() {
    if (on) return;
    on = true;
    Sound().Play(0, 0, 1);
    for (KvSprite& s : sprites) {
        if (s.IsRegistered()) continue;
        s.Show();
        s.RegisterThis();
    }
}

void TractorBeam::TurnOff() {
    if (!on) return;
    on = false;
    Sound().Stop();
    for (KvSprite& s : sprites) {
        if (!s.IsRegistered()) continue;
        s.Hide();
        s.UnregisterThis();
    }
}

void TractorBeam::Update() {
    if (!on) return;
    const double dx = endB.x - endA.x;
    const double dy = endB.y - endA.y;
    const double angle = std::atan2(dy, dx);
    const int length = int(std::sqrt(dx * dx + dy * dy));
    const double c = std::cos(angle), s = std::sin(angle);
    // The loop runs exactly NumSprites times from next, so all 50 sprites move and next ends where
    // it began.
    for (int i = 0; i < NumSprites; ++i) {
        // r is a random distance along the segment, from 0 to its length; jx and jy add up to one
        // pixel of jitter each way.
        const int r = RandomRange(0, length);
        const int jy = RandomRange(-1, 1);
        const int jx = RandomRange(-1, 1);
        KvSprite& sprite = sprites[next];
        sprite.SetWorldPos(int(endA.x + r * c + jx), int(endA.y + r * s + jy));
        // Only frames 0 to 4 are picked, whatever frame count Init loaded.
        sprite.SetCurrentImage(RandomRange(0, 4));
        next = (next + 1) % NumSprites;
    }
}
