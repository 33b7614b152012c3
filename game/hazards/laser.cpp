/*
 * Drives the beam through four stages on one timer. It stays in for OffTime, slides out over
 * MoveTime, stays out for PauseTime, and then snaps back in one step. The Activate list is
 * switched on when the slide starts, and off at level start and at the snap back. OnMoveEnd marks
 * the beam extended and restarts the timer, so PauseTime counts from the end of the slide.
 */
#include "hazards/laser.h"

#include "level_objects/activatable_game_sprite.h"
#include "common/game_host.h"

#include <algorithm>
#include <climits>
#include <cstdint>

LASER::LASER(const KvInifile::SECTION& section) : GameSprite(section), KvTickCount(true) {
    // The section places the beam where it is out; it starts in, one height back.
    if (section.Get("Direction").equi("Down")) {
        // Example: a Down beam placed at y 200 with height 40 starts at 160 and slides out to 200.
        SetWorldPos(WorldX(), WorldY() - Height());
        down = true;
    } else {
        SetWorldPos(WorldX(), WorldY() + Height());
        down = false;
    }
    OffTime = section.GetDword("OffTime", 0);
    MoveTime = section.GetDword("MoveTime", 0);
    PauseTime = section.GetDword("PauseTime", 0);
    StartAnimation(false, false);
    sound.Create("Laser.wav");
    Activate = section.Get("Activate");
}

LASER::~LASER() = default;

void LASER::OnLevelStart() {
    GameSprite::OnLevelStart();
    Restart();
    ActivatableGameSprite::ActivateIds(Activate, false, nullptr);
}

void LASER::OnMoveEnd() {
    Restart();
    extended = true;
}

int LASER::VolumeAt(long long dx) {
    // About -4.17 hundredths of a decibel per pixel: 0 beside the cab, -3333 at 800 px.
    const float volume = float(dx - 800) * -3333.0f * 0.00125f - 3333.0f;
    // The volume falls about 4.17 hundredths of a decibel per pixel, so from about 2400 px on it
    // is clamped at -10000.
    if (volume < -10000.0f) return -10000;
    return int(volume); // toward zero
}

void LASER::Update() {
    if (extended) {
        if (IsPaused() || Elapsed() < PauseTime) return;
        Restart();
        // The snap back is instant: the beam moves one height toward its in position, opposite to
        // the slide.
        SetWorldPos(WorldX(), down ? WorldY() - Height() : WorldY() + Height());
        Restart();
        extended = false;
        ActivatableGameSprite::ActivateIds(Activate, false, nullptr);
        return;
    }
    if (IsMoving() || IsPaused() || Elapsed() < OffTime) return;
    Restart();
    SlideOut();
}

void LASER::SlideOut() {
    const int x = WorldX();
    const int y = WorldY();
    const int h = Height();
    // The span is where the beam will lie once out, worked out in 64 bits. Example: a Down beam in
    // at y 160 with height 40 gives a span from 200 to 240.
    const int64_t spanTop = down ? int64_t(y) + h : int64_t(y) - h;
    const int64_t spanBottom = down ? int64_t(y) + 2 * int64_t(h) : int64_t(y);
    MoveTo(x, down ? y + h : y - h, int(std::min<unsigned>(MoveTime, INT_MAX)));
    ActivatableGameSprite::ActivateIds(Activate, true, nullptr);

    if (!g_app) return;
    const KvSprite& cab = g_app->Cab();
    const int64_t cabY = cab.WorldYCenter();
    if (cabY < spanTop || cabY > spanBottom) return;
    const int64_t dx = std::abs(int64_t(cab.WorldXCenter()) - WorldXCenter());
    const int volume = VolumeAt(dx);
    if (volume > 0) return;
    sound.Play(volume, 0, 0);
}
