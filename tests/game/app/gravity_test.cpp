// Gravity sources from their text, the pull of wells, gravity applied to sprites, and the wind's
// gusts and calms on a hand-driven clock with scripted draws.

#include "taxi_fixture.h"

#include "app/gravity.h"
#include "common/game_rules.h"
#include "null/null_audio_device.h"

#include <climits>
#include <cmath>
#include <limits>

using cabtest::CabTest;
using game_rules::kFirstCalmLongestMs;
using game_rules::kFirstCalmShortestMs;
using game_rules::LongestSpellMs;
using game_rules::ShortestSpellMs;
using game_rules::StrongestGust;
using game_rules::WeakestGust;
using lvltest::RandomScript;

namespace {

// Gravity lives in the GravityField singleton, which outlasts a test. Clear removes the sources
// and the global force and sets scaling back to 1.0, so no row sees the last one's state.
class GravityTest : public CabTest {
protected:
    GravityField& Field() { return GravityField::Get(); }
    int Sources() { return Field().sources.GetCount(); }
    Gravity* Source(int i) { return Field().sources[static_cast<unsigned>(i)]; }
    KvPoint Global() { return KvPoint(Field().globalFx, Field().globalFy); }
    void Clear() {
        app->ClearGravity();
        app->ResetGlobalForce();
        app->SetLevelScaling(1.0f);
    }
};

} // namespace

// A constant source is "fx, fy" and a well is "Well, x, y, strength", with the word matched
// whatever its case and spaces trimmed. Level scaling multiplies forces and a well's strength but
// not its position: 3000 x 1.5 = 4500 and 50000 x 2 = 100000. A finite overflow saturates at
// INT_MAX, while infinite or NaN products read as 0.
TEST_F(GravityTest, SourcesFromTheirText) {
    struct Case {
        const char* text;
        float scaling;
        bool well;
        int a, b, c; // fx, fy or x, y, strength
    };
    const Case cases[] = {
        {"0, 3000", 1.5f, false, 0, 4500, 0},
        {" Well , 400 , 300 , 50000", 2.0f, true, 400, 300, 100000},
        {"well,1,2,3", 1.0f, true, 1, 2, 3},
        {"WELL, -5, 7, -9", 1.0f, true, -5, 7, -9},
        {"-250, 1000\n", 1.0f, false, -250, 1000, 0},
        {"2000, 2000", 0.5f, false, 1000, 1000, 0},
        {"1000, 1000", 1e10f, false, INT_MAX, INT_MAX, 0},
        {"1000, -1000", std::numeric_limits<float>::infinity(), false, 0, 0, 0},
        {"Well, 1, 2, 1000", std::numeric_limits<float>::quiet_NaN(), true, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Clear();
        app->SetLevelScaling(c.scaling);
        app->AddGravity(c.text);
        ASSERT_EQ(Sources(), 1);
        if (c.well) {
            const GT_WELL* w = dynamic_cast<GT_WELL*>(Source(0));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->x, c.a);
            EXPECT_EQ(w->y, c.b);
            EXPECT_EQ(w->strength, c.c);
        } else {
            const GT_CONSTANT* k = dynamic_cast<GT_CONSTANT*>(Source(0));
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->fx, c.a);
            EXPECT_EQ(k->fy, c.b);
        }
    }
    Clear();
}

// Blank text, a non-number, a fraction, the misspelt "Wells" or a missing first number each add no
// source.
TEST_F(GravityTest, TextThatNamesNoSourceAddsNone) {
    for (const char* text : {"", "   \t\r\n", "foo, 1", "0.5, 100", "Wells, 1, 2, 3", ", 3000"}) {
        SCOPED_TRACE(text);
        Clear();
        app->AddGravity(text);
        EXPECT_EQ(Sources(), 0);
    }
    app->AddGravity("1, 2");
    app->AddGravity("Well, 0, 0, 1");
    EXPECT_EQ(Sources(), 2) << "one source per text, in order";
    EXPECT_NE(dynamic_cast<GT_WELL*>(Source(1)), nullptr);
    app->ClearGravity();
    EXPECT_EQ(Sources(), 0);
}

// A well's force is strength x offset / distance squared, aimed at the centre. From strength 100
// at (3, 4), 100 x 3 / 25 = 12 and 100 x 4 / 25 = 16 give (-12, -16). Results do not wrap:
// negating INT_MIN saturates at INT_MAX, INT_MAX at an INT_MAX distance gives 1, and at the centre
// the force is 0.
TEST_F(GravityTest, AWellPullsTowardsItsCentre) {
    struct Case {
        int x, y, strength, px, py, fx, fy;
    };
    const Case cases[] = {
        {0, 0, 100, 3, 4, -12, -16},
        {0, 0, 100, 0, 0, 0, 0},
        {0, 0, 10, 3, 0, -3, 0},
        {0, 0, 50000, 50000, 0, -1, 0},
        {0, 0, 50000, -3, -4, 6000, 8000},
        {0, 0, INT_MAX, 1, 0, -INT_MAX, 0},
        {0, 0, INT_MIN, 1, 0, INT_MAX, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0},
        {0, 0, INT_MAX, INT_MAX, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "well (" << c.x << "," << c.y << "," << c.strength << ") at ("
                                        << c.px << "," << c.py << ")");
        GT_WELL well(c.x, c.y, c.strength);
        // The outputs are preset to non-zero values, so a zero result proves GetForce writes both
        // of them.
        int fx = 123;
        int fy = 456;
        well.GetForce(c.px, c.py, &fx, &fy);
        EXPECT_EQ(fx, c.fx);
        EXPECT_EQ(fy, c.fy);
    }
    GT_CONSTANT constant(-3, 9);
    int fx = 0;
    int fy = 0;
    // A constant source ignores the position, even at the extremes.
    constant.GetForce(INT_MIN, INT_MAX, &fx, &fy);
    EXPECT_EQ(KvPoint(fx, fy), KvPoint(-3, 9));
}

// Each ApplyGravity adds the total of all sources and the global force, less the given percentage:
// 100 cancels it and -100 doubles it to (-6, 14).
TEST_F(GravityTest, ApplyingAddsTheTotalLessAPercentage) {
    struct Case {
        int percent;
        int vx, vy; // after 1000 steps, px/s
    };
    // Sources pulling (-5, 9) and (4, -2) thousandths, plus the global (-2, 0): total (-3, 7).
    const Case cases[] = {{0, -3, 7}, {50, -2, 4}, {100, 0, 0}, {-100, -6, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        Clear();
        app->AddGravity("-5, 9");
        app->AddGravity("4, -2");
        app->AddGlobalForce(-2, 0);
        KvManualSprite sprite;
        for (int i = 0; i < 1000; ++i) app->ApplyGravity(&sprite, c.percent);
        EXPECT_EQ(sprite.GetXVelocity(), c.vx);
        EXPECT_EQ(sprite.GetYVelocity(), c.vy);
    }
    // A well at the sprite's centre feels nothing; elsewhere it pulls.
    Clear();
    KvManualSprite sprite;
    sprite.SetWorldPos(100, 100);
    app->AddGravity("Well, 100, 100, 1000000");
    // With no offset from the sprite, the well adds nothing.
    app->ApplyGravity(&sprite, 0);
    EXPECT_EQ(sprite.GetXVelocity(), 0);
    // The second well is 100 px away: 1000000 x 100 / 100 squared = 10000 thousandths, or 10 px/s
    // a step, so 100 steps give 1000.
    app->AddGravity("Well, 200, 100, 1000000");
    for (int i = 0; i < 100; ++i) app->ApplyGravity(&sprite, 0);
    EXPECT_EQ(sprite.GetXVelocity(), 1000);
    // Passing no sprite must return without failing.
    app->ApplyGravity(nullptr, 0);
    Clear();
}

// On a calm level, 30 s of wind updates leave the global force at zero and play no wind sound.
TEST_F(GravityTest, NoWindOnACalmLevel) {
    app->SetWindyLevel(false);
    for (int i = 0; i < 300; ++i) {
        Advance(100);
        app->UpdateWind();
    }
    EXPECT_EQ(Global(), KvPoint(0, 0));
    EXPECT_EQ(Plays("Wind.ogg"), 0);
}

// Each Range queues the value a coming draw returns, together with the bounds it is expected with.
// Left() counts the values not yet drawn, so 0 shows that exactly the expected draws happened.
// Both modes run, each with its own spell lengths.
TEST_F(GravityTest, GustsAndCalmsTakeTurns) {
    // A first calm of any length the rule allows, and a gust between the weakest and the strongest.
    constexpr int firstCalm = (kFirstCalmShortestMs + kFirstCalmLongestMs) / 2;
    constexpr int thrust = 2000, gust = 1200;
    static_assert(WeakestGust(thrust) < gust && gust < StrongestGust(thrust));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const bool expert = mode == 1;
        const int shortest = ShortestSpellMs(expert), longest = LongestSpellMs(expert);
        app->m_gameMode = mode;
        // Clears the wind flag and the sound log left by the previous mode.
        Field().windOn = false;
        ClearPlays();
        cab->thrustX = thrust;
        RandomScript script;
        script.Range(firstCalm, kFirstCalmShortestMs, kFirstCalmLongestMs);
        app->SetWindyLevel(true);
        // One ms before the first interval ends, nothing changes yet.
        Advance(firstCalm - 1);
        app->UpdateWind();
        EXPECT_EQ(Plays("Wind.ogg"), 0) << "not before the first interval";
        // A gust: the next interval, its strength, its direction (1: towards negative x).
        script.Range(longest, shortest, longest)
            .Range(gust, WeakestGust(thrust), StrongestGust(thrust))
            .Range(1, 0, 1);
        Advance(1);
        app->UpdateWind();
        EXPECT_EQ(script.Left(), 0u);
        EXPECT_EQ(Global(), KvPoint(-gust, 0));
        EXPECT_TRUE(Field().windOn);
        EXPECT_EQ(Plays("Wind.ogg"), 1);
        KvManualSprite sprite;
        for (int i = 0; i < 10; ++i) app->ApplyGravity(&sprite, 0);
        EXPECT_EQ(sprite.GetXVelocity(), -gust * 10 / game_rules::kForceUnit)
            << "the gust pushes whatever gravity pulls";
        // Calm after the interval drawn: only the next interval is drawn.
        script.Range(shortest, shortest, longest);
        // The gust lasts exactly the drawn interval: it is still on at longest - 1 and calm at
        // longest.
        Advance(longest - 1);
        app->UpdateWind();
        EXPECT_TRUE(Field().windOn);
        Advance(1);
        app->UpdateWind();
        EXPECT_EQ(script.Left(), 0u);
        EXPECT_EQ(Global(), KvPoint(0, 0));
        EXPECT_FALSE(Field().windOn);
        // A calm plays no sound, so the count stays at 1.
        EXPECT_EQ(Plays("Wind.ogg"), 1);
        // And the strongest gust the other way.
        script.Range(shortest, shortest, longest)
            .Range(StrongestGust(thrust), WeakestGust(thrust), StrongestGust(thrust))
            .Range(0, 0, 1);
        Advance(shortest);
        app->UpdateWind();
        // Direction 0 pushes towards positive x.
        EXPECT_EQ(Global(), KvPoint(StrongestGust(thrust), 0));
        EXPECT_EQ(Plays("Wind.ogg"), 2);
    }
    app->m_gameMode = 0;
}

// For each thrust, the scripted strength is the hi bound, and the global force must then carry it.
TEST_F(GravityTest, GustStrengthFromAnyThrust) {
    struct Case {
        int thrust;
        int64_t lo, hi;
    };
    // A thrust below 0 pushes harder the more negative: its strongest gust is the smaller bound.
    const Case cases[] = {{2000, WeakestGust(2000), StrongestGust(2000)},
                          {-2000, StrongestGust(-2000), WeakestGust(-2000)},
                          {INT_MAX, WeakestGust(INT_MAX), StrongestGust(INT_MAX)},
                          {1, WeakestGust(1), StrongestGust(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thrust);
        Field().windOn = false;
        cab->thrustX = c.thrust;
        RandomScript script;
        script.Range(kFirstCalmShortestMs, kFirstCalmShortestMs, kFirstCalmLongestMs);
        app->SetWindyLevel(true);
        // The interval, then the strength (drawn between the smaller and the larger bound), then
        // the direction.
        script.Range(ShortestSpellMs(false), ShortestSpellMs(false), LongestSpellMs(false))
            .Range(int(c.hi), int(c.lo), int(c.hi))
            .Range(0, 0, 1);
        Advance(kFirstCalmShortestMs);
        app->UpdateWind();
        EXPECT_EQ(script.Left(), 0u);
        EXPECT_EQ(Global(), KvPoint(int(c.hi), 0));
    }
}

// A gust is left from the previous level. ResetGlobalForce zeroes the force, but windOn stays set
// until the first change, which turns it off silently and draws only the next interval.
TEST_F(GravityTest, AGustOutlivesItsLevelAndAPauseStopsTheWind) {
    RandomScript script;
    script.Range(kFirstCalmShortestMs, kFirstCalmShortestMs, kFirstCalmLongestMs);
    Field().windOn = true; // the last level ended during a gust
    Field().globalFx = -1300;
    app->ResetGlobalForce();
    app->SetWindyLevel(true);
    script.Range(ShortestSpellMs(false), ShortestSpellMs(false), LongestSpellMs(false));
    Advance(kFirstCalmShortestMs);
    app->UpdateWind();
    EXPECT_FALSE(Field().windOn) << "the first change is a calm";
    EXPECT_EQ(Plays("Wind.ogg"), 0);
    // While ticks are paused, 10 s pass without a draw or a change, as Left() of 0 after resuming
    // shows.
    KvTickCount::PauseAll();
    Advance(10000);
    app->UpdateWind();
    KvTickCount::ResumeAll();
    EXPECT_FALSE(Field().windOn);
    EXPECT_EQ(script.Left(), 0u);
}

// Gravity and wind are kept for the run, so the next application of a process (a test case's) must
// not find the last one's sources, gust, wind or level scaling.
TEST_F(GravityTest, ANewApplicationStartsWithoutTheLastOnesGravityAndWind) {
    app->SetLevelScaling(0.25f);
    app->AddGravity("0, 50000");
    app->AddGlobalForce(700, -300);
    app->SetWindyLevel(true);
    Field().windOn = true;
    ASSERT_EQ(Sources(), 1);
    TearDown();
    Prepare();
    Start();
    EXPECT_EQ(Sources(), 0);
    EXPECT_EQ(Global(), KvPoint(0, 0));
    EXPECT_EQ(app->LevelScaling(), 1.0f);
    EXPECT_FALSE(Field().windyLevel);
    EXPECT_FALSE(Field().windOn);
    app->AddGravity("0, 50000");
    ASSERT_EQ(Sources(), 1);
    int fx = 0, fy = 0;
    Source(0)->GetForce(0, 0, &fx, &fy);
    // At scaling 1.0, 50000 stays 50000; the last run's 0.25 would have given 12500.
    EXPECT_EQ(fy, 50000) << "read at the scaling of a new run";
}
