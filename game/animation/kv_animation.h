#pragma once
// KvAnimation: plays a frame list on a tiled overlay, forwards or backwards, once or looping.
// It can be read from an ini section ("Loop", "AnimationDelay", "Animation", "Animate").

#include "animation/kv_animator.h"
#include "animation/kv_frame_list.h"
#include "tessel/kv_inifile.h"

class KvTiledOverlay;

class KvAnimation : public KvAnimator {
public:
    // At most this many delays in "AnimationDelay".
    static constexpr unsigned MaxDelays = 256;

    KvAnimation(KvFrameList frames, KvTiledOverlay* target);
    KvAnimation(const KvInifile::SECTION& section, KvTiledOverlay* target);
    ~KvAnimation() override;

    // An animation without frames or without a target never plays: these do nothing then.
    void Update(DWORD time) override;
    void Reset(DWORD time) override;
    void Start(DWORD time) override;

    // Frames and a target to play them on.
    bool CanPlay() const { return target && frameCount > 0; }
    // Live animations (tests check that owners delete theirs).
    static int LiveCount();

    DWORD startTime = 0; // when the current frame began
    int frameIndex = 0;
    int frameCount = 0;
    bool reverse = false;
    KvTiledOverlay* target = nullptr; // not owned
    KvFrameList frames;

private:
    void Advance(long long elapsed);
    void ComputeCycle();
    unsigned DelayOf(int index) const;

    long long m_cycle = 0; // sum of the frames' delays: one whole pass of a loop
};
