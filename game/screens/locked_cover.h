#pragma once
// LockedCover: a veil with a padlock over a menu button whose choice is still locked, so the
// player sees before pressing it that it leads to the notice. It stands wherever the button's
// picture stands: on the sprite while that flies, on the button once it has arrived.

#include "lumen/kv_overlay.h"

struct FlyInButton;

class LockedCover : public KvOverlay {
public:
    LockedCover();
    ~LockedCover() override;

    // The button it covers; null covers nothing.
    void Cover(const FlyInButton* target) { m_target = target; }
    const FlyInButton* Covered() const { return m_target; }

    void DrawToBack() override;

private:
    const FlyInButton* m_target = nullptr;
};
