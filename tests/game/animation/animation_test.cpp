// Frame lists, animations read from ini sections, their timing on a hand-driven clock, groups
// and sequences.

#include "animation/kv_animation.h"
#include "animation/kv_animation_group.h"
#include "animation/kv_animation_sequence.h"
#include "animation/kv_frame_list.h"

#include "lumen/kv_tiled_overlay.h"
#include "tessel/kv_inifile.h"
#include "win32/tick_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A strip of n frames that remembers every frame it was asked to show.
class Strip : public KvTiledOverlay {
public:
    // Sets the base's frame count directly, which bounds the images the animations below may show.
    explicit Strip(int n) { m_count = n; }
    // Records each request before handing it on, so tests see what was asked even where the base
    // refuses it.
    bool SetCurrentImage(int index) override {
        asked.push_back(index);
        return KvTiledOverlay::SetCurrentImage(index);
    }
    std::vector<int> asked;
};

using Frames = std::vector<std::pair<unsigned, unsigned>>;

Frames FramesOf(const KvFrameList& list) {
    Frames out;
    // (image, delay) pairs in order, so whole lists compare in one check.
    for (unsigned i = 0; i < list.Count(); ++i) out.emplace_back(list.Get(i).image, list.Get(i).delay);
    return out;
}

std::vector<unsigned> Images(const KvFrameList& list) {
    std::vector<unsigned> out;
    for (unsigned i = 0; i < list.Count(); ++i) out.push_back(list.Get(i).image);
    return out;
}

KvInifile Ini(const std::string& text) {
    // Parses the text in memory, so the tests need no files.
    return KvInifile::FromText(text.c_str(), text.size(), "anim.ini");
}

// An animation read from one section "[A]" with the given keys.
std::unique_ptr<KvAnimation> FromKeys(const std::string& keys, KvTiledOverlay* target) {
    KvInifile ini = Ini("[A]\n" + keys);
    return std::make_unique<KvAnimation>(ini.GetSection("A"), target);
}

// Frames 0, 1, 2 at 100 ms each.
KvFrameList ThreeFrames() {
    KvFrameList list;
    // The range is half-open: 0 to 3 gives images 0, 1 and 2.
    list.AddRange(0, 3, 100);
    return list;
}

} // namespace

TEST(FrameList, AddRangeTable) {
    struct Case {
        int from, to;
        std::vector<unsigned> want;
    } cases[] = {
        {0, 4, {0, 1, 2, 3}}, {4, 0, {4, 3, 2, 1}}, {2, 0, {2, 1}}, {3, 3, {}},
        {-2, 2, {0, 1}},      {2, -1, {2, 1, 0}},   {-5, -1, {}},   {-1, -6, {}},
    };
    // A range runs from from toward to, leaving out to, in either direction; negative images are
    // dropped, so -2 to 2 keeps 0 and 1, and a range wholly below zero adds nothing.
    for (const Case& c : cases) {
        KvFrameList list;
        list.AddRange(c.from, c.to, 7);
        EXPECT_EQ(Images(list), c.want) << c.from << " to " << c.to;
        // Every frame of a range takes the range's one delay.
        for (unsigned i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Get(i).delay, 7u);
    }
}

TEST(FrameList, HugeRangesStopAtTheCap) {
    KvFrameList list;
    // Counting up stops at MaxFrames frames, images 0 to MaxFrames - 1.
    list.AddRange(0, 2000000000, 10);
    ASSERT_EQ(list.Count(), KvFrameList::MaxFrames);
    EXPECT_EQ(list.Get(KvFrameList::MaxFrames - 1).image, KvFrameList::MaxFrames - 1);
    // Add returns the list, so calls chain; a full list takes neither the single frame nor the
    // range.
    list.Add(5, 10).AddRange(2000000000, 0, 10);
    EXPECT_EQ(list.Count(), KvFrameList::MaxFrames);

    KvFrameList down;
    // Counting down from 2000000000 stops at the cap too; the second frame is 1999999999.
    down.AddRange(2000000000, -2000000000, 1);
    ASSERT_EQ(down.Count(), KvFrameList::MaxFrames);
    EXPECT_EQ(down.Get(1).image, 1999999999u);
}

TEST(FrameList, CopiesShareOneList) {
    KvFrameList a;
    a.Add(1, 10);
    {
        // A copy shares the first list's storage, so adding through b shows up in a.
        KvFrameList b = a;
        EXPECT_EQ(a.Shares(), 2);
        b.Add(2, 20);
        EXPECT_EQ(Images(a), (std::vector<unsigned>{1, 2}));
        KvFrameList c;
        c = b;
        const KvFrameList& self = c; // assigned to itself through another name
        // Assigning c to itself leaves the share count at three: a, b and c.
        c = self;
        EXPECT_EQ(a.Shares(), 3);
    }
    // Once b and c leave the scope, a is again the only holder.
    EXPECT_EQ(a.Shares(), 1);
}

TEST(AnimationParse, TokensAndDelays) {
    Strip strip(20);
    struct Case {
        const char* keys;
        Frames want;
    } cases[] = {
        {"AnimationDelay=100, 50\nAnimation=0, RANGE(1|4), {9|500}, 7",
         {{0, 100}, {1, 50}, {2, 50}, {3, 50}, {9, 500}, {7, 50}}},
        {"AnimationDelay=100\nAnimation=range( 2 | 0 ),Range(3|5)", {{2, 100}, {1, 100}, {3, 100}, {4, 100}}},
        // Empty and malformed tokens add nothing, but each takes its turn of the delays.
        {"AnimationDelay=10,20,30\nAnimation=1,,2, x ,3", {{1, 10}, {2, 30}, {3, 20}}},
        {"AnimationDelay=10\nAnimation=-,-3,(3),RANGE(1,RANGE 1|3),RANGE(a|3),{4,{4|,{x|5},abc,5", {{5, 10}}},
        {"AnimationDelay=10,20\nAnimation=3,", {{3, 10}}},
        // A negative delay is no delay at all (played as the shortest).
        {"AnimationDelay=-5\nAnimation=1,{2|-7}", {{1, 0}, {2, 0}}},
        {"AnimationDelay=10\nAnimation={3|40}junk,2*5", {{3, 40}, {2, 10}}},
    };
    // Delays are dealt out one turn per token, cycling through the list. In the first case 0 takes
    // 100, the whole range 1 to 3 takes 50, the braces' own 500 overrides turn three, and 7 takes
    // 50 on turn four. In the third case the empty token and " x " each use up a turn, so 3 gets
    // 20.
    for (const Case& c : cases) {
        auto a = FromKeys(c.keys, &strip);
        // Text after a well-formed frame is ignored: {3|40}junk gives image 3 at 40 ms and 2*5
        // gives image 2.
        EXPECT_EQ(FramesOf(a->frames), c.want) << c.keys;
        EXPECT_EQ(a->frameCount, int(c.want.size()));
        // Parsing keeps the target it was given.
        EXPECT_EQ(a->target, &strip);
    }
}

TEST(AnimationParse, WithoutAFrameListEveryFrameOfTheTarget) {
    Strip strip(4);
    auto one = FromKeys("AnimationDelay=100", &strip);
    // With no Animation key, or an empty one, every frame of the target plays in order with the
    // delays still cycling: 0 and 2 take 100, 1 and 3 take 200.
    EXPECT_EQ(FramesOf(one->frames), (Frames{{0, 100}, {1, 100}, {2, 100}, {3, 100}}));
    auto two = FromKeys("AnimationDelay=100, 200\nAnimation=", &strip);
    EXPECT_EQ(FramesOf(two->frames), (Frames{{0, 100}, {1, 200}, {2, 100}, {3, 200}}));
    auto none = FromKeys("AnimationDelay=100\nAnimate=true", nullptr);
    // Without a target there are no frames, and Animate=true cannot start it.
    EXPECT_EQ(none->frameCount, 0);
    EXPECT_FALSE(none->IsPlaying());
}

TEST(AnimationParse, DelayListsThatGiveNoAnimation) {
    win32test::ScopedFakeClock clock(5000);
    Strip strip(4);
    std::string many = "AnimationDelay=";
    // 257 delays are one too many; the 256 built next are still accepted.
    for (int i = 0; i < 257; ++i) many += (i ? ",10" : "10");
    std::string most = "AnimationDelay=";
    for (int i = 0; i < 256; ++i) most += (i ? ",10" : "10");
    const char* absent = "Animation=0,1\nAnimate=true";
    for (std::string keys : {many + "\nAnimate=true\nLoop=true", std::string("AnimationDelay=\nAnimate=true"),
                             std::string(absent)}) {
        // Too many delays, an empty delay list and no delay key each leave an animation with no
        // frames and no target, which neither Animate, Start nor Update can set playing.
        auto a = FromKeys(keys, &strip);
        EXPECT_EQ(a->frameCount, 0) << keys;
        EXPECT_EQ(a->target, nullptr);
        EXPECT_FALSE(a->IsPlaying());
        a->Start(5000);
        a->Update(6000);
        EXPECT_FALSE(a->IsPlaying());
        // Nothing was ever asked of the strip.
        EXPECT_TRUE(strip.asked.empty());
    }
    auto ok = FromKeys(most, &strip);
    // The 256-delay section has no Animation key, so it takes all 4 frames of the strip.
    EXPECT_EQ(ok->frameCount, 4);

    // A section that is not there at all.
    KvInifile ini = Ini("[A]\nAnimationDelay=10");
    // A section that is not there gives an animation that cannot play.
    KvAnimation missing(ini.GetSection("NOPE"), &strip);
    EXPECT_FALSE(missing.CanPlay());
}

TEST(AnimationParse, LoopAndAnimateKeys) {
    win32test::ScopedFakeClock clock(700);
    Strip strip(4);
    // Loop and Animate accept "true" in any case, and Animate starts the animation at the clock's
    // current time, 700.
    auto a = FromKeys("AnimationDelay=100\nLoop=TRUE\nAnimate=True", &strip);
    EXPECT_TRUE(a->loop);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(a->startTime, 700u);
    auto b = FromKeys("AnimationDelay=100\nLoop=yes\nAnimate=1", &strip);
    // "yes" and "1" are not taken as true.
    EXPECT_FALSE(b->loop);
    EXPECT_FALSE(b->IsPlaying());
}

TEST(AnimationTiming, ForwardOnce) {
    Strip strip(4);
    KvAnimation a(ThreeFrames(), &strip);
    const DWORD t = 1000;
    a.Start(t);
    struct Step {
        DWORD at;
        int frame;
        bool playing;
    } steps[] = {{t + 99, 0, true}, {t + 100, 1, true}, {t + 199, 1, true}, {t + 200, 2, false}};
    // Frame i shows from t + 100 * i; reaching the last frame ends a single pass at once, at t +
    // 200, without waiting out that frame's delay.
    for (const Step& s : steps) {
        a.Update(s.at);
        EXPECT_EQ(strip.GetCurrentImage(), s.frame) << s.at - t;
        EXPECT_EQ(a.IsPlaying(), s.playing) << s.at - t;
    }
    EXPECT_FALSE(a.loop);
    a.Update(t + 5000);
    // After the end, later updates leave the last frame showing.
    EXPECT_EQ(strip.GetCurrentImage(), 2);
}

TEST(AnimationTiming, LoopingSkipsWholePasses) {
    Strip strip(4);
    KvAnimation a(ThreeFrames(), &strip);
    a.SetLoop(true);
    a.Start(1000);
    // 300 ms is exactly one pass of three 100 ms frames, so the looping animation is back on image
    // 0.
    a.Update(1300);
    EXPECT_EQ(strip.GetCurrentImage(), 0);
    KvAnimation b(ThreeFrames(), &strip);
    b.SetLoop(true);
    b.Start(1000);
    // 1000 ms skips three whole passes of 300 ms and goes 100 ms further, onto image 1; startTime
    // is left at 2000, the moment that frame began.
    b.Update(2000);
    EXPECT_EQ(strip.GetCurrentImage(), 1);
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_EQ(b.startTime, 2000u);
}

TEST(AnimationTiming, EdgesOfTheAdvance) {
    Strip strip(8);
    // One frame that does not loop wraps onto itself for ever.
    KvFrameList one;
    one.Add(5, 100);
    KvAnimation single(one, &strip);
    single.Start(0);
    // Far past its 100 ms delay, the one-frame animation is still playing on image 5.
    single.Update(0x7FFFFFF0u);
    EXPECT_TRUE(single.IsPlaying());
    EXPECT_EQ(strip.GetCurrentImage(), 5);

    // Backwards once: starts on the last frame, stops on the first.
    KvAnimation back(ThreeFrames(), &strip);
    back.reverse = true;
    back.Start(100);
    // Start in reverse puts the index on the last frame, 2.
    EXPECT_EQ(back.frameIndex, 2);
    back.Update(200);
    EXPECT_EQ(strip.GetCurrentImage(), 1);
    back.Update(300);
    EXPECT_EQ(strip.GetCurrentImage(), 0);
    EXPECT_FALSE(back.IsPlaying());

    // Backwards looping wraps from the first frame to the last.
    KvAnimation backLoop(ThreeFrames(), &strip);
    backLoop.reverse = true;
    backLoop.SetLoop(true);
    backLoop.Start(0);
    // 300 ms is three steps back from frame 2: to 1, to 0, then round to 2.
    backLoop.Update(300);
    EXPECT_EQ(strip.GetCurrentImage(), 2);
    backLoop.Update(400);
    EXPECT_EQ(strip.GetCurrentImage(), 1);
}

TEST(AnimationTiming, ZeroDelaysAndTimesBeforeTheStart) {
    Strip strip(8);
    KvFrameList zeros;
    zeros.AddRange(0, 3, 0);
    KvAnimation a(zeros, &strip);
    a.SetLoop(true);
    a.Start(0);
    a.Update(1000000); // each frame lasts 1 ms: a million frames on
    // 1000000 % 3 = 1, so the strip shows image 1.
    EXPECT_EQ(strip.GetCurrentImage(), 1000000 % 3);

    KvAnimation b(ThreeFrames(), &strip);
    b.Start(50000);
    b.Update(49950); // a stale time: nothing passes
    EXPECT_EQ(b.frameIndex, 0);
    EXPECT_EQ(b.startTime, 50000u);
    // 100 ms after the real start the animation still advances, so the stale time changed nothing.
    b.Update(50100);
    EXPECT_EQ(b.frameIndex, 1);

    // The tick count wraps: a start just before the wrap still counts forwards.
    KvAnimation c(ThreeFrames(), &strip);
    c.Start(0xFFFFFFC0u);
    // The unsigned difference wraps: 0x40 = 64 ms up to the wrap plus 0x24 = 36 ms after it is 100
    // ms, one frame.
    c.Update(0x00000024u); // 100 ms later
    EXPECT_EQ(c.frameIndex, 1);
}

TEST(AnimationTiming, FramesOutsideTheStripAreNeverShown) {
    Strip strip(4);
    KvFrameList list;
    list.Add(1, 100).Add(7, 100).Add(2, 100);
    KvAnimation a(list, &strip);
    a.SetLoop(true);
    a.Start(0);
    for (DWORD t = 0; t <= 600; t += 50) a.Update(t);
    // Image 7 lies outside the 4-frame strip, so it is never asked for, yet the animation keeps
    // playing past it.
    for (int f : strip.asked) EXPECT_LT(f, 4);
    EXPECT_TRUE(a.IsPlaying());
}

TEST(AnimationTiming, WithoutFramesOrTargetNothingPlays) {
    Strip strip(4);
    KvAnimation empty(KvFrameList(), &strip);
    KvAnimation blind(ThreeFrames(), nullptr);
    for (KvAnimation* a : {&empty, &blind}) {
        a->Start(0);
        EXPECT_FALSE(a->IsPlaying());
        a->playing = true; // even forced, an update does nothing
        a->Update(500);
        a->Reset(600);
        // Reset does not move startTime on an animation that cannot play.
        EXPECT_EQ(a->startTime, 0u);
    }
    EXPECT_TRUE(strip.asked.empty());
}

TEST(AnimationGroup, PassesCallsToEveryMember) {
    Strip s1(4), s2(4);
    auto* a = new KvAnimation(ThreeFrames(), &s1);
    auto* b = new KvAnimation(ThreeFrames(), &s2);
    {
        KvAnimationGroup group;
        group.AddTail(a);
        group.AddTail(b);
        group.SetLoop(true);
        group.Start(0);
        // SetLoop and Start reach each member.
        EXPECT_TRUE(a->loop && b->loop && a->IsPlaying() && b->IsPlaying());
        group.Update(100);
        EXPECT_EQ(s1.GetCurrentImage(), 1);
        EXPECT_EQ(s2.GetCurrentImage(), 1);
        group.Reset(200);
        EXPECT_EQ(a->startTime, 200u);
        EXPECT_FALSE(group.IsPlaying()); // the group's own flag is the base's
    }
    // The group owned nothing.
    EXPECT_TRUE(a->IsPlaying());
    delete a;
    delete b;
}

namespace {

// Sections: A loops (2 frames), B plays once, C plays once, D has no "Animate".
const char* kSequenceIni = "[A]\nAnimate=true\nLoop=true\nAnimationDelay=100\nAnimation=0,1\n"
                           "[B]\nAnimate=true\nAnimationDelay=100\nAnimation=2,3\n"
                           "[C]\nAnimate=true\nAnimationDelay=100\nAnimation=4,5\n"
                           "[D]\nAnimationDelay=100\nAnimation=6,7\n";

class SequenceTest : public ::testing::Test {
protected:
    // Moves the fake clock first, so GetTickCount reads the new time when the sequence updates.
    void Frame(DWORD ms) {
        clock.Advance(ms);
        seq.Update(GetTickCount());
    }
    // Steps 10 ms at a time until the current name changes (at most limit ms).
    CString RunUntilChange(int limit = 2000) {
        const CString before = seq.GetCurrentName();
        // Gives up after limit ms and returns the unchanged name, so a failure shows as the old
        // name instead of a hang.
        for (int t = 0; t < limit && seq.GetCurrentName() == before; t += 10) Frame(10);
        return seq.GetCurrentName();
    }

    // Members initialise in declaration order, so the fake clock and the strip exist before the
    // sequence that is built with the strip's address.
    win32test::ScopedFakeClock clock{10000};
    Strip strip{8};
    KvAnimationSequence seq{&strip, Ini(kSequenceIni)};
};

} // namespace

TEST_F(SequenceTest, NewAndOversizedQueues) {
    // A new sequence has nothing queued, reports INVALID_SEQUENCE and counts as finished.
    EXPECT_EQ(seq.GetCurrentName(), "INVALID_SEQUENCE");
    EXPECT_TRUE(seq.IsFinished());
    std::vector<const char*> names(50, "B");
    // 50 names are refused whole, leaving the sequence empty; 49 are taken.
    seq.Play(names.data(), 50, true, false);
    EXPECT_EQ(seq.count, 0);
    EXPECT_EQ(seq.GetCurrentName(), "INVALID_SEQUENCE");
    seq.Play(names.data(), 49, true, false);
    EXPECT_EQ(seq.count, 49);
    EXPECT_EQ(seq.GetCurrentName(), "B");
    const char* ab[] = {"A", "B"};
    // IsOneOf checks only the first n names it is given.
    EXPECT_FALSE(seq.IsOneOf(ab, 1));
    EXPECT_TRUE(seq.IsOneOf(ab, 2));
}

TEST_F(SequenceTest, APlayWhileTheLastEntryRunsWaitsForItsEnd) {
    const char* a[] = {"A"};
    seq.Play(a, 1, true, false);
    seq.Start(GetTickCount());
    for (int i = 0; i < 50; ++i) Frame(10);
    EXPECT_EQ(seq.GetCurrentName(), "A"); // looping on
    const char* bc[] = {"B", "C"};
    // With false as the third argument, B and C wait in the queue while the running A has its loop
    // switched off so that it can end; only then are they taken in.
    seq.Play(bc, 2, false, false);
    EXPECT_EQ(seq.GetCurrentName(), "A");
    EXPECT_FALSE(seq.entries[0].animation->loop);
    EXPECT_EQ(seq.queue.GetCount(), 2);
    EXPECT_EQ(RunUntilChange(), "B");
    EXPECT_EQ(seq.count, 2);
    EXPECT_TRUE(seq.queue.IsEmpty());
    EXPECT_EQ(RunUntilChange(), "C");
    for (int i = 0; i < 50; ++i) Frame(10);
    EXPECT_TRUE(seq.IsFinished());
    EXPECT_FALSE(seq.IsPlaying());
    // The sequence ends on C's last frame, image 5.
    EXPECT_EQ(strip.GetCurrentImage(), 5);
}

TEST_F(SequenceTest, StartPlaysTheFirstEntryOnceAndSkipsSilentEntries) {
    const char* names[] = {"A", "D", "C"};
    seq.Play(names, 3, true, false);
    seq.Start(0);
    EXPECT_TRUE(seq.IsPlaying());
    // The sequence plays each entry once: A's section asks for a loop, but the entry's loop is
    // off.
    EXPECT_FALSE(seq.entries[0].animation->loop); // A loops by its section, not here
    EXPECT_EQ(seq.entries[0].animation->startTime, GetTickCount());
    EXPECT_FALSE(seq.entries[1].animation->IsPlaying());
    EXPECT_EQ(RunUntilChange(), "D");
    EXPECT_EQ(RunUntilChange(), "C"); // D never plays: passed over at the next update
    EXPECT_TRUE(seq.entries[2].animation->IsPlaying());
}

TEST_F(SequenceTest, ALoopingSequenceNeverFinishes) {
    const char* names[] = {"B", "C"};
    // The fourth argument sets the sequence's own loop.
    seq.Play(names, 2, true, true);
    EXPECT_TRUE(seq.loop);
    seq.Start(0);
    for (int i = 0; i < 100; ++i) Frame(10);
    EXPECT_FALSE(seq.IsFinished());
    // After 1000 ms it is still going, standing on C instead of finishing.
    EXPECT_EQ(seq.GetCurrentName(), "C");
}

TEST_F(SequenceTest, RebuildsFreeTheOldAnimations) {
    // LiveCount counts KvAnimation objects alive, so a leak on rebuilding shows as growth.
    const int before = KvAnimation::LiveCount();
    const char* names[] = {"A", "B"};
    for (int i = 0; i < 100; ++i) {
        seq.Play(names, 2, true, false);
        ASSERT_LE(seq.count, 49);
        // Each Play frees the two animations of the one before, so the live count stays two above
        // where it began.
        EXPECT_EQ(KvAnimation::LiveCount(), before + 2);
    }
    EXPECT_EQ(seq.current, 0);
    // With nothing queued, Rebuild empties the sequence: no entries, no current entry, no
    // animations left.
    seq.Rebuild(); // nothing queued
    EXPECT_EQ(seq.count, 0);
    EXPECT_EQ(seq.current, -1);
    EXPECT_EQ(KvAnimation::LiveCount(), before);
    seq.Update(GetTickCount());
    seq.Reset(GetTickCount());
    // Update and Reset on the empty sequence leave it empty.
    EXPECT_EQ(seq.GetCurrentName(), "INVALID_SEQUENCE");
}

TEST_F(SequenceTest, ResetGoesBackToTheFirstEntry) {
    const char* names[] = {"B", "C"};
    seq.Play(names, 2, true, false);
    seq.Start(0);
    EXPECT_EQ(RunUntilChange(), "C");
    seq.Reset(GetTickCount());
    // Reset goes back to entry 0 after the sequence has moved on to C.
    EXPECT_EQ(seq.current, 0);
    EXPECT_EQ(seq.GetCurrentName(), "B");
}

TEST(AnimationSequence, DestructionDeletesItsAnimations) {
    Strip strip(8);
    const int before = KvAnimation::LiveCount();
    {
        KvAnimationSequence seq(&strip, Ini(kSequenceIni));
        const char* names[] = {"A", "B", "C", "missing"};
        seq.Play(names, 4, true, false);
        // An unknown section name still takes an entry, one that cannot play.
        EXPECT_EQ(seq.count, 4);
        EXPECT_FALSE(seq.entries[3].animation->CanPlay());
    }
    // The sequence's destructor deleted the animations of all four entries.
    EXPECT_EQ(KvAnimation::LiveCount(), before);
}
