/*
 * Sets up the parachute picture from the passenger template and hides the chute once its timer
 * reaches 20 s.
 */
#include "passengers/chute.h"

#include "passengers/man.h"

Chute::Chute() : KvTickCount(true) {}

Chute::~Chute() = default;

void Chute::InitFromTemplate(KvInifile file) {
    SMART_POINTER<KvTiledOverlay> group = MAN::KindGroup(file, "ChuteGroup");
    InitCopy(group.Get(), false, false);
    SetAnimationDelay(200);
    StartAnimation(false, false);
}

void Chute::Update() {
    // A paused timer is not checked, so time spent paused does not count.
    if (IsPaused()) return;
    if (Elapsed() >= 20000) {
        // Restarting the timer clears the 20 s for the next fall.
        Restart();
        Hide();
    }
}
