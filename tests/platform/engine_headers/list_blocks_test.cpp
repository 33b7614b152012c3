// Counts allocations while a LIST grows: nodes come ten to a block.
#include "engine_headers/list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
// Only allocations made while this is set are counted, so gtest's own allocations outside the
// list's scope are left out.
bool g_counting = false;
int g_news = 0;
int g_deletes = 0;
} // namespace

// A zero-byte request still asks malloc for one byte, so each new returns its own non-null
// pointer.
void* operator new(std::size_t size) {
    if (g_counting) ++g_news;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
namespace {
// Deleting null is not counted, so the count is of blocks actually freed.
void Release(void* p) noexcept {
    if (g_counting && p) ++g_deletes;
    std::free(p);
}
} // namespace
void operator delete(void* p) noexcept {
    Release(p);
}
// The sized form goes through the same path, so a block is counted whichever delete the list uses.
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}

namespace {

TEST(LISTBlocks, ElevenElementsTakeTwoBlocksAndAreFreedTogether) {
    int pointees[11] = {};
    g_news = g_deletes = 0;
    g_counting = true;
    {
        LIST<int*> list;
        EXPECT_EQ(list.GetCount(), 0);
        for (int i = 0; i < 10; ++i) list.AddTail(&pointees[i]);
        // Ten nodes fit one block, so ten AddTails allocate once and the eleventh starts a second
        // block.
        EXPECT_EQ(g_news, 1);
        list.AddTail(&pointees[10]);
        EXPECT_EQ(g_news, 2);
        // Removing and adding again reuses nodes.
        list.RemoveHead();
        list.AddTail(&pointees[0]);
        EXPECT_EQ(g_news, 2);
        EXPECT_EQ(g_deletes, 0);
    }
    // Counting stops only after the list's destructor has run inside the scope, so both blocks'
    // frees are counted.
    g_counting = false;
    EXPECT_EQ(g_deletes, 2);
}

} // namespace
