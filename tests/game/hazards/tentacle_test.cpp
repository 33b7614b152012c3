// Tentacles: the strike every Pause ms, its sound by Sound, silence off screen, the shared roar
// and screen shake at the start of play and every 20 s, deadly in every part.

#include "hazards_fixture.h"

#include "hazards/tentacle.h"
#include "null/null_audio_device.h"

#include <string>
#include <vector>

using hazardtest::HazardTest;
using hazardtest::Section;

namespace {

// Each test builds tentacles with Make and watches the null audio device's recorded plays; SetUp
// gives the pictures that the sections below name, the arm strip and the strike strip that
// FileName1 adds.
class TentacleTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Picture("HazB\\arm.bmp", 64, 40);
        Picture("HazB\\strike.bmp", 72, 40, 0xC03030);
    }

    // The keys go last, after XPos, YPos and AnimDelay; the default x of 100 puts the arm on
    // screen, and the off-screen test passes 5000 instead.
    TENTACLE* Make(const std::string& keys, int x = 100) {
        return Add(new TENTACLE(Section("Filename=HazB\\arm.bmp\nCols=4\nRows=1\nNumImages=4\nXPos=" +
                                        std::to_string(x) + "\nYPos=100\nAnimDelay=10\n" + keys)));
    }

    // When the plays of sounds whose name contains text started, since the test began.
    std::vector<uint64_t> PlayTimes(const std::string& text) const {
        // Start times come back in the order the device recorded the plays, so "Monster Tentacle"
        // gathers every strike sound whatever its number.
        std::vector<uint64_t> times;
        for (const auto& p : harness->Audio()->Plays())
            if (p.sound.find(text) != std::string::npos) times.push_back(p.startMs);
        return times;
    }
};

} // namespace

// Sound is held to 0..2 and picks file Sound + 1: 5 gives 2 and "Monster Tentacle 3", while -1 or
// no key gives 0 and "Monster Tentacle 1".
TEST_F(TentacleTest, TheStrikeSoundFollowsSound) {
    struct Case {
        const char* keys;
        int sound;
        const char* file;
    } cases[] = {
        {"Sound=5", 2, "Monster Tentacle 3"},  {"Sound=2", 2, "Monster Tentacle 3"},
        {"Sound=1", 1, "Monster Tentacle 2"},  {"Sound=0", 0, "Monster Tentacle 1"},
        {"Sound=-1", 0, "Monster Tentacle 1"}, {"", 0, "Monster Tentacle 1"},
    };
    for (const Case& c : cases) {
        TENTACLE* arm = Make(std::string("Pause=50\n") + c.keys);
        EXPECT_EQ(arm->Sound, c.sound) << c.keys;
        arm->OnLevelStart();
        ClearPlays();
        // With Pause=50 these steps hold one strike, and the second check proves no other strike
        // sound played beside the expected file.
        Steps(6);
        EXPECT_EQ(Plays(c.file), 1) << c.keys;
        EXPECT_EQ(Plays("Monster Tentacle"), 1) << c.keys;
        // Deleting the level objects each time keeps one case's tentacle from striking in the
        // next.
        app->DeleteLevelObjects();
    }
}

TEST_F(TentacleTest, StrikesComePauseAfterLevelStartAndPauseAfterEachStrikeEnds) {
    TENTACLE* arm =
        Make("Pause=200\nFileName1=HazB\\strike.bmp\nCols1=3\nRows1=1\nNumImages1=3\nInsertAt1=2\n");
    arm->OnLevelStart();
    const uint64_t start = Now();
    Steps(1);
    EXPECT_FALSE(arm->IsSequenceRunning());
    ASSERT_TRUE(StepUntil([&] { return arm->IsSequenceRunning(); }, 100));
    std::vector<uint64_t> strikes = PlayTimes("Monster Tentacle");
    ASSERT_EQ(strikes.size(), 1u);
    // The first strike comes exactly Pause, 200 ms, after OnLevelStart.
    EXPECT_EQ(strikes[0] - start, 200u);

    ASSERT_TRUE(StepUntil([&] { return !arm->IsSequenceRunning(); }, 100));
    const uint64_t ended = Now();
    ASSERT_TRUE(StepUntil([&] { return arm->IsSequenceRunning(); }, 100));
    strikes = PlayTimes("Monster Tentacle");
    ASSERT_EQ(strikes.size(), 2u);
    // The end is seen at the frame after the last image; the next strike is Pause after it.
    EXPECT_GE(strikes[1] - ended, 190u);
    // A 10 ms margin each way allows for the frame in which the end of the sequence is noticed.
    EXPECT_LE(strikes[1] - ended, 210u);
}

TEST_F(TentacleTest, DeadlyInEveryPartWhetherItStrikesOrRests) {
    TENTACLE* arm =
        Make("Pause=0\nFileName1=HazB\\strike.bmp\nCols1=3\nRows1=1\nNumImages1=3\nInsertAt1=2\n");
    // The strike picture becomes one sub-part, and both it and the arm keep the deadly type while
    // resting and while striking.
    ASSERT_EQ(arm->subs.GetCount(), 1);
    EXPECT_EQ(arm->GetType(), "DeadlySubstance");
    EXPECT_EQ(arm->subs.GetHead()->GetType(), "DeadlySubstance");
    arm->OnLevelStart();
    Steps(4);
    EXPECT_TRUE(arm->IsSequenceRunning());
    EXPECT_EQ(arm->GetType(), "DeadlySubstance");
    EXPECT_EQ(arm->subs.GetHead()->GetType(), "DeadlySubstance");
    EXPECT_FALSE(arm->HideWhilePaused());
}

TEST_F(TentacleTest, OffScreenItStrikesSilentlyButTheRoarComesAnyway) {
    TENTACLE* arm = Make("Pause=50", 5000);
    arm->OnLevelStart();
    ClearPlays();
    Steps(1);
    // The shared roar plays on the first step even though the arm is far off screen, while its
    // strike sound never plays.
    EXPECT_EQ(Plays("Monster.ogg"), 1);
    ASSERT_TRUE(StepUntil([&] { return arm->IsSequenceRunning(); }, 10));
    EXPECT_EQ(Plays("Monster Tentacle"), 0);
}

TEST_F(TentacleTest, ThreeTentaclesShakeTheScreenOnceAtTheStartAndOnceEvery20Seconds) {
    TENTACLE* arms[3] = {Make("Pause=100000", 100), Make("Pause=100000", 300), Make("Pause=100000", 500)};
    for (TENTACLE* arm : arms) arm->OnLevelStart();
    ClearPlays();
    Steps(1);
    // Three arms still give one roar at the start of play.
    EXPECT_EQ(Plays("Monster.ogg"), 1);
    Steps(10);
    EXPECT_EQ(Plays("Monster.ogg"), 1);
    harness->Advance(19900);
    Steps(1);
    // 19900 ms plus the earlier steps passes 20 s: the second roar.
    EXPECT_EQ(Plays("Monster.ogg"), 2);
    Steps(10);
    harness->Advance(19800);
    Steps(1);
    // 19800 ms plus ten steps after the second roar falls short of 20 s, and the next 200 ms
    // brings the third.
    EXPECT_EQ(Plays("Monster.ogg"), 2);
    harness->Advance(200);
    Steps(1);
    EXPECT_EQ(Plays("Monster.ogg"), 3);
}

TEST_F(TentacleTest, PausingTheGameHoldsTheStrike) {
    TENTACLE* arm = Make("Pause=100");
    arm->OnLevelStart();
    Steps(2);
    // While the tick count is paused, the 1000 ms advance does not count towards Pause, so no
    // strike comes until the steps after the resume.
    KvTickCount::PauseAll();
    harness->Advance(1000);
    Steps(3);
    EXPECT_FALSE(arm->IsSequenceRunning());
    KvTickCount::ResumeAll();
    Steps(5);
    EXPECT_FALSE(arm->IsSequenceRunning());
    ASSERT_TRUE(StepUntil([&] { return arm->IsSequenceRunning(); }, 10));
}
