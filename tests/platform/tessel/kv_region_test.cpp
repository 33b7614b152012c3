/*
 * Checks that a KvRegion built from rectangles a and b holds a minus b as separate rectangles, and
 * that copies of a region do not share their pieces. Each table case is checked three ways: the
 * exact pieces in their order, that no piece meets b, and that the piece areas add up to the area
 * of a less the area of a∩b.
 */
#include "tessel/kv_region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The width is widened to 64 bits before the multiply, so the product itself is computed in 64
// bits.
int64_t Area(const RECT& r) {
    return int64_t(r.right - r.left) * (r.bottom - r.top);
}

// GetNext hands back the rectangle at pos and moves pos on; the loop ends when pos comes back
// null.
std::vector<KvRect> Rects(const KvRegion& region) {
    std::vector<KvRect> out;
    for (POSITION pos = region.GetHeadPosition(); pos;) out.push_back(region.GetNext(pos));
    return out;
}

// Worked "inside" case: b=(3,4,6,7) leaves a top band 10×4=40, a left strip 3×3=9, a right strip
// 4×3=12 and a bottom band 10×3=30. These sum to 91, which is 100 less the 9 taken by b. The
// "touching" case keeps a whole because right edges are exclusive.
TEST(KvRegionBuild, AMinusBTable) {
    const KvRect a(0, 0, 10, 10);
    struct Case {
        const char* what;
        KvRect b;
        std::vector<KvRect> expected;
    } cases[] = {
        {"empty b", KvRect(), {a}},
        {"b = a", a, {}},
        {"disjoint", KvRect(20, 20, 30, 30), {a}},
        {"touching the right edge", KvRect(10, 0, 20, 10), {a}},
        {"inside",
         KvRect(3, 4, 6, 7),
         {KvRect(0, 0, 10, 4), KvRect(0, 4, 3, 7), KvRect(6, 4, 10, 7), KvRect(0, 7, 10, 10)}},
        {"covering a", KvRect(-5, -5, 15, 15), {}},
    };
    for (const Case& c : cases) {
        const KvRegion region(a, c.b);
        const std::vector<KvRect> got = Rects(region);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        int64_t area = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(got[i] == c.expected[i]) << c.what << " part " << i;
            RECT overlap;
            // IntersectRect answers false for an empty intersection, so any overlap with b fails
            // the case.
            EXPECT_FALSE(IntersectRect(&overlap, &got[i], &c.b)) << c.what << " part " << i << " meets b";
            area += Area(got[i]);
        }
        RECT cut;
        // When a and b do not meet, nothing is removed, so the pieces must cover all 100; for
        // "covering a" the removal is 100 and the pieces sum to 0.
        const int64_t removed = IntersectRect(&cut, &a, &c.b) ? Area(cut) : 0;
        EXPECT_EQ(area, Area(a) - removed) << c.what;
    }
    EXPECT_EQ(KvRegion(KvRect(), a).GetCount(), 0); // nothing minus anything
}

TEST(KvRegionBuild, CopiesAreIndependent) {
    const KvRegion source(KvRect(0, 0, 10, 10), KvRect(3, 3, 6, 6));
    KvRegion copy(source);
    // Clearing the copy must leave the four pieces of the source untouched; the assignment then
    // brings those four pieces back.
    copy.RemoveAll();
    EXPECT_EQ(source.GetCount(), 4);
    copy = source;
    EXPECT_EQ(copy.GetCount(), 4);
}

} // namespace
