#pragma once
// The sliding doors VSLIDER (a vertical gate) and HSLIDER (a horizontal hatch): pieces opened and
// closed by trigger strings. Frame 0 is fully open, frame 10 fully closed; a door starts closed.
// Both behave alike (SlidingDoor); each class has its own shared sound for when stereo effects
// are off, and the two share one throttle so that doors fired together sound once.

#include "chime/kv_wave.h"
#include "level_objects/piece.h"

class SlidingDoor : public PIECE {
public:
    static constexpr int SoundRange = 3000;
    static constexpr DWORD SoundThrottleMs = 500;

    // A class's shared door sound, made when first needed and kept for the run.
    struct ClassSound {
        KvWave wave;
        bool made = false;
    };

    ~SlidingDoor() override;

    // Only while the door's frames are not running.
    bool CanTrigger() override;
    // Closes an open door; opens a closed one unless the mode is exactly "ONLY_CLOSE". Ignored
    // while the door is being moved.
    void OnTrigger(CString mode) override;

    KvWave doorSound; // stereo effects on: this door's own, played where the door is
    bool open = false;

protected:
    SlidingDoor(const KvInifile::SECTION& section, ClassSound& classSound);

private:
    void PlayDoorSound();

    ClassSound& m_classSound;
    bool m_ownSoundMade = false;
};

class VSLIDER : public SlidingDoor {
public:
    explicit VSLIDER(const KvInifile::SECTION& section);
    ~VSLIDER() override;

    static ClassSound& Sound();
};

class HSLIDER : public SlidingDoor {
public:
    explicit HSLIDER(const KvInifile::SECTION& section);
    ~HSLIDER() override;

    static ClassSound& Sound();
};
