// The one segment-against-box test the level checker and the route tests judge shots and stars by:
// the box is closed on every side, so a flight that only grazes an edge or a corner meets it.
#include "common/segment_box.h"

#include <gtest/gtest.h>

namespace {

TEST(SegmentHitsBox, EdgesAndCornersCount) {
    // The box [10, 20] x [10, 20].
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
        bool hits;
    } cases[] = {
        {"straight across", 0, 15, 30, 15, true},
        {"wholly left of it", 0, 15, 9, 15, false},
        {"ending on the left edge", 0, 15, 10, 15, true},
        {"stopping just short", 0, 15, 9.99, 15, false},
        {"along the right edge", 20, 0, 20, 30, true},
        {"along just right of it", 20.01, 0, 20.01, 30, false},
        {"along the bottom edge", 0, 20, 30, 20, true},
        {"up onto the bottom edge", 15, 30, 15, 20, true},
        {"on to the corner", 0, 0, 10, 10, true},
        {"across the corner", 0, 20, 20, 0, true},
        {"just past the corner", 0, 19.99, 19.99, 0, false},
        {"through the far corner", 30, 10, 10, 30, true},
        {"starting inside", 15, 15, 40, 40, true},
        {"a point inside", 12, 12, 12, 12, true},
        {"a point on the corner", 20, 20, 20, 20, true},
        {"a point outside", 5, 12, 5, 12, false},
        {"leaving away from it", 25, 15, 40, 15, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentHitsBox(c.x0, c.y0, c.x1, c.y1, 10, 10, 20, 20), c.hits) << c.what;
        // Flown the other way it meets the box all the same.
        EXPECT_EQ(SegmentHitsBox(c.x1, c.y1, c.x0, c.y0, 10, 10, 20, 20), c.hits) << c.what << " (reversed)";
    }
}

} // namespace
