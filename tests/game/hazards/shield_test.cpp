// Shields: ramming from below (break-through or bounce), the wobble and its transform, closing at
// every entry into play, shields without a passage, and the cab flown into one.
#include "hazards_fixture.h"

#include "common/game_rules.h"
#include "level_objects/activatable_game_sprite.h"
#include "hazards/shield.h"
#include "hazards/wobble_y.h"
#include "win32/tick_clock.h"

#include <cstdint>
#include <string>

namespace hazardtest {
namespace {

using game_rules::kShieldBreakSpeed;
using game_rules::kShieldDropAbove;

// A hit at exactly the break speed with both parts whole: the sides of a 3-4-5 triangle. Straight up
// at four fifths of the break speed the cab bounces off, the wobble at 16/25 of its fullest (20).
static_assert(kShieldBreakSpeed % 5 == 0, "pick another hit at exactly the break speed");
constexpr int kBreakAcross = kShieldBreakSpeed / 5 * 3, kBreakUp = kShieldBreakSpeed / 5 * 4;
// A hit fast enough to break the shield.
constexpr int kFastHit = kShieldBreakSpeed + 50;

std::string ShieldLevel(const std::string& activate = "Passage1") {
    return "[Lid1]\nType=ActivatableSprite\nId=Lid1\nInGameType=Land\nFilename=Art\\Common\\lid.png\nXPos="
           "300\n"
           "YPos=40\n\n"
           "[Passage1]\nType=ActivatableSprite\nId=Passage1\nInGameType=Land\nFilename=Art\\Common\\passage."
           "png\n"
           "XPos=300\nYPos=150\n\n"
           "[Shield1]\nType=Shield\nFilename=Art\\Zizaz7\\Lab\\shield.png\nCols=4\nRows=1\nNumImages=4\nXPos="
           "300\n"
           "YPos=300\nActivate=" +
           activate + "\nDeactivate=Lid1\n";
}

class ShieldTest : public HazardTest {
protected:
    bool PlayShield(const std::string& activate = "Passage1") {
        if (!Play(ShieldLevel(activate))) return false;
        shield = First<SHIELD>();
        lid = ActivatableGameSprite::Find("Lid1");
        passage = ActivatableGameSprite::Find("Passage1");
        return shield && lid && passage;
    }
    // The cab, far from everything, touches the shield with this velocity.
    void HitAt(int vx, int vy) {
        PlaceCab(700, 480);
        app->m_taxi.SetVelocity(vx, vy);
        shield->OnCollision("Taxi", nullptr);
    }
    // Closed again, without a wobble.
    void Reset() {
        shield->OnPlayStart();
        shield->wobble->active = false;
        shield->Update();
        ForgetPlays();
    }
    bool Closed() const { return shield->IsVisible() && lid->IsVisible() && !passage->IsVisible(); }

    SHIELD* shield = nullptr;
    ActivatableGameSprite* lid = nullptr;
    ActivatableGameSprite* passage = nullptr;
};

TEST_F(ShieldTest, PlayStartsWithTheShieldClosed) {
    ASSERT_TRUE(PlayShield());
    EXPECT_TRUE(Closed());
    EXPECT_EQ(shield->GetType(), "Trigger"); // the type the cab is registered against
    EXPECT_TRUE(shield->IsAnimating());
    EXPECT_FALSE(shield->wobbleAttached);
}

TEST_F(ShieldTest, HitsFromBelowBreakThroughOrBounceBySpeed) {
    ASSERT_TRUE(PlayShield());
    enum Outcome { NOTHING, BREAK, BOUNCE };
    struct Case {
        int vx, vy;
        Outcome outcome;
        int amplitude;
    } cases[] = {
        {0, -kShieldBreakSpeed, BREAK, 0},
        {kBreakAcross, -kBreakUp, BREAK, 0},
        {0, -900, BREAK, 0},
        {0, -(kShieldBreakSpeed - 1), BOUNCE, 19},
        {0, -kBreakUp, BOUNCE, 12},
        {0, -246, BOUNCE, 4},
        {0, -100, BOUNCE, 4},
        {-200, -1, BOUNCE, 4},
        {0, 0, NOTHING, 0},
        {700, 0, NOTHING, 0},
        {0, 600, NOTHING, 0},
    };
    for (const Case& c : cases) {
        Reset();
        HitAt(c.vx, c.vy);
        const std::string what = std::to_string(c.vx) + ", " + std::to_string(c.vy);
        Taxi& cab = app->m_taxi;
        switch (c.outcome) {
        case BREAK:
            EXPECT_FALSE(shield->IsVisible()) << what;
            EXPECT_FALSE(lid->IsVisible()) << what;
            EXPECT_TRUE(passage->IsVisible()) << what;
            EXPECT_EQ(cab.WorldXCenter(), passage->WorldXCenter()) << what;
            EXPECT_EQ(cab.WorldYCenter(), passage->WorldYCenter() - kShieldDropAbove) << what;
            EXPECT_EQ(cab.GetXVelocity(), 0) << what;
            EXPECT_EQ(cab.GetYVelocity(), 0) << what;
            EXPECT_FALSE(shield->wobbleAttached) << what;
            break;
        case BOUNCE:
            EXPECT_TRUE(Closed()) << what;
            EXPECT_EQ(cab.GetXVelocity(), c.vx) << what;
            EXPECT_EQ(cab.GetYVelocity(), -c.vy) << what;
            EXPECT_TRUE(shield->wobbleAttached) << what;
            EXPECT_TRUE(shield->wobble->active) << what;
            EXPECT_EQ(shield->wobble->amplitude, c.amplitude) << what;
            EXPECT_EQ(PlaysOf("Fast Break Wobble").size(), 1u) << what;
            break;
        case NOTHING:
            EXPECT_TRUE(Closed()) << what;
            EXPECT_EQ(cab.GetXVelocity(), c.vx) << what;
            EXPECT_EQ(cab.GetYVelocity(), c.vy) << what;
            EXPECT_FALSE(shield->wobbleAttached) << what;
            break;
        }
    }
}

TEST_F(ShieldTest, WithoutAPassageFastHitsDoNothingAndSlowOnesStillBounce) {
    for (const char* activate : {"", "Nowhere", "passage1"}) {
        ASSERT_TRUE(PlayShield(activate)) << activate;
        HitAt(0, -kFastHit);
        EXPECT_TRUE(shield->IsVisible()) << activate;
        EXPECT_TRUE(lid->IsVisible()) << activate;
        EXPECT_EQ(app->m_taxi.GetYVelocity(), -kFastHit) << activate;
        HitAt(0, -200);
        EXPECT_EQ(app->m_taxi.GetYVelocity(), 200) << activate;
        EXPECT_TRUE(shield->wobbleAttached) << activate;
        app->ClearLevel();
    }
}

TEST_F(ShieldTest, ASecondSlowHitRestartsTheWobble) {
    ASSERT_TRUE(PlayShield());
    HitAt(0, -200);
    EXPECT_EQ(shield->wobble->amplitude, 4);
    PlaceCab(700, 480);
    Frame(50);
    ASSERT_TRUE(shield->wobbleAttached);
    EXPECT_GE(shield->wobble->ElapsedMs(), 500);
    HitAt(0, -kBreakUp);
    EXPECT_EQ(shield->wobble->amplitude, 12);
    EXPECT_EQ(shield->wobble->ElapsedMs(), 0);
    EXPECT_TRUE(shield->wobbleAttached);
}

TEST_F(ShieldTest, TheWobbleDiesAwayAndComesOffAfterTwoSeconds) {
    ASSERT_TRUE(PlayShield());
    HitAt(0, -400);
    PlaceCab(700, 480);
    ASSERT_TRUE(shield->wobbleAttached);
    // The wobble's area covers the shield on screen.
    EXPECT_EQ(shield->wobble->left, shield->ScreenX());
    EXPECT_EQ(shield->wobble->top, shield->ScreenY());
    Frame(150);
    EXPECT_TRUE(shield->wobbleAttached);
    ASSERT_TRUE(FrameUntil([&] { return !shield->wobbleAttached; }, 100));
    EXPECT_GT(shield->wobble->ElapsedMs(), 2000);
    EXPECT_FALSE(shield->wobble->active);
}

TEST_F(ShieldTest, AfterABreakThroughACrashClosesTheShieldAgain) {
    ASSERT_TRUE(PlayShield());
    HitAt(0, -kFastHit);
    ASSERT_FALSE(shield->IsVisible());
    app->ChangeState(CRASHED);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == PLAYING; }, 1000));
    EXPECT_TRUE(Closed());
}

TEST_F(ShieldTest, TheCabFlownIntoTheShieldFromBelow) {
    struct Case {
        int vy;
        bool broken;
    } cases[] = {{-kFastHit, true}, {-300, false}, {-60, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(PlayShield()) << c.vy;
        Frame(60); // the cab has flown for a while
        PlaceCab(380, 400);
        app->m_taxi.SetVelocity(0, c.vy);
        const bool done =
            FrameUntil([&] { return !shield->IsVisible() || app->m_taxi.GetYVelocity() > 0; }, 300);
        EXPECT_TRUE(done) << c.vy;
        EXPECT_EQ(app->CurrentState(), PLAYING) << c.vy;
        EXPECT_EQ(!shield->IsVisible(), c.broken) << c.vy;
        if (c.broken) {
            EXPECT_EQ(app->m_taxi.WorldYCenter(), passage->WorldYCenter() - kShieldDropAbove);
        } else {
            EXPECT_EQ(app->m_taxi.GetYVelocity(), -c.vy) << c.vy;
            EXPECT_TRUE(shield->wobbleAttached) << c.vy;
        }
        Frame(30);
        EXPECT_EQ(app->CurrentState(), PLAYING) << c.vy;
        app->ClearLevel();
    }
}

// The run a player makes: from a standstill at full thrust (the default thrust, against the gravity
// of 2-3's lab, 650 and 750 in EXPERT), from as far below the shield as the level check asks for,
// and from a pixel less.
TEST_F(ShieldTest, AClimbFromAStandstillBreaksThroughOnlyFromFarEnoughBelow) {
    for (int gravity : {650, 750}) {
        for (bool farEnough : {true, false}) {
            ASSERT_TRUE(Play(ShieldLevel(), "Left=0\nRight=800\nTop=0\nBottom=1700\nGravity=0, " +
                                                std::to_string(gravity) + "\n"))
                << gravity;
            shield = First<SHIELD>();
            const game_rules::ShieldRunUp run =
                game_rules::RunUpToBreak(int64_t(app->m_taxi.thrustY) - gravity);
            const int64_t runUp = run.climb + run.early;
            const int64_t below = farEnough ? runUp : runUp - 1;
            const std::string what = std::to_string(gravity) + ", " + std::to_string(below) + " px";
            Frame(5);
            // The cab's top `below` px under the shield's bottom edge (y 324).
            PlaceCabInView(380, int(324 + below + app->m_taxi.Height() / 2));
            harness->PressKey("Up");
            EXPECT_TRUE(
                FrameUntil([&] { return !shield->IsVisible() || app->m_taxi.GetYVelocity() > 0; }, 1000))
                << what;
            harness->ReleaseKey("Up");
            EXPECT_EQ(!shield->IsVisible(), farEnough) << what;
            app->ClearLevel();
        }
    }
}

TEST(WobbleYTest, ColumnsSwingInAHalfSineThatDiesAway) {
    win32test::ScopedFakeClock clock(5000);
    struct Case {
        RECT area;
        int amplitude;
        bool active;
        int ms;
        int x, y;
        int sourceY;
    } cases[] = {
        // p = -10 sin 90° = -10; q = -p sin(180x/w); d = q e^(-t/1000) truncated.
        {{0, 0, 160, 24}, 10, true, 90, 80, 5, 5 + 9},    // centre column: 10 x 0.9139
        {{0, 0, 160, 24}, 10, true, 90, 0, 5, 5},         // edge column: sin 0
        {{0, 0, 160, 24}, 10, true, 90, 40, 5, 5 + 6},    // sin 45°: 7, x 0.9139
        {{0, 0, 160, 24}, 10, true, 270, 80, 5, 5 - 7},   // swung the other way: -10 x 0.7634
        {{0, 0, 160, 24}, 10, true, 180, 80, 5, 5},       // through the middle
        {{0, 0, 160, 24}, 10, false, 90, 80, 5, 5},       // not active: unchanged
        {{100, 0, 260, 24}, 10, true, 90, 180, 5, 5 + 9}, // columns count from the area's left
        {{0, 0, 0, 24}, 10, true, 90, 0, 5, 5},           // no width: nothing to swing
        {{0, 0, 160, 24}, 19, true, 1890, 80, 5, 5 + 2},  // late: 19 x 0.151
    };
    for (const Case& c : cases) {
        clock.Set(5000);
        WobbleY wobble(c.area);
        wobble.amplitude = c.amplitude;
        wobble.active = c.active;
        clock.Advance(c.ms);
        CPoint source;
        EXPECT_TRUE(wobble.Transform(c.x, c.y, source));
        EXPECT_EQ(source.x, c.x) << c.ms << " " << c.x;
        EXPECT_EQ(source.y, c.sourceY) << c.ms << " " << c.x;
    }
}

TEST(WobbleYTest, SwitchesItselfOffAfterTwoSeconds) {
    win32test::ScopedFakeClock clock(5000);
    WobbleY wobble(RECT{0, 0, 100, 10});
    wobble.active = true;
    CPoint source;
    clock.Advance(2000);
    wobble.Transform(50, 0, source);
    EXPECT_TRUE(wobble.active);
    clock.Advance(1);
    wobble.Transform(50, 0, source);
    EXPECT_FALSE(wobble.active);
}

} // namespace
} // namespace hazardtest
