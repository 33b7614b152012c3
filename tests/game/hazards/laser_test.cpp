// Lasers: the retracted start, the cycle of slide out, stay out, snap back and stay in with the
// listed objects switched, the warning sound by horizontal distance, the pause, and missing times.
#include "hazards_fixture.h"

#include "level_objects/activatable_game_sprite.h"
#include "hazards/laser.h"

#include <memory>
#include <string>

namespace hazardtest {
namespace {

// Two images in two columns of one row; every laser in these tests uses this picture.
const char* const kPicture = "Filename=Art\\Common\\laser.png\nCols=2\nRows=1\nNumImages=2\n";

std::string
LaserLevel(const std::string& keys = "Direction=Down\nOffTime=500\nMoveTime=300\nPauseTime=400\n") {
    // The laser at (400, 200) switches, through its Activate list, Hot1, a DeadlySubstance at the
    // same spot, and Hot2, a plain sprite at x 600.
    return std::string("[Laser1]\nType=Laser\n") + kPicture + "XPos=400\nYPos=200\nActivate=Hot1, Hot2\n" +
           keys +
           "\n[Hot1]\nType=ActivatableSprite\nId=Hot1\nInGameType=DeadlySubstance\n"
           "Filename=Art\\Common\\laser_hot.png\nXPos=400\nYPos=200\n\n"
           "[Hot2]\nType=ActivatableSprite\nId=Hot2\nFilename=Art\\Common\\laser_hot.png\nXPos=600\nYPos="
           "200\n";
}

class LaserTest : public HazardTest {
protected:
    bool PlayLaser(const std::string& keys = "Direction=Down\nOffTime=500\nMoveTime=300\nPauseTime=400\n") {
        // A level that fails to start, or any of the three objects not found, gives false, so
        // ASSERT_TRUE stops before a null member is used.
        if (!Play(LaserLevel(keys))) return false;
        laser = First<LASER>();
        hot1 = ActivatableGameSprite::Find("Hot1");
        hot2 = ActivatableGameSprite::Find("Hot2");
        return laser && hot1 && hot2;
    }
    // The time of the first frame on which the predicate holds.
    template <class Predicate> uint64_t When(Predicate done) {
        // At most 500 frames; on a timeout the failure is recorded and the clock is still
        // returned.
        EXPECT_TRUE(FrameUntil(done, 500));
        return harness->Now();
    }

    LASER* laser = nullptr;
    ActivatableGameSprite* hot1 = nullptr;
    ActivatableGameSprite* hot2 = nullptr;
};

TEST_F(LaserTest, TheBeamStartsInByItsHeightAwayFromItsDirection) {
    struct Case {
        const char* direction;
        bool down;
        int y;
    } cases[] = {
        {"Down", true, 72}, {"down", true, 72}, {"Up", false, 328}, {"", false, 328}, {"Left", false, 328}};
    // "Down" and "down" both count as down, while an empty or "Left" direction does not. The
    // retracted beam sits one beam height (128) from YPos, away from its direction: 200 - 128 = 72
    // going down and 200 + 128 = 328 otherwise.
    for (const Case& c : cases) {
        LASER l(Section(std::string(kPicture) + "XPos=400\nYPos=200\nDirection=" + c.direction));
        EXPECT_EQ(l.down, c.down) << c.direction;
        EXPECT_EQ(l.WorldY(), c.y) << c.direction;
        EXPECT_EQ(l.WorldX(), 400) << c.direction;
        EXPECT_FALSE(l.extended) << c.direction;
        EXPECT_TRUE(l.IsAnimating()) << c.direction;
    }
}

TEST_F(LaserTest, ACycleSlidesOutStaysOutSnapsBackAndStaysIn) {
    ASSERT_TRUE(PlayLaser());
    // The level start switched the listed objects off without moving the beam.
    EXPECT_FALSE(hot1->IsVisible());
    EXPECT_FALSE(hot2->IsVisible());
    EXPECT_EQ(laser->WorldY(), 72);
    // Restart begins the timing afresh, so t0 marks the start of the first OffTime.
    laser->Restart();
    const uint64_t t0 = harness->Now();

    for (int cycle = 0; cycle < 2; ++cycle) {
        // In for OffTime, then a 300 ms slide with the listed objects on from its start.
        const uint64_t slide = When([&] { return laser->IsMoving(); });
        EXPECT_TRUE(hot1->IsVisible());
        EXPECT_TRUE(hot2->IsVisible());
        const uint64_t out = When([&] { return laser->extended; });
        EXPECT_EQ(laser->WorldY(), 200);
        // Each upper bound leaves 20 ms for the frame on which the change is first seen.
        EXPECT_GE(out - slide, 300u);
        EXPECT_LE(out - slide, 320u);
        // Out for PauseTime from the slide's end, then back at once, objects off.
        const uint64_t in = When([&] { return !laser->extended; });
        EXPECT_EQ(laser->WorldY(), 72);
        EXPECT_FALSE(hot1->IsVisible());
        EXPECT_FALSE(hot2->IsVisible());
        EXPECT_GE(in - out, 400u);
        EXPECT_LE(in - out, 420u);
        if (cycle == 0) {
            EXPECT_GE(slide - t0, 500u);
            EXPECT_LE(slide - t0, 520u);
        }
        const uint64_t next = When([&] { return laser->IsMoving(); });
        EXPECT_GE(next - in, 500u);
        EXPECT_LE(next - in, 520u);
        When([&] { return laser->extended; });
        When([&] { return !laser->extended; });
    }
}

TEST_F(LaserTest, AnUpwardBeamSlidesUp) {
    ASSERT_TRUE(PlayLaser("Direction=Up\nOffTime=100\nMoveTime=100\nPauseTime=100\n"));
    EXPECT_EQ(laser->WorldY(), 328);
    When([&] { return laser->extended; });
    EXPECT_EQ(laser->WorldY(), 200);
    When([&] { return !laser->extended; });
    EXPECT_EQ(laser->WorldY(), 328);
}

TEST(LaserVolumeTest, FallsWithTheHorizontalDistance) {
    struct Case {
        long long dx;
        int volume;
    } cases[] = {{0, 0},        {100, -416},   {800, -3333},   {1600, -6666},
                 {2399, -9994}, {2400, -9999}, {2401, -10000}, {1LL << 40, -10000}};
    // The cases follow a linear fall of 10000 over 2400 units of distance, floored at -10000. For
    // example, 800 gives -10000 * 800 / 2400 = -3333, and anything past 2400, up to 2^40, stays at
    // -10000.
    for (const Case& c : cases) EXPECT_NEAR(LASER::VolumeAt(c.dx), c.volume, 1) << c.dx;
    EXPECT_EQ(LASER::VolumeAt(0), 0);
    EXPECT_EQ(LASER::VolumeAt(800), -3333);
}

TEST_F(LaserTest, TheSlideIsHeardOnlyWithTheCabLevelWithTheBeam) {
    ASSERT_TRUE(PlayLaser());
    // The extended span is y 200 to 328 (both ends included); the beam's centre x is 406.
    struct Case {
        int cabY;
        int cabX;
        bool heard;
        int volume;
    } cases[] = {{264, 506, true, -416}, {200, 506, true, -416}, {328, 306, true, -416},
                 {199, 506, false, 0},   {329, 506, false, 0},   {264, 790, true, -1599}};
    // Only the cab's y must lie within 200..328; x sets the volume through its distance from the
    // beam's centre x 406. For example, x 790 gives dx 384 and -1599, and the pan stays 0 either
    // way.
    for (const Case& c : cases) {
        // Just before the slide: the next step starts it.
        ASSERT_TRUE(FrameUntil([&] { return !laser->extended && !laser->IsMoving(); }, 500));
        // Advancing 600 ms passes the 500 ms OffTime, so the very next frame begins the slide with
        // the cab already placed.
        harness->Advance(600);
        PlaceCab(c.cabX, c.cabY);
        // Setting the mark here keeps the previous case's plays out of this case's count.
        ForgetPlays();
        Frame();
        ASSERT_TRUE(laser->IsMoving()) << c.cabY;
        const auto plays = PlaysOf("Laser");
        ASSERT_EQ(plays.size(), c.heard ? 1u : 0u) << c.cabY;
        if (c.heard) {
            EXPECT_NEAR(plays[0].volume, c.volume, 1) << c.cabX;
            EXPECT_EQ(plays[0].pan, 0);
        }
        // The cab goes back to the start point, clear of the beam's span, while the beam finishes
        // sliding out.
        PlaceCab(80, 90);
        FrameUntil([&] { return laser->extended; }, 100);
    }
}

TEST_F(LaserTest, APauseFreezesTheCycle) {
    ASSERT_TRUE(PlayLaser());
    laser->Restart();
    // Assuming 10 ms frames, 30 of them spend 300 ms of the 500 ms OffTime before the pause.
    Frame(30);
    app->ChangeState(PAUSED);
    // The paused frames cover far more than the remaining OffTime, so a beam that slid out here
    // would show the clock ran during the pause.
    Frame(200);
    EXPECT_FALSE(laser->IsMoving());
    EXPECT_EQ(laser->WorldY(), 72);
    app->ChangeState(PLAYING);
    const uint64_t resumed = harness->Now();
    const uint64_t slide = When([&] { return laser->IsMoving(); });
    // 300 ms had passed before the pause: 200 more after it.
    EXPECT_GE(slide - resumed, 190u);
    EXPECT_LE(slide - resumed, 220u);
}

TEST_F(LaserTest, WithoutTimesTheBeamFlickersOutAndInOnItsOwn) {
    ASSERT_TRUE(PlayLaser("Direction=Down\n"));
    int outs = 0;
    int ins = 0;
    bool was = laser->extended;
    // With no times given, the beam must toggle on its own, and it is only ever seen at its two
    // ends, 72 and 200.
    for (int i = 0; i < 40; ++i) {
        Frame();
        // A change to extended counts as an out, and a change back counts as an in.
        if (laser->extended != was) (laser->extended ? outs : ins)++;
        was = laser->extended;
        EXPECT_TRUE(laser->WorldY() == 72 || laser->WorldY() == 200) << laser->WorldY();
    }
    EXPECT_GE(outs, 5);
    EXPECT_GE(ins, 5);
    EXPECT_EQ(app->CurrentState(), PLAYING);
}

} // namespace
} // namespace hazardtest
