// The score record: money, fare, lives and the extra lives that money earns.
#include "common/kv_game_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Fixes the points per life at 10000 through the base constructor and counts each OnExtraLife
// call, so a test can compare the lives AddScore awarded with the callbacks it made.
class CountingState : public KvGameState {
public:
    CountingState() : KvGameState(10000) {}
    void OnExtraLife() override { ++extraLives; }
    int extraLives = 0;
};

struct Gain {
    int delta;
    bool allowed;
    // After this gain:
    int score;
    int lives;
    // The last multiple of points per life already rewarded: 30000 points earned with lives
    // allowed leaves it at 3.
    int step;
    int extraLives;
};

struct ScoreCase {
    const char* name;
    int startScore;
    int startStep;
    std::vector<Gain> gains;
};

TEST(KvGameStateTest, AddScoreTable) {
    const ScoreCase cases[] = {
        {"a loss never goes below 0", 300, 0, {{-500, false, 0, 0, 0, 0}}},
        {"reaching a multiple earns a life", 0, 0, {{10000, true, 10000, 1, 1, 1}}},
        {"a gain without lives allowed keeps the step, so the next allowed gain earns it",
         0,
         0,
         {{10000, false, 10000, 0, 0, 0}, {1, true, 10001, 1, 1, 1}}},
        {"one call earns one life however many multiples it crosses",
         9000,
         0,
         {{21000, true, 30000, 1, 3, 1}, {9999, true, 39999, 1, 3, 1}, {1, true, 40000, 2, 4, 2}}},
        {"money lost never lowers the step",
         15000,
         1,
         {{-10000, true, 5000, 0, 1, 0}, {5000, true, 10000, 0, 1, 0}}},
    };
    // Each case starts from a fresh state whose score and step are set directly, without going
    // through AddScore.
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        CountingState s;
        s.m_score = c.startScore;
        s.m_lastLifeStep = c.startStep;
        for (const Gain& g : c.gains) {
            // Clearing the flag before each call lets the check below prove that every AddScore
            // marks a change, even one clamped to 0 or one that earns nothing.
            s.m_changed = false;
            s.AddScore(g.delta, g.allowed);
            EXPECT_EQ(s.m_score, g.score);
            EXPECT_EQ(s.m_lives, g.lives);
            EXPECT_EQ(s.m_lastLifeStep, g.step);
            EXPECT_EQ(s.extraLives, g.extraLives);
            EXPECT_TRUE(s.m_changed);
        }
    }
}

TEST(KvGameStateTest, ScoreStaysWithinRangeAndZeroPointsPerLifeEarnsNothing) {
    CountingState s;
    // INT_MAX - 5 + 1000 would overflow an int, so the score is expected to stop at INT_MAX, and
    // adding INT_MIN is expected to stop at 0 instead of wrapping.
    s.m_score = INT_MAX - 5;
    s.AddScore(1000, false);
    EXPECT_EQ(s.m_score, INT_MAX);
    s.AddScore(INT_MIN, false);
    EXPECT_EQ(s.m_score, 0);

    // A points per life of zero or below earns no lives: 50000 points leave the 4 lives from Reset
    // and make no OnExtraLife call.
    for (int perLife : {0, -5}) {
        SCOPED_TRACE(perLife);
        CountingState t;
        t.Reset(4, perLife);
        t.AddScore(50000, true);
        EXPECT_EQ(t.m_score, 50000);
        EXPECT_EQ(t.m_lives, 4);
        EXPECT_EQ(t.extraLives, 0);
    }
}

TEST(KvGameStateTest, MutatorsMarkChangesAndResetStartsAfresh) {
    CountingState s;
    EXPECT_EQ(s.m_pointsPerLife, 10000);
    // A new state starts marked changed, and TakeChanged clears the mark, so the second call
    // returns false.
    EXPECT_TRUE(s.TakeChanged());
    EXPECT_FALSE(s.TakeChanged());
    s.SetFare(250);
    EXPECT_EQ(s.m_fare, 250);
    EXPECT_TRUE(s.TakeChanged());
    EXPECT_FALSE(s.TakeChanged());
    // AddLives does not clamp, so 0 lives minus 2 gives -2.
    s.AddLives(-2);
    EXPECT_EQ(s.m_lives, -2);
    EXPECT_TRUE(s.TakeChanged());

    s.AddScore(25000, true);
    // Reset discards the 25000 points, the step and any lives they earned, and it installs the new
    // points per life.
    s.Reset(3, 20000);
    EXPECT_EQ(s.m_score, 0);
    EXPECT_EQ(s.m_fare, 0);
    EXPECT_EQ(s.m_lives, 3);
    EXPECT_EQ(s.m_lastLifeStep, 0);
    EXPECT_EQ(s.m_pointsPerLife, 20000);
    EXPECT_TRUE(s.TakeChanged());
}

TEST(KvGameStateTest, GameIsOverBelowZeroLives) {
    CountingState s;
    // Zero lives is still in play, and only a negative count ends the game.
    s.m_lives = 0;
    EXPECT_FALSE(s.IsGameOver());
    s.m_lives = -1;
    EXPECT_TRUE(s.IsGameOver());
}

} // namespace
