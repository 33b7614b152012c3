// Space guards: shadowing the cab along one axis, the attack when a passenger asks to go up (the
// spiral in, the circle at the nearest world edge, wrapping worlds), its sounds, and the reset at
// the next entry into play.
#include "hazards_fixture.h"

#include "hazards/space_guard.h"
#include "lumen/lumen.h"

#include <cmath>
#include <string>

namespace hazardtest {
namespace {

std::string Guard(const char* name, int x, int y, const char* direction) {
    return std::string("[") + name +
           "]\nType=SpaceGuard\nFilename=Art\\DAZERIRED\\guard.png\nCols=4\nRows=1\n" +
           "NumImages=4\nXPos=" + std::to_string(x) + "\nYPos=" + std::to_string(y) + "\n" +
           (direction ? std::string("Direction=") + direction + "\n" : std::string()) + "\n";
}

class GuardTest : public HazardTest {
protected:
    // Frames with the cab held still at (x, y).
    void HoldCab(int x, int y, int frames) {
        for (int i = 0; i < frames; ++i) {
            PlaceCab(x, y);
            Frame();
        }
    }
    double Distance(const SPACE_GUARD* g) const {
        const double dx = g->WorldXCenter() - app->m_taxi.WorldXCenter();
        const double dy = g->WorldYCenter() - app->m_taxi.WorldYCenter();
        return std::sqrt(dx * dx + dy * dy);
    }
};

TEST_F(GuardTest, AGuardShadowsTheCabAlongItsAxis) {
    // The horizontal guard's centre is (420, 60).
    ASSERT_TRUE(Play(Guard("H", 400, 40, "X") + Guard("V", 700, 250, "x")));
    SPACE_GUARD* h = All<SPACE_GUARD>()[0];
    SPACE_GUARD* v = All<SPACE_GUARD>()[1];
    EXPECT_FALSE(h->alongY);
    EXPECT_TRUE(v->alongY); // only "X" itself makes a horizontal guard
    EXPECT_EQ(h->GetType(), "Land");
    struct Case {
        int cabX, cabY;
        int x; // the horizontal guard's centre x
    } cases[] = {
        {100, 70, 420 - 150}, // 10 px from its line: 500 px, capped at 150
        {300, 160, 420 - 50}, // 100 px away: 50 px towards the cab
        {415, 65, 415},       // a step would pass the cab: the guard stops at the cab's x
        {690, 400, 420 + 14}, // 340 px away: 14 px
    };
    for (const Case& c : cases) {
        PlaceCab(c.cabX, c.cabY);
        h->Update();
        EXPECT_EQ(h->WorldXCenter(), c.x) << c.cabX << ", " << c.cabY;
        EXPECT_EQ(h->WorldYCenter(), 60);
    }
}

TEST_F(GuardTest, TheStepGrowsAsTheCabNearsTheLine) {
    ASSERT_TRUE(Play(Guard("H", 400, 40, "X")));
    SPACE_GUARD* h = First<SPACE_GUARD>();
    struct Case {
        int d;
        int step;
    } cases[] = {{10, 150}, {33, 150}, {34, 147}, {100, 50}, {250, 20}, {5001, 0}};
    for (const Case& c : cases) {
        PlaceCab(100, 60 + c.d);
        h->Update();
        EXPECT_EQ(420 - h->WorldXCenter(), c.step) << c.d;
    }
    // On the line (d = 0) the guard stays where the last step put it.
    PlaceCab(100, 110);
    h->Update();
    const int x = h->WorldXCenter();
    PlaceCab(700, 60);
    h->Update();
    EXPECT_EQ(h->WorldXCenter(), x);
}

TEST_F(GuardTest, AVerticalGuardStepsAtMost135) {
    ASSERT_TRUE(Play(Guard("V", 700, 250, nullptr)));
    SPACE_GUARD* v = First<SPACE_GUARD>();
    PlaceCab(710, 500);
    v->Update();
    EXPECT_EQ(v->WorldYCenter(), 270 + 135);
    EXPECT_EQ(v->WorldXCenter(), 720);
    PlaceCab(620, 300);
    v->Update();
    EXPECT_EQ(v->WorldYCenter(), 300); // 50 px step, stopped at the cab's y
}

TEST_F(GuardTest, UpPleaseStartsTheAttackSpiralInThenCircleAtTheNearestEdge) {
    ASSERT_TRUE(Play(Guard("H", 40, 20, "X")));
    SPACE_GUARD* g = First<SPACE_GUARD>();
    ForgetPlays();
    app->SetPanelMessage(" UP PLEASE!");
    // The cab at (400, 272): the nearest edge is the bottom, 49 px kept free: 544 - 49 - 272 = 223.
    HoldCab(400, 272, 1);
    EXPECT_TRUE(g->attacking);
    EXPECT_TRUE(g->angleSet);
    EXPECT_EQ(PlaysOf("Onslaught power up").size(), 1u);
    const double start = Distance(g);
    HoldCab(400, 272, 10);
    // 2 px closer per step, and up to a pixel more where the place is truncated.
    EXPECT_LT(Distance(g), start - 19);
    EXPECT_GT(Distance(g), start - 31);
    ASSERT_TRUE(FrameUntil([&] {
        PlaceCab(400, 272);
        return g->radiusReached;
    }));
    HoldCab(400, 272, 90);
    EXPECT_NEAR(Distance(g), 223, 1.5);
    // One degree per step, clockwise on screen.
    const double a0 = std::atan2(g->WorldYCenter() - 272.0, g->WorldXCenter() - 400.0);
    HoldCab(400, 272, 10);
    const double a1 = std::atan2(g->WorldYCenter() - 272.0, g->WorldXCenter() - 400.0);
    EXPECT_NEAR(std::remainder(a1 - a0, 2 * M_PI), 10 * M_PI / 180, 0.02);

    // The words change: the guard goes on attacking until the next entry into play.
    app->SetPanelMessage("   THANKS!");
    HoldCab(400, 272, 5);
    EXPECT_TRUE(g->attacking);
    g->OnPlayStart();
    EXPECT_FALSE(g->attacking);
    EXPECT_FALSE(g->angleSet);
    EXPECT_FALSE(g->radiusReached);
    HoldCab(400, 272, 2);
    EXPECT_FALSE(g->attacking);
    EXPECT_EQ(g->WorldYCenter(), 40); // patrolling from home again
}

TEST_F(GuardTest, AGuardThatStartsCloseIsPutOutAtOnce) {
    ASSERT_TRUE(Play(Guard("H", 380, 230, "X")));
    SPACE_GUARD* g = First<SPACE_GUARD>();
    app->SetPanelMessage(" UP PLEASE!");
    HoldCab(400, 320, 1); // the guard's centre is 70 px away, the nearest edge 175 px
    EXPECT_TRUE(g->radiusReached);
    EXPECT_NEAR(Distance(g), 175, 1.5);
}

TEST_F(GuardTest, AFasterCabSwingsTheCircleWider) {
    ASSERT_TRUE(Play(Guard("H", 40, 20, "X")));
    SPACE_GUARD* g = First<SPACE_GUARD>();
    app->SetPanelMessage(" UP PLEASE!");
    ASSERT_TRUE(FrameUntil([&] {
        PlaceCab(400, 272);
        return g->radiusReached;
    }));
    // At 300 px/s: 0.2 x 300 = 60 px wider (the cab is put back before every step).
    for (int i = 0; i < 5; ++i) {
        PlaceCab(400, 272);
        app->m_taxi.SetVelocity(180, 240);
        g->Update();
    }
    EXPECT_NEAR(Distance(g), 223 + 60, 1.5);
}

TEST_F(GuardTest, OnAWrappingWorldTheSidesAreNoEdges) {
    ASSERT_TRUE(Play(Guard("H", 2000, 20, "X"),
                     "Left=0\nRight=2400\nTop=0\nBottom=544\nWrap=true\nWidth=2400\nGravity=0, 0\n"));
    SPACE_GUARD* g = First<SPACE_GUARD>();
    app->SetPanelMessage(" UP PLEASE!");
    LUMEN::Scroll(-(2000 - LUMEN::GetWorldPos().x), 0); // the view over x 2000 to 2800
    // 50 px from the wrap seam, and further out still: the circle stays 223 px (the bottom).
    for (int x : {2350, 2600}) {
        g->OnPlayStart();
        ASSERT_TRUE(FrameUntil(
            [&] {
                PlaceCab(x, 272);
                return g->radiusReached;
            },
            400))
            << x;
        HoldCab(x, 272, 5);
        EXPECT_NEAR(Distance(g), 223, 1.5) << x;
    }
}

TEST_F(GuardTest, OnlyTheLastGuardSoundsAndEveryGuardCircles) {
    ASSERT_TRUE(Play(Guard("G1", 40, 20, "X") + Guard("G2", 700, 20, "X")));
    SPACE_GUARD* g1 = All<SPACE_GUARD>()[0];
    SPACE_GUARD* g2 = All<SPACE_GUARD>()[1];
    EXPECT_EQ(SPACE_GUARD::soundOwner, g2);
    ForgetPlays();
    app->SetPanelMessage(" UP PLEASE!");
    HoldCab(400, 272, 1);
    EXPECT_TRUE(g1->attacking);
    EXPECT_TRUE(g2->attacking);
    EXPECT_EQ(PlaysOf("Onslaught power up").size(), 1u);
    // The loop once the power-up has ended (1.5 s), looping at full volume, centred.
    HoldCab(400, 272, 200);
    const auto loops = PlaysOf("Onslaught loop");
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0].loop);
    EXPECT_EQ(loops[0].volume, 0);
    EXPECT_EQ(loops[0].pan, 0);

    // The pause hides the guards and silences the loop; the resume shows them and the loop again.
    // (Watched by its channel: the pause's own button sounds too.)
    null::NullAudioDevice* audio = harness->Audio();
    ASSERT_TRUE(audio->IsSounding(loops[0].channel));
    app->ChangeState(PAUSED);
    Frame();
    EXPECT_FALSE(g2->IsVisible());
    EXPECT_FALSE(audio->IsSounding(loops[0].channel));
    ForgetPlays();
    app->ChangeState(PLAYING);
    Frame();
    EXPECT_TRUE(g2->IsVisible());
    const auto again = PlaysOf("Onslaught loop");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(audio->IsSounding(again[0].channel));

    // Leaving play for good stops it; so does the last guard going, not the other one.
    g1->OnPlayStop();
    EXPECT_TRUE(audio->IsSounding(again[0].channel));
    g2->OnPlayStop();
    EXPECT_FALSE(audio->IsSounding(again[0].channel));
    app->ClearLevel();
    EXPECT_EQ(SPACE_GUARD::soundOwner, nullptr);
}

} // namespace
} // namespace hazardtest
