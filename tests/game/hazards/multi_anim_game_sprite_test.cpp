// Multi-animation sprites: main frames with sub-animations spliced in, one-shot and looping
// sequences, showing and hiding the parts, offsets, and splice points the data gets wrong.

#include "hazards_fixture.h"

#include "hazards/multi_anim_game_sprite.h"
#include "tessel/kv_log.h"

#include <string>
#include <vector>

using hazardtest::HazardTest;
using hazardtest::Section;

namespace {

// Records the end of every part's animation and of the sequence, and contacts of every part.
class Recording : public MultiAnimGameSprite {
public:
    using MultiAnimGameSprite::MultiAnimGameSprite;
    // Each end is stored as played * 100 plus the main frame then shown, so 103 means one splice
    // played with main frame 3 on screen. The base handler is still called afterwards.
    void OnAnimationEnd() override {
        ends.push_back(played * 100 + GetCurrentImage());
        MultiAnimGameSprite::OnAnimationEnd();
    }
    // Counts sequence ends. The one-shot case expects exactly one, the looping case none.
    void OnSequenceEnd() override { ++sequenceEnds; }
    // The type is copied into a std::string, so the entry outlives the CString passed in.
    void OnCollision(CString type, const ISECT_INFO*) override { contacts.push_back(type.c_str()); }

    // "M<frame>" while the main picture shows, "S<n>:<frame>" while sub-animation n does.
    std::string Part() {
        // The main picture takes precedence. A sub-animation is only looked for while the main
        // picture is hidden.
        if (IsVisible()) return "M" + std::to_string(GetCurrentImage());
        // n starts at 1 to match the key suffixes, so "S1" is the part from FileName1.
        int n = 1;
        // GetNext moves pos on inside the body, and ++n then runs, keeping n in step with the list
        // position.
        for (POSITION pos = subs.GetHeadPosition(); pos; ++n) {
            SubAnimation* sub = subs.GetNext(pos);
            if (sub->IsVisible())
                return "S" + std::to_string(n) + ":" + std::to_string(sub->GetCurrentImage());
        }
        // Nothing visible, for example after Hide, gives "-".
        return "-";
    }

    // Filled by OnAnimationEnd in call order and compared whole by the one-shot case.
    std::vector<int> ends;
    int sequenceEnds = 0;
    std::vector<std::string> contacts;
};

class MultiAnimTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Picture("HazB\\main12.bmp", 120, 20);
        Picture("HazB\\sub3.bmp", 36, 24, 0xC08030);
        Picture("HazB\\sub2.bmp", 24, 24, 0x30C080);
    }

    // The main strip is 12 frames in one row at (100, 200). subKeys is appended as the numbered
    // sub-animation keys, and may be empty.
    Recording* Make(const std::string& subKeys) {
        return Add(new Recording(Section("Filename=HazB\\main12.bmp\nCols=12\nRows=1\nNumImages=12\n"
                                         "XPos=100\nYPos=200\n" +
                                         subKeys)));
    }

    // The parts shown after each frame, runs of the same part counted once.
    std::vector<std::string> Trace(Recording* sprite, int frames) {
        // Only changes of part are kept. A frame held for several steps appears once, so the
        // traces list frame order rather than frame timing.
        std::vector<std::string> trace;
        for (int i = 0; i < frames; ++i) {
            Frame();
            const std::string part = sprite->Part();
            // The first part always goes in, because trace.back() is only read on a non-empty
            // vector.
            if (trace.empty() || trace.back() != part) trace.push_back(part);
        }
        return trace;
    }
};

// Sub-animation 1 has three frames, splices in before main frame 4 and is offset by (-5, 7).
// Sub-animation 2 has two frames, splices in before main frame 9 and has no offset.
const char* const kTwoSubs = "FileName1=HazB\\sub3.bmp\nCols1=3\nRows1=1\nNumImages1=3\nInsertAt1=4\n"
                             "XOffset1=-5\nYOffset1=7\n"
                             "FileName2=HazB\\sub2.bmp\nCols2=2\nRows2=1\nNumImages2=2\nInsertAt2=9\n";

// Splits on spaces and drops empty words. The appended space flushes the last word, so "M1 M2"
// gives {"M1", "M2"} and "" gives an empty vector.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::string word;
    for (char c : text + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            parts.push_back(word);
            word.clear();
        }
    }
    return parts;
}

} // namespace

TEST_F(MultiAnimTest, SubAnimationsPlayBetweenTheMainFramesThenTheSequenceEndsOrLoops) {
    struct Case {
        bool oneShot;
        int frames;
        const char* trace;
    } cases[] = {
        {true, 24, "M1 M2 M3 S1:0 S1:1 S1:2 M4 M5 M6 M7 M8 S2:0 S2:1 M9 M10 M11"},
        {false, 20, "M1 M2 M3 S1:0 S1:1 S1:2 M4 M5 M6 M7 M8 S2:0 S2:1 M9 M10 M11 M0 M1 M2 M3"},
    };
    for (const Case& c : cases) {
        Recording* sprite = Make(kTwoSubs);
        // The same delay on every part keeps the main frames and the splices in one pace.
        sprite->SetAnimationDelayAll(10);
        ASSERT_EQ(sprite->subs.GetCount(), 2);
        EXPECT_EQ(sprite->mainImages, 12);
        sprite->StartSequence(c.oneShot);
        EXPECT_TRUE(sprite->IsSequenceRunning());
        EXPECT_EQ(Trace(sprite, c.frames), Split(c.trace)) << c.oneShot;
        if (c.oneShot) {
            // Traced through the trace: main frame 3 ends with nothing played (3). Splice 1 ends
            // on 3 (103). The main run reaches 8 (108). Splice 2 ends on 8 (208). The last main
            // frame is 11 (211).
            EXPECT_EQ(sprite->sequenceEnds, 1);
            EXPECT_FALSE(sprite->IsSequenceRunning());
            // Each end: sub-animations started so far x 100 + the main frame shown.
            EXPECT_EQ(sprite->ends, (std::vector<int>{3, 103, 108, 208, 211}));
        } else {
            // The looping trace wraps from M11 to M0 and replays M1 to M3, without a sequence end.
            EXPECT_EQ(sprite->sequenceEnds, 0);
            EXPECT_TRUE(sprite->IsSequenceRunning());
        }
        // Clears the sprite so the next case's Make starts on an empty level.
        app->DeleteLevelObjects();
    }
}

TEST_F(MultiAnimTest, WithoutSubAnimationsItPlaysLikeAPlainAnimatedSprite) {
    Recording* once = Make("");
    once->SetAnimationDelayAll(10);
    once->StartSequence(true);
    // Twelve frames at this delay: after eleven the last frame has not finished yet.
    Frame(11);
    EXPECT_TRUE(once->IsSequenceRunning());
    Frame(1);
    EXPECT_FALSE(once->IsSequenceRunning());
    EXPECT_EQ(once->sequenceEnds, 1);
    // A one-shot stops on its last frame, 11, not back on 0.
    EXPECT_EQ(once->GetCurrentImage(), 11);

    Recording* loop = Make("FileName1=\nInsertAt1=3\n"); // an empty first name ends the list
    EXPECT_TRUE(loop->subs.IsEmpty());
    loop->SetAnimationDelayAll(10);
    loop->StartSequence(false);
    Frame(40);
    EXPECT_TRUE(loop->IsSequenceRunning());
    EXPECT_EQ(loop->sequenceEnds, 0);
}

TEST_F(MultiAnimTest, HidingHidesEveryPartAndShowingBringsBackOnlyThePlayingPart) {
    Recording* sprite = Make(kTwoSubs);
    sprite->SetAnimationDelayAll(10);
    sprite->StartSequence(true);
    Frame(5); // the first sub-animation plays
    ASSERT_EQ(sprite->Part().substr(0, 2), "S1");
    sprite->Hide();
    EXPECT_FALSE(sprite->IsVisible());
    for (POSITION pos = sprite->subs.GetHeadPosition(); pos;)
        EXPECT_FALSE(sprite->subs.GetNext(pos)->IsVisible());
    sprite->Show();
    // Sub-animation 1 is the playing part, so Show leaves the main picture hidden and the second
    // splice hidden too.
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_TRUE(sprite->subs.GetHead()->IsVisible());
    EXPECT_FALSE(sprite->subs.GetTail()->IsVisible());

    // At rest nothing animates: the main picture comes back.
    Frame(30);
    // The one-shot has finished by now, so no splice is playing and Show restores the main
    // picture.
    sprite->Hide();
    sprite->Show();
    EXPECT_TRUE(sprite->IsVisible());
}

TEST_F(MultiAnimTest, SubAnimationsKeepTheirOffsetsAndPassContactsOn) {
    Recording* sprite = Make(kTwoSubs);
    MultiAnimGameSprite::SubAnimation* first = sprite->subs.GetHead();
    MultiAnimGameSprite::SubAnimation* second = sprite->subs.GetTail();
    // The section's position was taken before the sub-animations existed; placing the sprite
    // again brings them along.
    sprite->SetWorldPos(300, 40);
    // 300 - 5 and 40 + 7, from XOffset1 and YOffset1.
    EXPECT_EQ(first->WorldX(), 295);
    EXPECT_EQ(first->WorldY(), 47);
    // Without offset keys, sub-animation 2 sits exactly on the sprite's position.
    EXPECT_EQ(second->WorldX(), 300);
    EXPECT_EQ(second->WorldY(), 40);
    EXPECT_EQ(first->owner, sprite);

    sprite->SetTypeAll("DeadlySubstance");
    EXPECT_EQ(sprite->GetType(), "DeadlySubstance");
    EXPECT_EQ(first->GetType(), "DeadlySubstance");
    EXPECT_EQ(second->GetType(), "DeadlySubstance");
    // A contact on a sub-animation reaches the owner's OnCollision, where Recording logs it.
    first->OnCollision("Taxi", nullptr);
    EXPECT_EQ(sprite->contacts, std::vector<std::string>{"Taxi"});
}

// The cases are, in order: a splice at 0, splices out of order (9 before 4), a splice beyond the
// 12 frames, a splice at 12, and a missing sub picture. Only the first three are expected to warn
// about InsertAt. Each case must still end its one-shot exactly once.
TEST_F(MultiAnimTest, SplicePointsTheDataGetsWrongStillEndTheSequence) {
    struct Case {
        const char* keys;
        bool warned;
    } cases[] = {
        {"FileName1=HazB\\sub2.bmp\nCols1=2\nRows1=1\nNumImages1=2\nInsertAt1=0\n", true},
        {"FileName1=HazB\\sub2.bmp\nCols1=2\nRows1=1\nNumImages1=2\nInsertAt1=9\n"
         "FileName2=HazB\\sub3.bmp\nCols2=3\nRows2=1\nNumImages2=3\nInsertAt2=4\n",
         true},
        {"FileName1=HazB\\sub2.bmp\nCols1=2\nRows1=1\nNumImages1=2\nInsertAt1=40\n", true},
        {"FileName1=HazB\\sub2.bmp\nCols1=2\nRows1=1\nNumImages1=2\nInsertAt1=12\n", false},
        {"FileName1=HazB\\missing.bmp\nCols1=2\nRows1=1\nNumImages1=2\nInsertAt1=6\n", false},
    };
    for (const Case& c : cases) {
        KvLogCapture log;
        Recording* sprite = Make(c.keys);
        // Only warnings naming InsertAt count, so the missing-picture case may warn about its file
        // without failing.
        EXPECT_EQ(log.WarningsContaining("InsertAt") > 0, c.warned) << c.keys;
        sprite->SetAnimationDelayAll(10);
        sprite->StartSequence(true);
        Frame(40);
        EXPECT_FALSE(sprite->IsSequenceRunning()) << c.keys;
        EXPECT_EQ(sprite->sequenceEnds, 1) << c.keys;
        app->DeleteLevelObjects();
    }
}
