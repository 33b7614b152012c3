// Radar scramblers: who is in range, the shared on/off cycle that forces one thrust at a time, the
// release when the cab leaves every range, and the class-wide values read afresh per level.
#include "hazards_fixture.h"

#include "hazards/radar_scrambler.h"
#include "level_objects_fixture.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace hazardtest {
namespace {

const char* const kPicture = "Filename=Art\\Zizaz7\\Factory\\scrambler.png\nCols=4\nRows=1\nNumImages=4\n";

std::string Scrambler(const char* name, int x, int y,
                      const std::string& keys = "Range=300\nOnTime=800\nOffTime=2500\n") {
    return std::string("[") + name + "]\nType=RadarScrambler\n" + kPicture + "XPos=" + std::to_string(x) +
           "\nYPos=" + std::to_string(y) + "\n" + keys + "\n";
}

class ScramblerTest : public HazardTest {
protected:
    // The level entered and the cab flown for more than half a second, far from every range.
    bool PlayScramblers(const std::string& sections) {
        if (!Play(sections)) return false;
        for (int i = 0; i < 60; ++i) FrameWithCabAt(750, 60);
        return true;
    }
    // One frame with the cab held still at (x, y) before it.
    void FrameWithCabAt(int x, int y) {
        PlaceCab(x, y);
        Frame();
    }
    static std::unique_ptr<RADAR_SCRAMBLER> Make(const std::string& keys) {
        return std::make_unique<RADAR_SCRAMBLER>(Section(kPicture + keys));
    }
};

TEST_F(ScramblerTest, TheCabIsInRangeStrictlyInsideWhileFlyingForHalfASecond) {
    // The scrambler's centre is (432, 332).
    ASSERT_TRUE(Play(Scrambler("S", 400, 300)));
    RADAR_SCRAMBLER* s = First<RADAR_SCRAMBLER>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bit, 1u);
    EXPECT_EQ(s->GetType(), "Land");
    struct Case {
        const char* what;
        int x, y;
        bool landed;
        int flownMs;
        bool inRange;
    } cases[] = {
        {"299 px to the left", 133, 332, false, 1000, true},
        {"exactly 300 px above", 432, 32, false, 1000, false},
        {"(180, 240): exactly 300 px", 612, 572, false, 1000, false},
        {"(180, 239)", 612, 571, false, 1000, true},
        {"landed", 133, 332, true, 1000, false},
        {"lifted off 499 ms ago", 133, 332, false, 499, false},
        {"lifted off 500 ms ago", 133, 332, false, 500, true},
    };
    for (const Case& c : cases) {
        PlaceCab(c.x, c.y);
        app->m_landed = c.landed;
        app->m_flightTimer.Restart();
        harness->Advance(c.flownMs);
        s->Update();
        EXPECT_EQ((RADAR_SCRAMBLER::inRange & s->bit) != 0, c.inRange) << c.what;
        app->m_landed = false;
    }
}

TEST_F(ScramblerTest, EachForcingBurstHoldsOneThrustTwoChancesInSevenButDownOne) {
    ASSERT_TRUE(PlayScramblers(Scrambler("S", 400, 300)));
    RADAR_SCRAMBLER* s = First<RADAR_SCRAMBLER>();
    struct Case {
        int draw;   // RandomRange(0, 6)
        int vx, vy; // signs of the cab's velocity afterwards
    } cases[] = {{0, -1, 0}, {1, -1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 0, -1}, {5, 0, -1}, {6, 0, 1}};
    for (const Case& c : cases) {
        FrameWithCabAt(200, 332);
        PlaceCab(200, 332);
        RADAR_SCRAMBLER::forcing = false;
        s->interval = 0;
        ForgetPlays();
        {
            lvltest::RandomScript script;
            script.Range(c.draw, 0, 6);
            s->Update();
        }
        EXPECT_TRUE(RADAR_SCRAMBLER::forcing) << c.draw;
        EXPECT_EQ(s->interval, 800u) << c.draw;
        EXPECT_EQ(PlaysOf("Radar Scrambler").size(), 1u) << c.draw;
        Frame(10);
        const int vx = app->m_taxi.GetXVelocity();
        const int vy = app->m_taxi.GetYVelocity();
        EXPECT_EQ((vx > 0) - (vx < 0), c.vx) << c.draw;
        EXPECT_EQ((vy > 0) - (vy < 0), c.vy) << c.draw;
    }
}

TEST_F(ScramblerTest, TheCycleForcesForOnTimeAndReleasesForOffTime) {
    ASSERT_TRUE(PlayScramblers(Scrambler("S", 400, 300)));
    ForgetPlays();
    // On for 800 ms, then off for 2500 to 2700 ms, each counted from the switching step.
    const std::vector<uint64_t> bursts = HeardAt("Radar Scrambler", 3, 1200, [&] { PlaceCab(200, 332); });
    ASSERT_EQ(bursts.size(), 3u);
    ExpectGaps(bursts, 3300, 3520);
}

TEST_F(ScramblerTest, TheFirstScramblerRunsTheCycleForTheCabInTheSecondsRange) {
    ASSERT_TRUE(PlayScramblers(Scrambler("S1", 100, 400) + Scrambler("S2", 600, 100)));
    const std::vector<RADAR_SCRAMBLER*> all = All<RADAR_SCRAMBLER>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->bit, 1u);
    EXPECT_EQ(all[1]->bit, 2u);
    ForgetPlays();
    ASSERT_TRUE(FrameUntil([&] {
        PlaceCab(632, 332); // near S2 only
        return !PlaysOf("Radar Scrambler").empty();
    }));
    EXPECT_EQ(RADAR_SCRAMBLER::inRange, 2u);
    EXPECT_TRUE(RADAR_SCRAMBLER::forcing);
}

TEST_F(ScramblerTest, LeavingEveryRangeReleasesAtOnceAndTheNextSwitchIsARelease) {
    ASSERT_TRUE(PlayScramblers(Scrambler("S", 400, 300)));
    ASSERT_TRUE(FrameUntil([&] {
        PlaceCab(200, 332);
        return RADAR_SCRAMBLER::forcing;
    }));
    // Out of range: no thrust any more, but the phase is kept.
    FrameWithCabAt(750, 60);
    Frame();
    const int vx = app->m_taxi.GetXVelocity();
    const int vy = app->m_taxi.GetYVelocity();
    Frame(20);
    EXPECT_EQ(app->m_taxi.GetXVelocity(), vx);
    EXPECT_EQ(app->m_taxi.GetYVelocity(), vy);
    EXPECT_EQ(RADAR_SCRAMBLER::inRange, 0u);
    EXPECT_TRUE(RADAR_SCRAMBLER::forcing);

    // Back in range after the on time: the next switch ends the phase, silently.
    harness->Advance(1000);
    ForgetPlays();
    FrameWithCabAt(200, 332);
    FrameWithCabAt(200, 332);
    EXPECT_FALSE(RADAR_SCRAMBLER::forcing);
    EXPECT_TRUE(PlaysOf("Radar Scrambler").empty());
    for (int i = 0; i < 240; ++i) FrameWithCabAt(200, 332);
    EXPECT_TRUE(PlaysOf("Radar Scrambler").empty()); // not before OffTime has passed
}

TEST_F(ScramblerTest, TheFirstNonZeroValuesHoldUntilTheLastScramblerGoes) {
    {
        auto a = Make("Range=0\nOnTime=100\nOffTime=0\n");
        auto b = Make("Range=250\nOnTime=900\nOffTime=2000\n");
        EXPECT_EQ(RADAR_SCRAMBLER::Range, 250u);
        EXPECT_EQ(RADAR_SCRAMBLER::OnTime, 100u);
        EXPECT_EQ(RADAR_SCRAMBLER::OffTime, 2000u);
        EXPECT_GE(a->interval, 1000u);
        EXPECT_LE(a->interval, 1300u);
    }
    EXPECT_EQ(RADAR_SCRAMBLER::InstanceCount(), 0);
    EXPECT_EQ(RADAR_SCRAMBLER::Range, 0u);
    EXPECT_FALSE(RADAR_SCRAMBLER::forcing);
    auto c = Make("Range=40\n");
    EXPECT_EQ(RADAR_SCRAMBLER::Range, 40u);
    EXPECT_EQ(RADAR_SCRAMBLER::OnTime, 0u);
}

TEST_F(ScramblerTest, MoreThanThirtyTwoScramblersRepeatTheBits) {
    std::vector<std::unique_ptr<RADAR_SCRAMBLER>> all;
    for (int i = 0; i < 34; ++i) all.push_back(Make(""));
    EXPECT_EQ(all[0]->bit, 1u);
    EXPECT_EQ(all[31]->bit, 0x80000000u);
    EXPECT_EQ(all[32]->bit, 1u);
    EXPECT_EQ(all[33]->bit, 2u);
}

TEST_F(ScramblerTest, ExtremeValuesNeitherOverflowNorStopTheGame) {
    // A range beyond any distance, and times beyond any game.
    ASSERT_TRUE(PlayScramblers(
        Scrambler("S", 400, 300, "Range=4294967295\nOnTime=4294967295\nOffTime=4294967295\n")));
    RADAR_SCRAMBLER* s = First<RADAR_SCRAMBLER>();
    FrameWithCabAt(750, 60);
    EXPECT_EQ(RADAR_SCRAMBLER::inRange, 1u);
    RADAR_SCRAMBLER::forcing = true;
    s->interval = 0;
    s->Update();
    EXPECT_FALSE(RADAR_SCRAMBLER::forcing);
    EXPECT_GE(s->interval, unsigned(INT_MAX - 200));
    Frame(10);
    EXPECT_EQ(app->CurrentState(), PLAYING);
}

} // namespace
} // namespace hazardtest
