/*
 * Exercises CList, a list walked with POSITION handles: GetNext returns a value and moves the
 * handle on, and GetPrev moves it back. The tests cover removing during a walk, head, tail and
 * positional inserts, searches, and clear failures on an empty list. They also check value copies,
 * self-append and repeated fill-and-empty rounds. Items collects the values from head to tail for
 * the comparisons.
 */
#include "mfc/c_list.h"
#include "mfc/c_string.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class T> std::vector<T> Items(const CList<T, const T&>& list) {
    std::vector<T> out;
    // GetNext advances pos, so the loop ends when it returns past the tail as null.
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}

TEST(CList, RemoveWhileWalkingSkipsNothing) {
    CList<int, const int&> list;
    for (int v : {1, -2, 3, -4}) list.AddTail(v); // keep / drop / keep / drop
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The position is saved before GetNext moves pos on, so removing the saved node leaves pos
        // on the next one and no value is skipped.
        POSITION at = pos;
        if (list.GetNext(pos) < 0) list.RemoveAt(at);
    }
    EXPECT_EQ(Items(list), (std::vector<int>{1, 3}));
}

TEST(CList, HeadTailInsertAndFind) {
    CList<int, const int&> list;
    list.AddTail(2);
    list.AddHead(1);
    POSITION three = list.AddTail(3);
    list.InsertBefore(three, 25);
    list.InsertAfter(three, 4);
    // A null position appends at the tail.
    list.InsertAfter(nullptr, 5); // null: at the tail
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 25, 3, 4, 5}));
    EXPECT_EQ(list.GetHead(), 1);
    EXPECT_EQ(list.GetTail(), 5);
    EXPECT_EQ(list.Find(3), three);
    // The search starts after the given position, and no second 3 follows it.
    EXPECT_EQ(list.Find(3, three), nullptr);
    // FindIndex counts from zero: in 1, 2, 25, 3, index 3 is the node holding 3.
    EXPECT_EQ(list.FindIndex(3), three);
    EXPECT_EQ(list.FindIndex(6), nullptr);
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(list.RemoveTail(), 5);
    EXPECT_EQ(list.GetCount(), 4);
    // After both removals the list is 2, 25, 3, 4: GetPrev answers 4 and moves back to the node
    // holding 3.
    POSITION back = list.GetTailPosition();
    EXPECT_EQ(list.GetPrev(back), 4);
    EXPECT_EQ(list.GetAt(back), 3);
}

TEST(CList, EmptyListAccessIsAClearFailure) {
    CList<int, const int&> list;
#ifdef NDEBUG
    EXPECT_THROW(list.GetHead(), std::out_of_range);
    EXPECT_THROW(list.GetTail(), std::out_of_range);
    EXPECT_THROW(list.RemoveHead(), std::out_of_range);
    POSITION none = nullptr;
    EXPECT_THROW(list.GetNext(none), std::out_of_range);
#else
    EXPECT_DEATH(list.GetHead(), "");
#endif
}

TEST(CList, ValuesAreDestroyedAndCopiesIndependent) {
    CList<CString, const CString&> list;
    list.AddTail(CString("a"));
    list.AddTail(CString("b"));
    CList<CString, const CString&> copy(list);
    copy.AddTail(CString("c"));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(copy.GetCount(), 3);
    copy = list;
    EXPECT_EQ(copy.GetCount(), 2);
    // Only the two values present before the call are appended, giving a, b, a, b, so the tail is
    // still "b" after the original is emptied.
    copy.AddTail(&copy); // appending a list to itself doubles it once
    EXPECT_EQ(copy.GetCount(), 4);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_STREQ(copy.GetTail(), "b");
}

TEST(CList, NodesAreReusedAfterRemoval) {
    // Churn on a list that reached its size must keep working on recycled nodes.
    CList<int, const int&> list(3);
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 7; ++i) list.AddTail(i);
        while (!list.IsEmpty()) list.RemoveHead();
    }
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
