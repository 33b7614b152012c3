// Ping-pong balls: the parabola path, the six arcs from the bounce points, the cycle from level
// start with its sound at every arc, and bounce data that would divide by zero or overflow.

#include "hazards_fixture.h"

#include "hazards/kv_parabola.h"
#include "hazards/pingpong_ball.h"
#include "tessel/kv_log.h"

#include <climits>
#include <string>

using hazardtest::HazardTest;
using hazardtest::Section;

namespace {

// The ball strip is four frames in a row. Every ball starts at x 250, and y defaults to 310 so the
// apexes sit at 300.
class PingpongTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Picture("HazB\\ball.bmp", 96, 24);
    }
    PINGPONG_BALL* Make(const std::string& keys, int y = 310) {
        return Add(new PINGPONG_BALL(Section(
            "Filename=HazB\\ball.bmp\nCols=4\nRows=1\nNumImages=4\nXPos=250\nYPos=" + std::to_string(y) +
            "\n" + keys)));
    }
};

// Expected values for one KvParabola: duration, the two points the curve is built from, and the x
// range run from x0 to x1.
struct Arc {
    int time, xA, yA, xB, yB, x0, x1;
};

void ExpectArc(const KvParabola* arc, const Arc& want, int index) {
    EXPECT_EQ(arc->time, want.time) << index;
    EXPECT_EQ(arc->xA, want.xA) << index;
    EXPECT_EQ(arc->yA, want.yA) << index;
    EXPECT_EQ(arc->xB, want.xB) << index;
    EXPECT_EQ(arc->yB, want.yB) << index;
    // x0 and x1 are compared truncated to int.
    EXPECT_EQ(static_cast<int>(arc->x0), want.x0) << index;
    EXPECT_EQ(static_cast<int>(arc->x1), want.x1) << index;
}

} // namespace

TEST(KvParabolaTest, RunsAlongTheCurveAndStopsOnItsEnd) {
    // Vertex (300, 300), second point (400, 500), run from x 400 to 200. The end is the point at x
    // 200, which by symmetry is at height 500.
    KvParabola arc(1000, 300, 300, 400, 500, 400, 200);
    EXPECT_EQ(arc.end, KvPoint(200, 500));
    // y = 300 + 200 * ((x - 300) / 100)^2. At x 350 this is 300 + 200 * 0.25 = 350.
    EXPECT_DOUBLE_EQ(static_cast<double>(arc.Curve(350)), 350.0);
    // Not started yet, so no velocity.
    EXPECT_EQ(arc.CurrentVelocity(), KvPoint(0, 0));
    // Reversing swaps the run's ends: x0 becomes 200, and the end is the point at x 400.
    arc.Reverse();
    EXPECT_EQ(arc.end, KvPoint(400, 500));
    EXPECT_EQ(static_cast<int>(arc.x0), 200);

    struct Case {
        int time, x0, x1;
        KvPoint end;
    } degenerate[] = {
        {1000, 300, 300, {300, 300}}, // vertex and second point at one x: the vertex's height
        {0, 100, 400, {400, 500}},    // no time: at the end at once
    };
    for (const Case& c : degenerate) {
        // With time 1000 the second point shares the vertex's x 300, leaving no width to fit a
        // curve. With time 0 it stays at x 400.
        KvParabola flat(c.time, 300, 300, c.time ? 300 : 400, 500, c.x0, c.x1);
        EXPECT_EQ(flat.end, c.end) << c.time;
        flat.StartMoving(0);
        const KvPoint p = flat.CurrentPosition();
        // Only y is checked, against the expected end height.
        EXPECT_EQ(p.y, c.end.y) << c.time;
    }
}

// The second case leaves ArcTime out, giving 4000, and puts spaces around the commas.
TEST_F(PingpongTest, SixArcsBetweenTheBouncePointsAndTheirApexes) {
    struct Case {
        const char* keys;
        int T;
    } cases[] = {{"Bounce1=400,500\nBounce2=200,500\nArcTime=3000", 3000},
                 {"Bounce1=400, 500\nBounce2=200 ,500", 4000}};
    for (const Case& c : cases) {
        PINGPONG_BALL* ball = Make(c.keys);
        EXPECT_EQ(ball->GetType(), "DeadlySubstance");
        EXPECT_TRUE(ball->HideWhilePaused());
        // Apexes at 500, 300 and 100, all 10 px above the ball.
        const Arc want[6] = {
            {c.T / 2, 500, 300, 400, 500, 500, 400}, {c.T, 300, 300, 400, 500, 400, 200},
            {c.T / 2, 100, 300, 200, 500, 200, 100}, {c.T / 2, 100, 300, 200, 500, 100, 200},
            {c.T, 300, 300, 400, 500, 200, 400},     {c.T / 2, 500, 300, 400, 500, 400, 500},
        };
        // Bounces at x 400 and 200 are 200 apart, so the apexes are 100 beyond each bounce and at
        // the midpoint. The half arcs (bounce to outer apex) take T / 2, and the two full arcs
        // between the bounces take T.
        for (int i = 0; i < 6; ++i) ExpectArc(ball->arcs[i], want[i], i);
        app->DeleteLevelObjects();
    }
}

TEST_F(PingpongTest, FromLevelStartTheBallRunsTheArcsInTurnWithASoundAtEach) {
    PINGPONG_BALL* ball = Make("Bounce1=400,500\nBounce2=200,500\nArcTime=3000");
    Frame(5);
    // The section's x 250 holds, and the ball does not move before OnLevelStart.
    EXPECT_EQ(ball->WorldX(), 250); // still until the level starts
    EXPECT_FALSE(ball->IsMoving());
    ball->OnLevelStart();
    // Earlier plays are forgotten, so the counts below start from the sound at the first arc.
    ClearPlays();
    Frame(2);
    // Arc 0 from the apex beyond Bounce1, wherever the section put the ball.
    EXPECT_GE(ball->WorldX(), 498);
    EXPECT_EQ(ball->WorldY(), 300);
    EXPECT_EQ(Plays("Pingpong Ball"), 1);
    struct Stop {
        int frames;
        KvPoint at;
    } stops[] = {{149, {400, 500}}, {300, {200, 500}}, {150, {100, 300}},
                 {150, {200, 500}}, {300, {400, 500}}, {150, {500, 300}}};
    // Each stop ends one arc, in the order of the arcs test, and brings one more "Pingpong Ball"
    // play. The frame counts keep the 1 : 2 ratio of the half arcs to the full ones.
    int sounds = 1;
    for (const Stop& s : stops) {
        Frame(s.frames);
        EXPECT_EQ(ball->WorldX(), s.at.x) << sounds;
        EXPECT_EQ(ball->WorldY(), s.at.y) << sounds;
        EXPECT_EQ(Plays("Pingpong Ball"), ++sounds);
    }
    // The last stop is the outer apex arc 0 starts from, and the test expects next to read 1
    // there.
    EXPECT_EQ(ball->next, 1);
}

TEST_F(PingpongTest, BouncePointsAtDifferentHeightsJumpAtTheStartOfArcs2And4) {
    PINGPONG_BALL* ball = Make("Bounce1=400,500\nBounce2=200,560");
    // Arc 1 ends at Bounce1's height 500 even at x 200. Arc 2 then begins at Bounce2's 560, so the
    // ball jumps down 60 px at its start.
    EXPECT_EQ(ball->arcs[1]->end, KvPoint(200, 500));
    KvParabola* arc2 = ball->arcs[2];
    arc2->StartMoving(0);
    // StartMoving(0) puts the arc at its first point, here Bounce2.
    EXPECT_EQ(arc2->CurrentPosition(), KvPoint(200, 560));
    EXPECT_EQ(ball->arcs[3]->end, KvPoint(200, 560));
    KvParabola* arc4 = ball->arcs[4];
    arc4->StartMoving(0);
    // The return trip does the same: arc 3 ends at 560, and arc 4 starts back at 500.
    EXPECT_EQ(arc4->CurrentPosition(), KvPoint(200, 500));
}

TEST_F(PingpongTest, BounceDataThatWouldDivideByZeroOrOverflowKeepsTheBallSomewhere) {
    struct Case {
        const char* keys;
        bool warned;
        int arcTime; // the whole flight between the bounces, after a replaced ArcTime (warned)
        bool arcWarned;
    } cases[] = {
        {"Bounce1=300,500\nBounce2=300,500", true, 4000, false},
        {"Bounce1=301,500\nBounce2=300,500", true, 4000, false},
        {"Bounce1=400,500\nBounce2=200,500\nArcTime=0", false, 4000, true},
        {"Bounce1=400,500\nBounce2=200,500\nArcTime=1", false, 4000, true},
        {"Bounce1=400,500\nBounce2=200,500\nArcTime=2", false, 2, false},
        {"Bounce1=400,500\nBounce2=200,500\nArcTime=4294967295", false, INT_MAX, false},
        {"Bounce1=400,500\nBounce2=200,500\nArcTime=-1", false, 4000, true},
        {"Bounce1=400,500\nBounce2=200,500\nArcTime=2147483647", false, INT_MAX, false},
        {"Bounce1=2147483647,2147483647\nBounce2=-2147483648,-2147483648", false, 4000, false},
        {"", true, 4000, false},
    };
    for (const Case& c : cases) {
        KvLogCapture log;
        // A y of -2147483647 puts the apex 10 px above the ball near INT_MIN.
        PINGPONG_BALL* ball = Make(c.keys, -2147483647);
        // The cases are, in order: equal bounce x's, bounce x's 1 apart and missing bounces, which
        // warn about the bounces. ArcTime 0, 1 and -1 are replaced by 4000 with a warning. ArcTime
        // 2 is kept. 4294967295 and INT_MAX are held at INT_MAX. Bounces at the int extremes keep
        // the default time without a warning.
        EXPECT_EQ(log.WarningsContaining("Bounce1 and Bounce2") > 0, c.warned) << c.keys;
        EXPECT_EQ(log.WarningsContaining("ArcTime="), c.arcWarned ? 1 : 0) << c.keys;
        // arcs[1] is the full flight between the bounces, so it carries the whole ArcTime.
        EXPECT_EQ(ball->arcs[1]->time, c.arcTime) << c.keys;
        ball->OnLevelStart();
        Frame(30);
        // Every case must still have a visible ball after 30 frames of flight.
        EXPECT_TRUE(ball->IsVisible()) << c.keys;
        app->DeleteLevelObjects(); // while an arc runs
    }
}
