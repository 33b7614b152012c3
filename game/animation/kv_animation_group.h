#pragma once
// KvAnimationGroup: animations driven together. The members are not owned.

#include "animation/kv_animation.h"
#include "engine_headers/list.h"

class KvAnimationGroup : public KvAnimator, public LIST<KvAnimation*> {
public:
    KvAnimationGroup() = default;
    // Lets go of the members without deleting them.
    ~KvAnimationGroup() override;

    void Update(DWORD time) override;
    void Reset(DWORD time) override;
    void Start(DWORD time) override;
    void SetLoop(bool on) override;
};
