/*
 * Tests for the geometry and event helpers: KvPoint stepping, KvRect parsing and subtraction,
 * KvRegion hit tests, and KvEvent listener lists. Table-driven cases print their inputs when they
 * fail. The event tests cover listeners that are added twice, removed, or destroyed before or
 * during a broadcast, and KvSignal as a listener that counts what it hears.
 */
#include "tessel/kv_region.h"
#include "tessel/kv_event.h"
#include "tessel/kv_point.h"
#include "tessel/kv_rect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// MoveTowards moves by distance along the straight line to the target, clamped so it stops on the
// target. A zero or negative distance leaves the point where it was. For example, (0,0) towards
// (6,8) by 5 covers half of the length 10 and lands on (3,4).
TEST(KvPoint, MoveTowardsTable) {
    struct Case {
        KvPoint from, to;
        int distance;
        KvPoint expected;
    } cases[] = {
        {{0, 0}, {0, 0}, 5, {0, 0}},  // no direction: unchanged
        {{0, 0}, {3, 4}, 10, {3, 4}}, // never overshoots
        {{0, 0}, {3, 4}, 5, {3, 4}},  // lands exactly
        {{0, 0}, {6, 8}, 5, {3, 4}},     {{0, 0}, {10, 0}, 0, {0, 0}},  {{0, 0}, {10, 0}, -3, {0, 0}},
        {{10, 10}, {0, 10}, 4, {6, 10}}, {{0, 0}, {10, 10}, 1, {1, 1}}, // 0.707 rounds to 1
    };
    for (const Case& c : cases) {
        KvPoint p = c.from;
        p.MoveTowards(c.to, c.distance);
        EXPECT_EQ(p, c.expected) << c.to.x << "," << c.to.y << " by " << c.distance;
    }
}

// Only exactly four comma-separated integers parse, with blanks or tabs around them allowed. A
// missing or extra field, trailing letters, or a number beyond int range gives the empty rect.
TEST(KvRect, FromStringTable) {
    struct Case {
        const char* text;
        KvRect expected;
    } cases[] = {
        {"1, 2, 30, 40", {1, 2, 30, 40}},
        {"1,2,30,40", {1, 2, 30, 40}},
        {" -5 ,\t0,5 , 9 ", {-5, 0, 5, 9}},
        {"1,2,3", {}},
        {"a,b,c,d", {}},
        {"1,2,3,4,5", {}},
        {"1,2,3,4x", {}},
        {"", {}},
        {"1,2,3,99999999999", {}},
    };
    for (const Case& c : cases) EXPECT_TRUE(KvRect::FromString(c.text) == c.expected) << c.text;
    EXPECT_TRUE(KvRect::FromString(nullptr).IsRectEmpty());
}

// Widens to long before multiplying so large rects do not overflow int.
long Area(const RECT& r) {
    return long(r.right - r.left) * long(r.bottom - r.top);
}

// Subtracting an empty rect or a disjoint one leaves a as one part, and subtracting a itself
// leaves none.
TEST(KvRect, SubtractTable) {
    const KvRect a(0, 0, 10, 10);
    EXPECT_EQ(KvRect::Subtract(a, KvRect()).GetCount(), 1);
    EXPECT_EQ(KvRect::Subtract(a, a).GetCount(), 0);
    const LIST<KvRect> disjoint = KvRect::Subtract(a, KvRect(20, 20, 30, 30));
    ASSERT_EQ(disjoint.GetCount(), 1);
    EXPECT_TRUE(disjoint[0] == a);

    const KvRect b(3, 4, 6, 7); // inside a
    // A hole inside a splits into full-width top and bottom bands and the left and right pieces
    // between them, in that order.
    const LIST<KvRect> parts = KvRect::Subtract(a, b);
    ASSERT_EQ(parts.GetCount(), 4);
    EXPECT_TRUE(parts[0] == KvRect(0, 0, 10, 4));  // top band
    EXPECT_TRUE(parts[1] == KvRect(0, 4, 3, 7));   // left part
    EXPECT_TRUE(parts[2] == KvRect(6, 4, 10, 7));  // right part
    EXPECT_TRUE(parts[3] == KvRect(0, 7, 10, 10)); // bottom band
    long area = 0;
    // The parts must not overlap b or each other, and their areas must add up to 100 - 9 = 91 (40
    // + 9 + 12 + 30).
    for (unsigned i = 0; i < 4; ++i) {
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &parts[i], &b));
        for (unsigned j = i + 1; j < 4; ++j) EXPECT_FALSE(IntersectRect(&overlap, &parts[i], &parts[j]));
        area += Area(parts[i]);
    }
    EXPECT_EQ(area, Area(a) - Area(b));
    // b sticking out of a corner leaves two parts.
    EXPECT_EQ(KvRect::Subtract(a, KvRect(5, -5, 15, 5)).GetCount(), 2);
}

// A region of a 10x10 rect with a 3..6 hole; edges are half-open, so x = 10 or y = 10 is outside,
// and a rect that only touches the right edge does not intersect.
TEST(KvRegion, IntersectsUsesHalfOpenEdges) {
    const KvRegion region(KvRect(0, 0, 10, 10), KvRect(3, 3, 6, 6));
    EXPECT_TRUE(region.Intersects(POINT{0, 0}));
    EXPECT_FALSE(region.Intersects(POINT{4, 4}));  // in the hole
    EXPECT_FALSE(region.Intersects(POINT{10, 5})); // right edge
    EXPECT_FALSE(region.Intersects(POINT{5, 10})); // bottom edge
    EXPECT_TRUE(region.Intersects(RECT{9, 9, 20, 20}));
    EXPECT_FALSE(region.Intersects(RECT{3, 3, 6, 6}));
    EXPECT_FALSE(region.Intersects(RECT{10, 0, 20, 10}));
}

// Logs id * 100 + code so one vector records both who heard and what; onEvent lets a test act
// inside a broadcast.
class Recorder : public KvEvent {
public:
    explicit Recorder(std::vector<int>* log, int id) : log_(log), id_(id) {}
    void OnEvent(KvEvent*, int code) override {
        log_->push_back(id_ * 100 + code);
        if (onEvent) onEvent();
    }
    std::function<void()> onEvent;

private:
    std::vector<int>* log_;
    int id_;
};

// Listeners hear in the order they were added, and adding b again does not give it a second turn,
// so 7 yields 207 then 107.
TEST(KvEvent, BroadcastInOrderAdded) {
    std::vector<int> log;
    KvEvent source;
    Recorder a(&log, 1), b(&log, 2);
    source.AddListener(&b);
    source.AddListener(&a);
    source.AddListener(&b); // once
    source.Broadcast(7);
    EXPECT_EQ(log, (std::vector<int>{207, 107}));
    source.RemoveListener(&b);
    source.Broadcast(1);
    EXPECT_EQ(log.back(), 101);
    EXPECT_EQ(source.ListenerCount(), 1);
}

// A destroyed listener leaves the source's list, and a destroyed source must leave nothing that
// the listener's destructor touches later.
TEST(KvEvent, DestructionUnhooksBothWays) {
    std::vector<int> log;
    auto source = std::make_unique<KvEvent>();
    auto listener = std::make_unique<Recorder>(&log, 1);
    source->AddListener(listener.get());
    listener.reset(); // an effect deleted while still listed
    source->Broadcast(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(source->ListenerCount(), 0);

    auto other = std::make_unique<Recorder>(&log, 2);
    source->AddListener(other.get());
    source.reset(); // the source goes first; the listener must not touch it later
    other.reset();
}

// b is destroyed by a's handler before its turn, so the broadcast skips it and still reaches c,
// giving 100 then 300, with two listeners left.
TEST(KvEvent, ListenersMayLeaveDuringABroadcast) {
    std::vector<int> log;
    KvEvent source;
    auto a = std::make_unique<Recorder>(&log, 1);
    auto b = std::make_unique<Recorder>(&log, 2);
    Recorder c(&log, 3);
    source.AddListener(a.get());
    source.AddListener(b.get());
    source.AddListener(&c);
    a->onEvent = [&] { b.reset(); }; // a destroys b before b's turn
    source.Broadcast(0);
    EXPECT_EQ(log, (std::vector<int>{100, 300}));
    EXPECT_EQ(source.ListenerCount(), 2);
}

// KvSignal keeps the count, last code and last source of what it heard; Reset zeroes the count.
TEST(KvSignal, RemembersWhatItHeard) {
    KvEvent source;
    KvSignal signal;
    source.AddListener(&signal);
    source.Broadcast(4);
    source.Broadcast(9);
    EXPECT_EQ(signal.Count(), 2);
    EXPECT_EQ(signal.LastCode(), 9);
    EXPECT_EQ(signal.LastSource(), &source);
    signal.Reset();
    EXPECT_EQ(signal.Count(), 0);
}

} // namespace
