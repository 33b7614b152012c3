/*
 * Checks LEVEL's == and < against tables of pairs; a failure prints the left operand as
 * skill.level.
 */
#include "engine_headers/level.h"

#include <gtest/gtest.h>

namespace {

// A pair equals another only when both fields match and neither is zero, so a zero in either field
// makes even identical pairs unequal.
TEST(LEVEL, EqualityTable) {
    struct Case {
        LEVEL a, b;
        bool equal;
    } cases[] = {
        {{0, 0}, {0, 0}, false}, // no level equals nothing, not even itself
        {{1, 2}, {1, 2}, true},  {{1, 2}, {1, 3}, false}, {{1, 0}, {1, 0}, false}, {{2, 1}, {1, 2}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.a.skill << "." << c.a.level;
}

// Skill is compared first and level only breaks ties; a left operand with a zero field is never
// less.
TEST(LEVEL, OrderTable) {
    struct Case {
        LEVEL a, b;
        bool less;
    } cases[] = {
        {{1, 9}, {2, 1}, true},
        {{2, 1}, {2, 3}, true},
        {{2, 3}, {2, 3}, false},
        {{1, 0}, {5, 5}, false},
        {{0, 1}, {5, 5}, false},
        {{1, 1}, {0, 0}, false},
        {{1, 1}, {2, 0}, true}, // the other's zeros are not tested
        {{0xFFFFFFFFu, 1}, {1, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a < c.b, c.less) << c.a.skill << "." << c.a.level;
}

} // namespace
