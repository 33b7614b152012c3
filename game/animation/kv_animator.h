#pragma once
// KvAnimator: something that sets frames of a tiled overlay over time. Its owner calls Update
// with the present tick count every frame (usually from its DrawToBack).

#include "win32/windows_types.h"

class KvAnimator {
public:
    KvAnimator() = default;
    KvAnimator(const KvAnimator&) = delete;
    KvAnimator& operator=(const KvAnimator&) = delete;
    virtual ~KvAnimator() = default;

    virtual void Update(DWORD time) = 0;
    virtual void Reset(DWORD time) = 0;
    // Ends the animation; a stopped animation does not loop either.
    virtual void Stop() {
        playing = false;
        SetLoop(false);
    }
    virtual void Start(DWORD time) { playing = true; }
    virtual bool IsPlaying() { return playing; }
    virtual void SetLoop(bool on) { loop = on; }

    bool loop = false;
    bool playing = false;
};
