#include "engine_headers/refs.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

struct Counted {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    virtual ~Counted() { ++*deaths_; }
    int* deaths_;
};

TEST(SMART_POINTER, DeletesOnceAtTheLastRelease) {
    int deaths = 0;
    auto* a = new SMART_POINTER<Counted>(new Counted(&deaths));
    auto* b = new SMART_POINTER<Counted>(*a);
    auto* c = new SMART_POINTER<Counted>(*b);
    EXPECT_EQ(a->Block()->count, 3);
    delete a;
    delete b;
    EXPECT_EQ(deaths, 0);
    delete c;
    EXPECT_EQ(deaths, 1);
    SMART_POINTER<Counted> empty; // releasing an empty handle does nothing
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.operator->(), nullptr);
}

TEST(SMART_POINTER, AssignmentTable) {
    int deaths = 0;
    SMART_POINTER<Counted> a(new Counted(&deaths));
    const SMART_POINTER<Counted>& self = a;
    a = self;
    EXPECT_EQ(a.Block()->count, 1);
    EXPECT_EQ(deaths, 0);

    SMART_POINTER<Counted> b(a);
    a = b; // already sharing: unchanged
    EXPECT_EQ(a.Block()->count, 2);

    SMART_POINTER<Counted> empty;
    a = empty;
    b = empty; // the old block is released with its last handle
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(a.IsEmpty());
}

// A handle kept inside the object that another handle holds: assigning from it must
// take the new reference before the old block (and the handle with it) is freed.
struct Node {
    SMART_POINTER<Node> next;
};

TEST(SMART_POINTER, AssignFromAHandleInsideTheHeldObject) {
    SMART_POINTER<Node> head(new Node);
    head->next = SMART_POINTER<Node>(new Node);
    AUTO_PTR<Node>* second = head->next.Block();
    head = head->next; // frees the first node, whose member was the source
    EXPECT_EQ(head.Block(), second);
    EXPECT_EQ(head.Block()->count, 1);
}

// Only a block over the same type can be shared: any other REFS would be read as the
// wrong type by operator->.
struct Other {};
static_assert(std::is_constructible<SMART_POINTER<Counted>, AUTO_PTR<Counted>*>::value, "own block");
static_assert(!std::is_constructible<SMART_POINTER<Counted>, REFS*>::value, "plain REFS refused");
static_assert(!std::is_constructible<SMART_POINTER<Counted>, AUTO_PTR<Other>*>::value, "other type refused");
static_assert(!std::is_convertible<Counted*, SMART_POINTER<Counted>>::value, "taking ownership is explicit");

TEST(SMART_POINTER, SharesAnExistingBlock) {
    int deaths = 0;
    auto* block = new AUTO_PTR<Counted>(new Counted(&deaths));
    EXPECT_EQ(block->count, 0);
    {
        SMART_POINTER<Counted> a(block);
        SMART_POINTER<Counted> b(block);
        EXPECT_EQ(block->count, 2);
        EXPECT_EQ(a.Get(), b.Get());
    }
    EXPECT_EQ(deaths, 1);
    SMART_POINTER<Counted> none(static_cast<AUTO_PTR<Counted>*>(nullptr));
    EXPECT_TRUE(none.IsEmpty());
}

} // namespace
