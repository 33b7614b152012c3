// The main loop: a fixed 10 ms schedule on absolute deadlines with the frame clock latched, no
// catch-up after a stall, fatal errors through OnAbort, and the frame rate the game divides by.
#include "lumen_fixture.h"

#include "lumen/frame_schedule.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "lumen/motion.h"
#include "tessel/kv_log.h"
#include "win32/tick_clock.h"

#include <stdexcept>

namespace {

TEST(FrameSchedule, FramesFallOnTheScheduleAndStallsReanchorWithoutCatchingUp) {
    struct Row {
        uint64_t now;
        uint64_t sleep;
        uint64_t frame;
    };
    const Row rows[] = {
        {1000, 0, 1000}, // the first frame at once
        {1003, 7, 1010}, // early: sleep to the deadline
        {1025, 0, 1020}, // late by less than a period: still the scheduled time
        {1065, 0, 1060}, // 35 ms behind: one frame, re-anchored on the 10 ms grid
        {1070, 0, 1070},
    };
    lumen::FrameSchedule schedule(10);
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        uint64_t sleep = 99;
        EXPECT_EQ(schedule.Next(rows[i].now, sleep), rows[i].frame) << i;
        EXPECT_EQ(sleep, rows[i].sleep) << i;
    }
}

class LoopApp : public RecordingApp {
public:
    std::vector<uint64_t> frameTimes;
    int stopAfter = 5;
    int stallAt = -1;
    int throwAt = -1;
    std::string aborted;
    void OnAnimate() override {
        frameTimes.push_back(GetTickCount64());
        EXPECT_EQ(GetTickCount64(), frameTimes.back()); // latched for the whole frame
        int n = static_cast<int>(frameTimes.size());
        if (n == stallAt) Sleep(35);
        if (n == throwAt) throw std::runtime_error("level 7 is broken: 100% sure");
        if (n >= stopAfter) LUMEN::Stop();
        RecordingApp::OnAnimate();
    }
    void OnAbort(KvString& message) override {
        aborted = static_cast<const char*>(message);
        KvLumenApp::OnAbort(message);
    }
};

class FrameLoopTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        app->UninitGraphics();
        app.reset();
        loop = std::make_unique<LoopApp>();
        ASSERT_TRUE(harness->OpenDisplay(*loop));
    }
    void TearDown() override {
        loop->UninitGraphics();
        loop.reset();
        app = std::make_unique<RecordingApp>();
        LumenTest::TearDown();
    }
    std::unique_ptr<LoopApp> loop;
};

TEST_F(FrameLoopTest, FramesAreTenMillisecondsApartAndAStallDropsFrames) {
    loop->stopAfter = 6;
    loop->stallAt = 3;
    EXPECT_EQ(loop->Execute(), 0);
    ASSERT_EQ(loop->frameTimes.size(), 6u);
    std::vector<uint64_t> steps;
    for (size_t i = 1; i < loop->frameTimes.size(); ++i)
        steps.push_back(loop->frameTimes[i] - loop->frameTimes[i - 1]);
    EXPECT_EQ(steps, std::vector<uint64_t>({10, 10, 30, 10, 10})); // 35 ms lost: one frame, on the grid
    for (uint64_t t : loop->frameTimes) EXPECT_EQ(t % 10, loop->frameTimes[0] % 10);
}

TEST_F(FrameLoopTest, AnExceptionOutOfAFrameReachesOnAbortAndEndsTheLoopWithStatusOne) {
    loop->stopAfter = 100;
    loop->throwAt = 2;
    EXPECT_EQ(loop->Execute(), 1);
    EXPECT_EQ(loop->frameTimes.size(), 2u);
    EXPECT_EQ(loop->aborted, "level 7 is broken: 100% sure");
}

TEST_F(FrameLoopTest, QuitEndsTheLoopAndExposeRedraws) {
    loop->stopAfter = 100;
    lumen::InputEvent expose;
    expose.type = lumen::InputType::Expose;
    lumen::InputEvent quit;
    quit.type = lumen::InputType::Quit;
    harness->Queue(expose);
    harness->Queue(quit);
    int presents = stub::Presents();
    EXPECT_EQ(loop->Execute(), 0);
    EXPECT_EQ(loop->frameTimes.size(), 1u);
    EXPECT_EQ(loop->log.front(), "redraw");
    EXPECT_GE(stub::Presents(), presents + 2); // the expose and the frame
}

TEST_F(LumenTest, FramesPerSecondIsAHundredUntilMeasuredAndNeverZero) {
    EXPECT_EQ(LUMEN::FramesPerSecond(), 100);
    Step(50);
    EXPECT_EQ(LUMEN::FramesPerSecond(), 100);
    Step(150);
    EXPECT_EQ(LUMEN::FramesPerSecond(), 100);
    app->flipEachFrame = false;
    Step(300); // three seconds without a drawn frame
    EXPECT_EQ(LUMEN::FramesPerSecond(), 1);
}

TEST_F(LumenTest, ASpriteFlipFromInsideAFlipReturnsWithAWarning) {
    struct Nested : KvSprite {
        int draws = 0;
        void DrawToBack() override {
            ++draws;
            LUMEN::SpriteFlip();
        }
    } nested;
    KvResetWarnOnce();
    KvLogCapture log;
    Step(2);
    EXPECT_EQ(nested.draws, 2);
    EXPECT_GE(log.Warnings(), 1);
}

TEST_F(LumenTest, TheFirstFlipSeesNoTimeAndLaterStepsAreCapped) {
    KvSprite s;
    s.SetVelocity(1000, 0);
    Step();
    EXPECT_EQ(s.ScreenX(), 0);
    harness->Advance(1000); // a long load: one step of at most the kernel's longest
    Step();
    EXPECT_EQ(s.ScreenX(), 1000 * lumen::kMaxStepMs / 1000);
}

TEST_F(LumenTest, AnExceptionInsideAFlipLeavesTheKernelUsable) {
    stub::AddPicture("dot", Solid(4, 4, 0xFFFFFFFFu));
    struct Throwing : KvSprite {
        int throwsLeft = 1;
        void DrawToBack() override {
            if (throwsLeft-- > 0) throw "a broken level object";
            KvSprite::DrawToBack();
        }
    } s;
    ASSERT_TRUE(s.InitKeyed("dot", false));
    EXPECT_THROW(Step(), const char*);
    Step();
    EXPECT_EQ(Screen(1, 1), 0xFFFFFFFFu);
    uint64_t now = GetTickCount64(); // not latched any more: the clock runs on
    harness->Advance(5);
    EXPECT_EQ(GetTickCount64(), now + 5);
}

} // namespace
