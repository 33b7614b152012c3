/*
 * Checks LIST's zero-based indexing from the head, its failure on an index past the count, copies
 * and assignment, that pointer lists never delete their pointees, and removal during a walk, along
 * with the screen direction unit vectors.
 */
#include "engine_headers/list.h"
#include "tessel/directions.h"
#include "tessel/kv_string.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LIST, IndexFromTheHead) {
    LIST<int> one;
    one.AddTail(7);
    EXPECT_EQ(one[0], 7);
    LIST<int> three;
    for (int v : {1, 2, 3}) three.AddTail(v);
    EXPECT_EQ(three[0], three.GetHead());
    EXPECT_EQ(three[2], three.GetTail());
    three[1] = 20;
    EXPECT_EQ(three[1], 20);
}

TEST(LIST, IndexPastTheCountIsAClearFailure) {
    LIST<int> three;
    for (int v : {1, 2, 3}) three.AddTail(v);
    const LIST<int> empty;
#ifdef NDEBUG
    EXPECT_THROW(three[3], std::out_of_range);
    EXPECT_THROW(empty[0], std::out_of_range);
    EXPECT_THROW(three[~0u], std::out_of_range);
#else
    EXPECT_DEATH(three[3], "");
#endif
}

TEST(LIST, CopiesAppendInOrderAndStayIndependent) {
    LIST<KvString> source;
    for (const char* s : {"a", "b", "c"}) source.AddTail(KvString(s));
    LIST<KvString> copy(source);
    copy.AddTail(KvString("d"));
    EXPECT_EQ(source.GetCount(), 3);
    ASSERT_EQ(copy.GetCount(), 4);
    EXPECT_STREQ(copy[2], "c");
    LIST<KvString> assigned;
    assigned.AddTail(KvString("old"));
    // Assignment replaces the old contents rather than appending, so only the source's three
    // strings remain.
    assigned = source;
    EXPECT_EQ(assigned.GetCount(), 3);
    EXPECT_STREQ(assigned[0], "a");
    const LIST<KvString>& alias = assigned; // self-assignment through a reference
    assigned = alias;
    EXPECT_EQ(assigned.GetCount(), 3);
}

TEST(LIST, PointerListsNeverDeleteWhatTheyHold) {
    int a = 1, b = 2;
    {
        LIST<int*> list;
        list.AddTail(&a);
        list.AddTail(&b);
        list.RemoveHead();
    } // destroying the list leaves the pointees alone (stack objects: ASan would object)
    EXPECT_EQ(a + b, 3);
}

TEST(LIST, RemoveWhileWalking) {
    LIST<int> list;
    for (int v : {1, -1, 2, -2}) list.AddTail(v);
    // GetNext returns the element and moves pos on, so saved still names that element and removing
    // it leaves pos on the next node.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION saved = pos;
        if (list.GetNext(pos) < 0) list.RemoveAt(saved);
    }
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 2);
}

// Y grows downward, as on screen, so UP is (0, -1).
TEST(Directions, UnitVectorsScreenYDown) {
    EXPECT_EQ(LEFT, KvPoint(-1, 0));
    EXPECT_EQ(RIGHT, KvPoint(1, 0));
    EXPECT_EQ(UP, KvPoint(0, -1));
    EXPECT_EQ(DOWN, KvPoint(0, 1));
}

} // namespace
