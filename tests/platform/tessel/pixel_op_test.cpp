/*
 * Tests PIXEL_OP<int> through Effect, which covers (0,0,10,10). The tests cover the initial
 * region, Translate under the locked and quiet flags, broadcasts seen by a KvSignal listener,
 * ResetRegion, and listener cleanup when an effect is destroyed.
 */
#include "tessel/pixel_op.h"
#include "tessel/kv_event.h"

#include <gtest/gtest.h>

namespace {

class Effect : public PIXEL_OP<int> {
public:
    Effect() : PIXEL_OP<int>(KvRect(0, 0, 10, 10)) {}
};

class PixelOp : public ::testing::Test {
protected:
    void SetUp() override { effect.AddListener(&signal); }
    Effect effect;
    KvSignal signal;
};

TEST_F(PixelOp, ConstructedWithTheWholeAreaAsRegion) {
    EXPECT_EQ(effect.region.GetCount(), 1);
    EXPECT_TRUE(effect.region[0] == KvRect(0, 0, 10, 10));
    EXPECT_EQ(effect.region2.GetCount(), 0);
    EXPECT_FALSE(effect.changed || effect.locked || effect.moved);
    // column starts non-null so the check can see GetValue write nullptr when it answers false.
    const int* column = reinterpret_cast<const int*>(1);
    CPoint offset;
    EXPECT_FALSE(effect.GetValue(0, 0, 1, &column, &offset));
    EXPECT_EQ(column, nullptr);
}

TEST_F(PixelOp, TranslateTable) {
    // A zero translation neither moves nor broadcasts. The two unlocked moves add up to (3,4), and
    // each one broadcasts code 0.
    effect.Translate(0, 0, false);
    EXPECT_TRUE(effect == KvRect(0, 0, 10, 10));
    EXPECT_EQ(signal.Count(), 0);

    effect.Translate(2, 3, false);
    effect.Translate(1, 1, false); // unlocked: both move
    EXPECT_TRUE(effect == KvRect(3, 4, 13, 14));
    EXPECT_EQ(signal.Count(), 2);
    EXPECT_EQ(signal.LastCode(), 0);

    // While locked, only the first Translate after SetLocked(true) moves, by one step. Calling
    // SetLocked(true) again allows exactly one more, which makes four broadcasts in all.
    effect.SetLocked(true);
    effect.Translate(1, 0, false);
    effect.Translate(1, 0, false); // locked: one move only
    EXPECT_TRUE(effect == KvRect(4, 4, 14, 14));
    effect.SetLocked(true); // again: one more
    effect.Translate(1, 0, false);
    EXPECT_TRUE(effect == KvRect(5, 4, 15, 14));
    EXPECT_EQ(signal.Count(), 4);

    effect.SetLocked(false);
    // The quiet flag still moves the effect and sets moved and changed, but sends no broadcast.
    effect.Translate(-5, -4, true); // quiet: moves, no broadcast
    EXPECT_TRUE(effect == KvRect(0, 0, 10, 10));
    EXPECT_EQ(signal.Count(), 4);
    EXPECT_TRUE(effect.moved && effect.changed);
}

TEST_F(PixelOp, ResetRegionFollowsTheMovedArea) {
    effect.Translate(5, 0, true);
    // ResetRegion rebuilds the region as the single, moved rectangle and clears changed.
    effect.ResetRegion();
    ASSERT_EQ(effect.region.GetCount(), 1);
    EXPECT_TRUE(effect.region[0] == KvRect(5, 0, 15, 10));
    EXPECT_FALSE(effect.changed);
}

// Destroying the effect must drop it from its owner's listeners, leaving a count of 0 for the
// broadcast.
TEST(PixelOpLifetime, DeletedEffectLeavesNoDanglingListener) {
    KvEvent owner;
    {
        Effect effect;
        owner.AddListener(&effect);
    }
    owner.Broadcast(1); // must not reach the deleted effect
    EXPECT_EQ(owner.ListenerCount(), 0);
}

} // namespace
