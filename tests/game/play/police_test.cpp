// The police robot: summoning, following, tickets paid or not, and the tow.
#include "lumen/lumen.h"
#include "play_fixture.h"
#include "tessel/kv_reg.h"

#include <cmath>
#include <string>

namespace playtest {
namespace {

class PoliceTest : public PlayTest {
protected:
    void Fly() {
        UseFixtureLevel("flight.map");
        ASSERT_TRUE(StartLevel());
    }
    // Lands the cab on pad 1 and lets it settle.
    void LandOnPad1() {
        TouchDown(1);
        Frame(5);
        ASSERT_TRUE(app->m_landed);
    }
    // The robot summoned and placed inside the ring, 110 px right of the cab.
    void RobotInTheRing() {
        app->SummonPolice();
        // Placing the robot 110 px right of the cab puts it inside the 98 to 122 px band that the
        // follow test accepts as the ring.
        app->m_police.SetScreenPos(app->m_taxi.ScreenX() + 110, app->m_taxi.ScreenY());
    }
    // Returns the straight-line screen distance in pixels between cab and robot; with the robot
    // placed 110 px right at the same height, dx is -110 and dy 0, giving 110.
    double Distance() const {
        const double dx = app->m_taxi.ScreenX() - app->m_police.ScreenX();
        const double dy = app->m_taxi.ScreenY() - app->m_police.ScreenY();
        return std::sqrt(dx * dx + dy * dy);
    }
};

TEST_F(PoliceTest, NeverComesToASpaceLevelInAnyLetterCase) {
    struct Row {
        const char* line;
        bool comes;
    } rows[] = {{"", true},
                {"SpaceLevel=false\n", true},
                {"SpaceLevel=true\n", false},
                {"SpaceLevel=TRUE\n", false},
                {"SpaceLevel=True\n", false}};
    // The level text has no SpaceLevel key of its own, so the row with an empty line leaves the
    // key absent, and the robot is still expected to come.
    std::string base = "Left=0\nRight=800\nTop=0\nBottom=544\n[Start]\nPiece=Taxi\nXPos=100\nYPos=100\n";
    for (const Row& r : rows) {
        // The row's line goes in front of the base text, so the SpaceLevel key sits above the
        // [Start] section.
        WriteLevel(1, 1, r.line + base);
        ASSERT_TRUE(StartLevel()) << r.line;
        app->SummonPolice();
        EXPECT_EQ(app->m_police.IsVisible(), r.comes) << r.line;
        // Dismissing the robot and returning to INTRO for a frame lets the next row start its
        // level from a clean state.
        app->DismissPolice();
        app->ChangeState(INTRO);
        Frame();
    }
}

TEST_F(PoliceTest, ShownAboveTheCornerWithItsSirenLooping) {
    Fly();
    ClearPlays();
    app->SummonPolice();
    EXPECT_TRUE(app->m_police.IsVisible());
    // On summoning, the robot sits at screen position (-100, -100), above and left of the top-left
    // corner.
    EXPECT_EQ(app->m_police.ScreenX(), -100);
    EXPECT_EQ(app->m_police.ScreenY(), -100);
    EXPECT_EQ(Plays("Police Siren"), 1);
    EXPECT_TRUE(app->m_police.siren.IsPlaying());
    app->DismissPolice();
    EXPECT_FALSE(app->m_police.IsVisible());
    EXPECT_FALSE(app->m_police.siren.IsPlaying());
}

TEST_F(PoliceTest, FollowsAFlyingCabInTheRingAndCallsEveryThreeSeconds) {
    Fly();
    app->m_score = 5000;
    // The cab hovers where it is, in the air, for nine seconds.
    const int x = app->m_taxi.WorldX(), y = app->m_taxi.WorldY();
    app->SummonPolice();
    ClearPlays();
    // Judging by the nine-second comment, 900 frames run at 100 frames a second, so calls every
    // three seconds give two or three Pull Over plays, depending on whether the last one falls
    // inside the loop.
    for (int i = 0; i < 900; ++i) {
        Frame();
        // Resetting the position and velocity every frame keeps the cab hovering, so it never
        // lands and no ticket can start.
        app->m_taxi.SetWorldPos(x, y);
        app->m_taxi.SetVelocity(0, 0);
    }
    EXPECT_FALSE(app->m_landed);
    EXPECT_FALSE(app->m_ticketPending);
    EXPECT_EQ(app->m_ticketDue, 0);
    EXPECT_EQ(app->m_score, 5000);
    const double d = Distance();
    EXPECT_GE(d, 98) << "it keeps its distance";
    EXPECT_LE(d, 122);
    EXPECT_GE(Plays("Police Pull Over"), 2);
    EXPECT_LE(Plays("Police Pull Over"), 3);
}

TEST_F(PoliceTest, ATicketPaidFromTheMoneyThenTheGlowThenTheRobotLeaves) {
    Fly();
    LandOnPad1();
    // Starting with 2500 and a fine of 2000 leaves the 500 checked after payment.
    app->m_score = 2500;
    ClearPlays();
    RobotInTheRing();
    Frame();
    ASSERT_TRUE(app->m_ticketPending);
    EXPECT_FALSE(app->m_police.siren.IsPlaying());
    EXPECT_EQ(Plays("Police Ticket Machine"), 1);
    EXPECT_TRUE(app->m_police.GlowShown());
    EXPECT_TRUE(app->m_ticketText.IsVisible());
    // The fine is not taken at once; after 100 frames the score has come down from 2500 to 500.
    Frame(100);
    EXPECT_EQ(app->m_score, 500);
    // Paid, but the glow pulses on: the robot stays until it has ended.
    EXPECT_TRUE(app->m_ticketPending);
    EXPECT_TRUE(app->m_police.GlowShown());
    ASSERT_TRUE(FrameUntil([&] { return !app->m_police.GlowShown(); }, 300));
    // Two more frames after the glow ends let the ticket clear and the robot start moving away.
    Frame(2);
    EXPECT_FALSE(app->m_ticketPending);
    EXPECT_TRUE(app->m_police.IsMoving());
    ASSERT_TRUE(FrameUntil([&] { return !app->m_police.IsVisible(); }, 500));
    EXPECT_EQ(app->m_score, 500);
    EXPECT_EQ(app->CurrentState(), PLAYING);
}

TEST_F(PoliceTest, ExactlyTheFineIsPaidAndOneCentLessIsAnImpound) {
    struct Row {
        int money;
        unsigned state;
    } rows[] = {{2000, PLAYING}, {1999, IMPOUNDED}};
    for (const Row& r : rows) {
        Fly();
        LandOnPad1();
        app->m_score = r.money;
        RobotInTheRing();
        Frame();
        EXPECT_EQ(app->CurrentState(), r.state) << r.money;
        if (r.state == PLAYING) {
            Frame(100);
            EXPECT_EQ(app->m_score, 0);
        }
        app->DismissPolice();
        app->ChangeState(INTRO);
        Frame();
    }
}

TEST_F(PoliceTest, AnImpoundedCabIsTowedAwayAndALifeIsTaken) {
    Fly();
    LandOnPad1();
    const int lives = app->m_lives;
    app->m_score = 1999;
    RobotInTheRing();
    Frame();
    ASSERT_EQ(app->CurrentState(), IMPOUNDED);
    Frame();
    EXPECT_TRUE(app->m_police.beam.on) << "the beam holds the cab";
    EXPECT_TRUE(app->m_taxi.glow.IsVisible());
    // The robot holds the cab still for at least 91 frames, and within 50 more the tow begins.
    Frame(90);
    EXPECT_FALSE(app->m_taxi.IsMoving()) << "the robot holds the cab for a second first";
    ASSERT_TRUE(FrameUntil([&] { return app->m_taxi.IsMoving(); }, 50));
    EXPECT_TRUE(app->m_police.IsMoving());
    EXPECT_TRUE(app->m_impoundedText.IsVisible());
    // Once the impound ends, play resumes without the robot. A TRANSITION follows within 10 frames
    // and takes one life, and after that the cab comes back visible, without its glow.
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() != IMPOUNDED; }, 1000));
    EXPECT_EQ(app->CurrentState(), PLAYING);
    EXPECT_FALSE(app->m_police.IsVisible());
    EXPECT_FALSE(app->m_police.beam.on);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == TRANSITION; }, 10));
    EXPECT_EQ(app->m_lives, lives - 1);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == PLAYING; }, 300));
    EXPECT_TRUE(app->m_taxi.IsVisible());
    EXPECT_FALSE(app->m_taxi.glow.IsVisible());
}

} // namespace
} // namespace playtest
