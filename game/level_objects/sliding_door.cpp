/*
 * Sliding doors play their animation and sound when triggered. With stereo effects on, each door
 * plays its own sound at its position. With them off, the doors play the shared sound of their
 * class, and one throttle spaced 500 ms apart covers both classes.
 */
#include "level_objects/sliding_door.h"

#include "common/game_host.h"
#include "tessel/kv_tick_count.h"

namespace {

const char* const kDoorSound = "Teaser Door.ogg";

// The last door sound of either class, with stereo effects off. It runs from the first door
// sound on, so the first door always sounds.
KvTickCount& Throttle() {
    static KvTickCount timer(false);
    return timer;
}

bool StereoEffects() {
    return g_app && g_app->UseStereoEffects();
}

// Creates the sound once; later calls do nothing.
void Make(KvWave& wave, bool& made) {
    if (made) return;
    wave.Create(kDoorSound);
    made = true;
}

} // namespace

SlidingDoor::SlidingDoor(const KvInifile::SECTION& section, ClassSound& classSound)
    : PIECE(section), m_classSound(classSound) {
    // Creates the shared throttle before any door sound plays.
    Throttle();
    // The choice depends on the setting at construction; PlayDoorSound checks again each time.
    if (StereoEffects())
        Make(doorSound, m_ownSoundMade);
    else
        Make(classSound.wave, classSound.made);
    SetAnimationDelay(80);
}

SlidingDoor::~SlidingDoor() = default;

bool SlidingDoor::CanTrigger() {
    return !IsAnimating();
}

void SlidingDoor::OnTrigger(CString mode) {
    // A door being moved ignores triggers, even if its frames are not running.
    if (IsMoving()) return;
    static const int kClosing[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static const int kOpening[11] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    // Open doors run frames 0 to 10 and close; closed doors run 10 to 0 and open.
    if (open) {
        SetAnimationSet(kClosing, 11);
    } else {
        if (mode == "ONLY_CLOSE") return;
        SetAnimationSet(kOpening, 11);
    }
    StartAnimation(true, false);
    PlayDoorSound();
    // The state flips as the animation starts, not when it ends.
    open = !open;
}

void SlidingDoor::PlayDoorSound() {
    if (StereoEffects()) {
        // A door made while stereo effects were off makes its own sound now.
        Make(doorSound, m_ownSoundMade);
        g_app->PlayPositional(&doorSound, KvPoint(WorldXCenter(), WorldYCenter()), SoundRange);
        return;
    }
    KvTickCount& throttle = Throttle();
    // No shared sound plays while the throttle is paused.
    if (throttle.IsPaused()) return;
    // For two doors triggered together, the first restarts the throttle and sounds. The second
    // finds it running but not yet due at 500 ms, so it stays silent.
    if (throttle.IsRunning() && !throttle.IsDue(SoundThrottleMs)) return;
    throttle.Restart();
    Make(m_classSound.wave, m_classSound.made);
    m_classSound.wave.Play();
}

// Each class passes its function-static sound, so the reference held by every door lasts the whole
// run.
VSLIDER::VSLIDER(const KvInifile::SECTION& section) : SlidingDoor(section, Sound()) {}

VSLIDER::~VSLIDER() = default;

SlidingDoor::ClassSound& VSLIDER::Sound() {
    static ClassSound sound;
    return sound;
}

HSLIDER::HSLIDER(const KvInifile::SECTION& section) : SlidingDoor(section, Sound()) {}

HSLIDER::~HSLIDER() = default;

SlidingDoor::ClassSound& HSLIDER::Sound() {
    static ClassSound sound;
    return sound;
}
