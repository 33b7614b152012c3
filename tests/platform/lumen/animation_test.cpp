// Tiled animations: time-based on the pausable clock, frame sets and ranges, one-shots, the
// virtual SetCurrentImage, and saving and restoring the state.
#include "lumen_fixture.h"

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

namespace {

struct Animated : KvSprite {
    using KvSprite::KvSprite;
    int ends = 0;
    std::vector<int> shown;
    void OnAnimationEnd() override { ++ends; }
    bool SetCurrentImage(int index) override {
        bool changed = KvSprite::SetCurrentImage(index);
        if (changed) shown.push_back(index);
        return changed;
    }
};

class AnimationTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        stub::AddPicture("three", Solid(6, 2, 0xFFFFFFFFu)); // 3 frames of 2 x 2
        stub::AddPicture("grid", Solid(8, 4, 0xFFFFFFFFu));  // 4 x 2 frames
    }
};

TEST_F(AnimationTest, DelayZeroPlaysOneFramePerFlipAndFramesOutsideAreSkipped) {
    Animated s;
    ASSERT_TRUE(s.InitKeyed("three", false, 3, 1, 3));
    // Frame 7 lies past the three frames of the picture, so the first step goes from 0 straight to
    // 1 instead of stopping on it.
    const int set[] = {0, 7, 1};
    s.SetAnimationSet(set, 3);
    s.SetAnimationDelay(0);
    s.StartAnimation(true, false);
    EXPECT_EQ(s.GetCurrentImage(), 0);
    Step();
    EXPECT_EQ(s.GetCurrentImage(), 1);
    EXPECT_EQ(s.ends, 0);
    // With delay 0 each flip moves one entry; the one-shot has no entry left, so it stays on frame
    // 1, raises OnAnimationEnd once and stops, and later flips add nothing.
    Step();
    EXPECT_EQ(s.GetCurrentImage(), 1);
    EXPECT_EQ(s.ends, 1);
    EXPECT_FALSE(s.IsAnimating());
    Step(5);
    EXPECT_EQ(s.ends, 1);
    // Starting on frame 0, already current, was no change, so only the move to 1 reached the
    // override.
    EXPECT_EQ(s.shown, std::vector<int>({1}));
}

TEST_F(AnimationTest, LoopsRangesAndReverse) {
    struct Row {
        const char* what;
        int first, last;
        bool useRange;
        bool reverse;
        std::vector<int> expected; // frames at 0, 100, 200, ... ms
    };
    // A range given high to low plays downwards, reverse starts at the range's upper end, and a
    // range reaching past the eighth frame plays only the frames that exist, 6 and 7.
    const Row rows[] = {
        {"all frames", 0, 0, false, false, {0, 1, 2, 3, 4, 5, 6, 7, 0}},
        {"range", 2, 4, true, false, {2, 3, 4, 2, 3}},
        {"range downwards", 5, 3, true, false, {5, 4, 3, 5}},
        {"reversed range", 2, 4, true, true, {4, 3, 2, 4}},
        {"range partly outside", 6, 9, true, false, {6, 7, 6}},
    };
    for (const Row& row : rows) {
        Animated s;
        ASSERT_TRUE(s.InitKeyed("grid", false, 4, 2, 8));
        if (row.useRange) s.SetAnimationRange(row.first, row.last);
        s.SetAnimationDelay(100);
        s.StartAnimation(false, row.reverse);
        std::vector<int> seen{s.GetCurrentImage()};
        for (size_t i = 1; i < row.expected.size(); ++i) {
            // Ten 10 ms flips make up one 100 ms delay, so each sample lands one frame further on.
            Step(10);
            seen.push_back(s.GetCurrentImage());
        }
        EXPECT_EQ(seen, row.expected) << row.what;
    }
}

TEST_F(AnimationTest, OneShotEndsOnceAndStopRaisesNothing) {
    Animated once;
    Animated stopped;
    ASSERT_TRUE(once.InitKeyed("three", false, 3, 1, 3));
    ASSERT_TRUE(stopped.InitKeyed("three", false, 3, 1, 3));
    once.SetAnimationDelay(50);
    stopped.SetAnimationDelay(50);
    once.StartAnimation(true, true);
    stopped.StartAnimation(true, false);
    // A reversed one-shot begins on the last of the three frames and counts down to 0, where it
    // ends.
    EXPECT_EQ(once.GetCurrentImage(), 2);
    Step(6);
    // Stopping by hand freezes the frame and raises no OnAnimationEnd, unlike running out.
    stopped.StopAnimation();
    int frame = stopped.GetCurrentImage();
    Step(20);
    EXPECT_EQ(once.ends, 1);
    EXPECT_EQ(once.GetCurrentImage(), 0);
    EXPECT_EQ(stopped.ends, 0);
    EXPECT_EQ(stopped.GetCurrentImage(), frame);
}

TEST_F(AnimationTest, SetCurrentImageAnswersOnlyForAChange) {
    Animated s;
    ASSERT_TRUE(s.InitKeyed("three", false, 3, 1, 3));
    EXPECT_FALSE(s.SetCurrentImage(0));  // current
    EXPECT_TRUE(s.SetCurrentImage(2));   // changed
    EXPECT_FALSE(s.SetCurrentImage(99)); // outside: kept
    EXPECT_FALSE(s.SetCurrentImage(-1));
    EXPECT_EQ(s.GetCurrentImage(), 2);
    // IncrementImage wraps from the last frame, 2, back to 0.
    s.IncrementImage();
    EXPECT_EQ(s.GetCurrentImage(), 0);
}

TEST_F(AnimationTest, FrozenUnderPauseAndRestoredFromItsInfo) {
    Animated s;
    ASSERT_TRUE(s.InitKeyed("grid", false, 4, 2, 8));
    s.SetAnimationDelay(100);
    s.StartAnimation(false, false);
    // 25 flips at 100 ms per frame leave the animation part way through; paused flips must then
    // not move it.
    Step(25);
    KvTickCount::PauseAll();
    int frame = s.GetCurrentImage();
    Step(100);
    EXPECT_EQ(s.GetCurrentImage(), frame);
    KvTickCount::ResumeAll();

    KvAnimationInfo info = s.GetAnimationInfo();
    s.SetAnimationRange(0, 1);
    s.StartAnimation(true, false);
    // Restoring the saved info undoes the range and one-shot set after it: it is animating again
    // on the saved frame and, ten flips on, one frame further through all eight.
    s.SetAnimationInfo(info);
    EXPECT_TRUE(s.IsAnimating());
    EXPECT_EQ(s.GetCurrentImage(), frame);
    Step(10);
    EXPECT_EQ(s.GetCurrentImage(), (frame + 1) % 8);
}

TEST_F(AnimationTest, ExplicitlyDrawnOverlaysAnimateOncePerFrame) {
    Animated owner;
    KvTiledOverlay glow(480); // never registered: drawn by its owner, twice a frame here
    ASSERT_TRUE(glow.InitKeyed("grid", false, 4, 2, 8));
    glow.SetAnimationDelay(0);
    glow.StartAnimation(false, false);
    app->onAnimate = [&] {
        glow.DrawToBack();
        glow.DrawToBack();
    };
    Step(3);
    // Two draws per frame still advance a delay-0 animation only once per frame, so three flips
    // reach frame 3.
    EXPECT_EQ(glow.GetCurrentImage(), 3);
}

TEST_F(AnimationTest, ANewPictureStopsTheAnimationAtFrameZero) {
    Animated s;
    ASSERT_TRUE(s.InitKeyed("grid", false, 4, 2, 8));
    s.SetScreenPos(30, 40);
    s.SetAnimationDelay(10);
    s.StartAnimation(false, false);
    Step(3);
    // Loading another picture stops the animation and resets to frame 0, while the screen position
    // and registration survive.
    ASSERT_TRUE(s.InitKeyed("three", false, 3, 1, 3));
    EXPECT_FALSE(s.IsAnimating());
    EXPECT_EQ(s.GetCurrentImage(), 0);
    EXPECT_EQ(s.ScreenX(), 30);
    EXPECT_TRUE(s.IsRegistered());
}

} // namespace
