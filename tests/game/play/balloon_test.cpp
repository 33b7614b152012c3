// Bonus balloons: kinds, launches, launch chances and their limits, the pool, and what hides one.
#include "level_objects/bonus_balloon.h"
#include "lumen/lumen.h"
#include "play_fixture.h"
#include "tessel/kv_random.h"

#include <string>

namespace playtest {
namespace {

// Balloon tests on a level where random draws can be fixed; each helper reads or changes the
// application's balloon pool directly.
class BalloonTest : public PlayTest {
protected:
    void TearDown() override {
        // Hands the random source an empty function before the base teardown, so a fixed draw set
        // by AlwaysLaunch does not carry over into later tests.
        KvSetRandomSource({});
        PlayTest::TearDown();
    }
    void Fly(const std::string& flags = "") {
        // An empty flags string plays the flight fixture. Otherwise the flags come first as
        // top-level keys of an 800 x 544 world with the cab's start at 100,100.
        if (flags.empty()) {
            UseFixtureLevel("flight.map");
        } else {
            WriteLevel(1, 1,
                       flags +
                           "Left=0\nRight=800\nTop=0\nBottom=544\n[Start]\nPiece=Taxi\nXPos=100\nYPos=100\n");
        }
        ASSERT_TRUE(StartLevel());
    }
    // Every draw the lowest: every launch chance is taken, at x 100, rising at 50 px/s.
    static void AlwaysLaunch() {
        KvSetRandomSource([] { return uint64_t(0); });
    }
    int Visible() const {
        int n = 0;
        // IsVisible's bool adds 1 for each balloon that is up, hidden pool members adding nothing.
        for (POSITION pos = app->m_balloons.GetHeadPosition(); pos;)
            n += app->m_balloons.GetNext(pos)->IsVisible();
        return n;
    }
    void HideAll() {
        // A hidden balloon counts as free, so this gives the launch chances a free balloon again.
        for (POSITION pos = app->m_balloons.GetHeadPosition(); pos;) app->m_balloons.GetNext(pos)->Hide();
    }
    // Seconds of play with the cab held where it is.
    void Seconds(int s) {
        // 100 frames of 10 ms make a second: Seconds(3) runs 300 frames. Putting the cab back and
        // stopping it after each frame keeps gravity from moving it and the level from ending.
        const int x = app->m_taxi.WorldX(), y = app->m_taxi.WorldY();
        for (int i = 0; i < s * 100; ++i) {
            Frame();
            app->m_taxi.SetWorldPos(x, y);
            app->m_taxi.SetVelocity(0, 0);
        }
    }
};

TEST(BalloonKindTest, OneDrawPicksTheKind) {
    struct Row {
        double p;
        int kind;
    } rows[] = {{0.0, 2},  {0.2499, 2}, {0.25, 0}, {0.4999, 0}, {0.5, 1},  {0.7499, 1},
                {0.75, 3}, {0.8999, 3}, {0.9, 4},  {0.9499, 4}, {0.95, 5}, {0.9999, 5}};
    // Bands of the draw: below 0.25 gives kind 2, then 0 up to 0.5, 1 up to 0.75, 3 up to 0.9, 4
    // up to 0.95, and 5 above that. Each row is one band's first or last value.
    for (const Row& r : rows) EXPECT_EQ(BonusBalloon::KindFor(r.p), r.kind) << r.p;
}

TEST_F(BalloonTest, ALaunchRisesFromJustBelowTheScreen) {
    Fly();
    AlwaysLaunch();
    // Read before the launch, so the test holds whatever count the level start left.
    const int launched = app->m_balloonsLaunched;
    app->LaunchBalloon();
    EXPECT_EQ(app->m_balloonsLaunched, launched + 1);
    ASSERT_EQ(app->m_balloons.GetCount(), 1);
    BonusBalloon* b = app->m_balloons.GetHead();
    EXPECT_TRUE(b->IsVisible());
    EXPECT_TRUE(b->balloon.IsVisible());
    EXPECT_EQ(b->GetType(), "Bonus");
    EXPECT_EQ(b->GetCurrentImage(), 2);
    EXPECT_EQ(b->balloon.GetCurrentImage(), 2);
    EXPECT_EQ(b->ScreenX(), 100);
    EXPECT_EQ(b->ScreenY(), LUMEN::ScrYRes() + b->Height());
    EXPECT_EQ(b->GetYVelocity(), -50);
    // 100 frames are one second, rising 50 px, enough to bring its top above the screen's bottom
    // edge.
    Frame(100);
    EXPECT_LT(b->ScreenY(), LUMEN::ScrYRes());
    // The balloon rides right above its item.
    EXPECT_EQ(b->balloon.ScreenY(), b->ScreenY() - b->balloon.Height());
    EXPECT_EQ(b->balloon.ScreenX(), b->ScreenX());
}

TEST_F(BalloonTest, ChancesStopAtTheModesLimitAndThePoolIsReused) {
    struct Row {
        int mode;
        int limit;
    } rows[] = {{0, 2}, {1, 3}};
    for (const Row& r : rows) {
        // Set before Fly, so the level starts under the row's mode and its limit: 2 launches in
        // mode 0, 3 in mode 1.
        app->m_gameMode = r.mode;
        Fly();
        AlwaysLaunch();
        for (int i = 0; i < 6; ++i) {
            // Six rounds of three seconds, each ending with every balloon hidden: more chances
            // than either limit allows, so the count can only stop at the limit.
            Seconds(3);
            HideAll();
        }
        EXPECT_EQ(app->m_balloonsLaunched, r.limit) << r.mode;
        EXPECT_EQ(app->m_balloons.GetCount(), 1) << "a hidden balloon is used again";
        // The fixed draw is dropped and the level left through INTRO and one frame, so the next
        // row's Fly starts a new level with the count at 0.
        KvSetRandomSource({});
        app->ChangeState(INTRO);
        Frame();
    }
}

TEST_F(BalloonTest, NoChanceIsTakenWhileOneIsUp) {
    Fly();
    AlwaysLaunch();
    app->LaunchBalloon();
    // Stopped, it stays on screen and up, so ten seconds of chances that would all be taken find
    // one already up.
    app->m_balloons.GetHead()->SetVelocity(0, 0);
    Seconds(10);
    EXPECT_EQ(app->m_balloonsLaunched, 1);
    EXPECT_EQ(Visible(), 1);
}

TEST_F(BalloonTest, MoreBalloonsLaunchThreePastTheLimitAndGrowThePool) {
    Fly();
    // Two launched already, so the three that follow go past the level's limit.
    app->m_balloonsLaunched = 2;
    AlwaysLaunch();
    app->LaunchBalloon();
    BonusBalloon* more = app->m_balloons.GetHead();
    // Image 5 makes it the kind the top band of KindFor picks, the one that launches three more
    // when the cab takes it.
    more->SetCurrentImage(5);
    app->m_taxi.OnSpriteCollision(more);
    // The taken balloon is the first free one again: it rises once more among the three.
    EXPECT_EQ(app->m_balloonsLaunched, 6);
    EXPECT_EQ(Visible(), 3);
    EXPECT_GE(app->m_balloons.GetCount(), 3);
}

TEST_F(BalloonTest, NothingRisesOnASpaceLevel) {
    // The flag is a top-level key of the level, read by Fly's written level.
    Fly("SpaceLevel=True\n");
    AlwaysLaunch();
    app->LaunchBalloon();
    Seconds(5);
    EXPECT_EQ(app->m_balloonsLaunched, 0);
    EXPECT_EQ(Visible(), 0);
}

TEST_F(BalloonTest, ATouchTakesItAwayExceptDuringTheTow) {
    Fly();
    app->LaunchBalloon();
    BonusBalloon* b = app->m_balloons.GetHead();
    // An all-zero intersection record; these collision calls do not read anything from it.
    KvOverlay::ISECT_INFO info{};
    // While the cab is impounded, neither the balloon's own collision nor the cab's takes it.
    app->ChangeState(IMPOUNDED);
    b->OnCollision("Taxi", &info);
    EXPECT_TRUE(b->IsVisible());
    app->m_taxi.OnSpriteCollision(b);
    EXPECT_TRUE(b->IsVisible()) << "the towed cab takes no bonus";
    app->ChangeState(PLAYING);
    b->OnCollision("Taxi", &info);
    EXPECT_FALSE(b->IsVisible());
    EXPECT_FALSE(b->balloon.IsVisible());
}

TEST_F(BalloonTest, OneRisenAboveTheWorldsTopHidesItself) {
    Fly();
    app->LaunchBalloon();
    BonusBalloon* b = app->m_balloons.GetHead();
    // Its bottom one pixel below the world's top keeps it up; one pixel above hides it on the next
    // frame.
    b->SetWorldPos(300, -b->Height() + 1);
    Frame();
    EXPECT_TRUE(b->IsVisible());
    b->SetWorldPos(300, -b->Height() - 1);
    Frame();
    EXPECT_FALSE(b->IsVisible());
}

TEST_F(BalloonTest, ALevelLoadHidesThemAndResetsTheCount) {
    Fly();
    app->LaunchBalloon();
    // INTRO and one frame leave the level, so the second Fly loads it anew.
    app->ChangeState(INTRO);
    Frame();
    Fly();
    EXPECT_EQ(app->m_balloonsLaunched, 0);
    EXPECT_EQ(Visible(), 0);
}

} // namespace
} // namespace playtest
