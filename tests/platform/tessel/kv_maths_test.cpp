/*
 * Tests the random helpers, integer trigonometry and rounding. The random tests run under a
 * fixture that restores the default source after each test, and draws can be scripted through
 * KvSetRandomSource.
 */
#include "tessel/kv_math.h"
#include "tessel/kv_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

class Random : public ::testing::Test {
protected:
    // The scripted source captures locals by reference, so it must be dropped before they go out
    // of scope.
    void TearDown() override { KvSetRandomSource(nullptr); }
};

TEST_F(Random, RangesAndSwappedBounds) {
    KvRandomSeed(1);
    EXPECT_EQ(RandomRange(3, 3), 3);
    bool low = false, high = false;
    for (int i = 0; i < 10000; ++i) {
        // Bounds given high first are swapped, so every value stays within 2 to 5.
        const int v = RandomRange(5, 2);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        const int b = RandomRange(0, 1);
        low |= b == 0;
        high |= b == 1;
    }
    EXPECT_TRUE(low && high);
    const int wide = RandomRange(INT32_MIN, INT32_MAX); // the whole range, no overflow
    (void)wide;
    for (int i = 0; i < 1000; ++i) {
        const double p = RandomProb();
        ASSERT_GE(p, 0.0);
        ASSERT_LT(p, 1.0);
    }
}

TEST_F(Random, SeedRepeatsTheSequence) {
    KvRandomSeed(42);
    std::vector<int> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(RandomRange(0, 1000));
    KvRandomSeed(42);
    for (int i = 0; i < 20; ++i) b.push_back(RandomRange(0, 1000));
    EXPECT_EQ(a, b);
}

TEST_F(Random, ScriptedDrawsGiveTheBounds) {
    std::vector<uint64_t> script = {0, UINT64_MAX, 0, UINT64_MAX};
    size_t next = 0;
    KvSetRandomSource([&] { return script[next++ % script.size()]; });
    // A raw draw of 0 maps to the low bound and UINT64_MAX to the high one; the next two draws
    // give RandomProb the same extremes, 0.0 and just under 1.0.
    EXPECT_EQ(RandomRange(1, 6), 1);
    EXPECT_EQ(RandomRange(1, 6), 6);
    EXPECT_EQ(RandomProb(), 0.0);
    EXPECT_LT(RandomProb(), 1.0);
}

TEST(Trigonometry, QuarterAnglesAndReduction) {
    struct Case {
        int a, deg, sinb, cosb;
    } cases[] = {
        {10, 0, 0, 10},    {10, 90, -10, 0},  {10, 180, 0, -10}, {10, 270, 10, 0}, {10, -90, 10, 0},
        {10, 450, -10, 0}, {20, 45, -14, 14}, {5, 30, -3, 4},    {5, 210, 3, -4},  {10, 360000090, -10, 0},
    };
    // The expected values are sine negated: for 5 at 30 degrees, 5 * sin 30 = 2.5 rounds away from
    // zero to 3, expected as -3, and 360000090 reduces to 90.
    for (const Case& c : cases) {
        EXPECT_EQ(ASinB(c.a, c.deg), c.sinb) << c.a << " " << c.deg;
        EXPECT_EQ(ACosB(c.a, c.deg), c.cosb) << c.a << " " << c.deg;
    }
    // Any int: INT_MIN reduces to 232 degrees.
    EXPECT_EQ(ASinB(10, INT32_MIN), ASinB(10, 232));
    EXPECT_EQ(ACosB(10, INT32_MIN), ACosB(10, 232));
}

TEST(Rounding, HalvesAwayFromZero) {
    EXPECT_EQ(KvRound(2.5), 3);
    EXPECT_EQ(KvRound(-2.5), -3);
    EXPECT_EQ(KvRound(2.4999), 2);
    EXPECT_EQ(KvRound(std::nan("")), 0);
    EXPECT_EQ(KvRound(1e20), INT32_MAX);
    EXPECT_EQ(KvRound(-1e20), INT32_MIN);
}

} // namespace
