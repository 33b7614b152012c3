#pragma once
// BonusBalloon: a bonus item (sprite type "Bonus") carried up the screen by a balloon; frame i of
// both is bonus kind i. The pool (Hoverfare::m_balloons) lives across levels.

#include "lumen/kv_sprite.h"

class BonusBalloon : public KvSprite {
public:
    BonusBalloon();
    ~BonusBalloon() override;

    // The item from the tile group "Bonuses", the balloon from "BonusBalloons".
    void Init();

    // The balloon, then the item; one risen wholly above the world's top hides itself.
    void DrawToBack() override;
    void Show() override;
    void Hide() override;
    // The item at (x, y), the balloon right above it.
    void SetScreenPos(int x, int y) override;
    bool SetCurrentImage(int index) override;
    // A touch takes the balloon away, except while the cab is being towed.
    void OnCollision(CString otherType, const ISECT_INFO* info) override;

    // The kind for one draw p in [0, 1): wrench 25 %, fuel 25 %, money 25 %, fuel economy 15 %,
    // a life 5 %, three more balloons 5 %.
    static int KindFor(double p);

    KvTiledOverlay balloon;
};
