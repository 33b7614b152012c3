// CList: MFC's doubly linked list. Nodes are carved from blocks and recycled through a
// free list, so a list that has reached its size stops allocating.
#pragma once

#include "mfc/checked.h"

#include <cstddef>
#include <new>
#include <utility>

// Opaque list position; null after the last element.
struct MfcPosition;
using POSITION = MfcPosition*;

template <class TYPE, class ARG_TYPE = const TYPE&> class CList {
public:
    // A block size of zero or less falls back to 10 nodes per allocation.
    explicit CList(int blockSize = 10) : m_blockSize(blockSize > 0 ? blockSize : 10) {}
    // Copies append every element in order (the game keeps lists of values).
    CList(const CList& other) : m_blockSize(10) { AddTail(&other); }
    CList& operator=(const CList& other) {
        // Without the self check, RemoveAll would empty the source before AddTail copied it,
        // leaving the list empty.
        if (this != &other) {
            RemoveAll();
            AddTail(&other);
        }
        return *this;
    }
    virtual ~CList() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // The null head of an empty list goes to mfc::IndexFailure instead of being dereferenced.
    TYPE& GetHead() { return Checked(m_head, "CList::GetHead on an empty list")->data(); }
    const TYPE& GetHead() const { return Checked(m_head, "CList::GetHead on an empty list")->data(); }
    TYPE& GetTail() { return Checked(m_tail, "CList::GetTail on an empty list")->data(); }
    const TYPE& GetTail() const { return Checked(m_tail, "CList::GetTail on an empty list")->data(); }

    POSITION AddHead(ARG_TYPE value) {
        Node* n = NewNode(nullptr, m_head, value);
        // On an empty list the new node becomes both the head and the tail.
        if (m_head)
            m_head->prev = n;
        else
            m_tail = n;
        m_head = n;
        return Pos(n);
    }
    POSITION AddTail(ARG_TYPE value) {
        Node* n = NewNode(m_tail, nullptr, value);
        if (m_tail)
            m_tail->next = n;
        else
            m_head = n;
        m_tail = n;
        return Pos(n);
    }
    // Appends (prepends) a copy of every element of another list, in order.
    void AddTail(const CList* other) {
        if (!other) return;
        // The count is read before the loop, so appending a list of 3 to itself copies exactly 3
        // elements, giving 6.
        const int n = other->m_count; // safe when other == this
        Node* p = other->m_head;
        for (int i = 0; i < n; ++i, p = p->next) AddTail(p->data());
    }
    void AddHead(const CList* other) {
        if (!other) return;
        const int n = other->m_count;
        // Walking from the tail and prepending each element keeps the order: [a, b] prepended to
        // [c] gives [a, b, c].
        Node* p = other->m_tail;
        for (int i = 0; i < n; ++i, p = p->prev) AddHead(p->data());
    }

    TYPE RemoveHead() {
        Node* n = Checked(m_head, "CList::RemoveHead on an empty list");
        // The element is moved out before Unlink destroys it and recycles the node.
        TYPE value(std::move(n->data()));
        Unlink(n);
        return value;
    }
    TYPE RemoveTail() {
        Node* n = Checked(m_tail, "CList::RemoveTail on an empty list");
        TYPE value(std::move(n->data()));
        Unlink(n);
        return value;
    }
    void RemoveAt(POSITION position) {
        Unlink(Checked(NodeOf(position), "CList::RemoveAt of a null position"));
    }
    void RemoveAll() {
        // Destroys every element, then frees every block; the free list is cleared too because its
        // nodes lived in those blocks, so every earlier POSITION becomes invalid.
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            n->data().~TYPE();
            n = next;
        }
        m_head = m_tail = m_free = nullptr;
        m_count = 0;
        while (m_blocks) {
            Block* next = m_blocks->next;
            ::operator delete(m_blocks);
            m_blocks = next;
        }
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    // Answers the element at position and moves position on; it becomes null after the tail, which
    // ends a loop.
    TYPE& GetNext(POSITION& position) {
        Node* n = Checked(NodeOf(position), "CList::GetNext of a null position");
        position = Pos(n->next);
        return n->data();
    }
    const TYPE& GetNext(POSITION& position) const {
        Node* n = Checked(NodeOf(position), "CList::GetNext of a null position");
        position = Pos(n->next);
        return n->data();
    }
    TYPE& GetPrev(POSITION& position) {
        Node* n = Checked(NodeOf(position), "CList::GetPrev of a null position");
        position = Pos(n->prev);
        return n->data();
    }
    const TYPE& GetPrev(POSITION& position) const {
        Node* n = Checked(NodeOf(position), "CList::GetPrev of a null position");
        position = Pos(n->prev);
        return n->data();
    }
    TYPE& GetAt(POSITION position) {
        return Checked(NodeOf(position), "CList::GetAt of a null position")->data();
    }
    const TYPE& GetAt(POSITION position) const {
        return Checked(NodeOf(position), "CList::GetAt of a null position")->data();
    }
    void SetAt(POSITION position, ARG_TYPE value) {
        Checked(NodeOf(position), "CList::SetAt of a null position")->data() = value;
    }

    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE value) {
        Node* at = NodeOf(position);
        if (!at) return AddHead(value);
        Node* n = NewNode(at->prev, at, value);
        if (at->prev)
            at->prev->next = n;
        else
            m_head = n;
        at->prev = n;
        return Pos(n);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE value) {
        Node* at = NodeOf(position);
        if (!at) return AddTail(value);
        Node* n = NewNode(at, at->next, value);
        if (at->next)
            at->next->prev = n;
        else
            m_tail = n;
        at->next = n;
        return Pos(n);
    }

    // First element equal to value after start (from the head when start is null).
    POSITION Find(ARG_TYPE value, POSITION start = nullptr) const {
        // The search begins after start, so start itself is never compared; elements are compared
        // with TYPE's operator==.
        for (Node* n = start ? NodeOf(start)->next : m_head; n; n = n->next) {
            if (n->data() == value) return Pos(n);
        }
        return nullptr;
    }
    // Position of the n-th element from the head, or null.
    POSITION FindIndex(int index) const {
        // Walks index steps from the head: FindIndex(0) is the head, and FindIndex(m_count) is
        // null.
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index-- > 0) n = n->next;
        return Pos(n);
    }

private:
    struct Node {
        Node* prev;
        Node* next;
        // Raw storage keeps free nodes free of any constructed TYPE; an element exists only
        // between NewNode's placement new and the destructor call in Unlink or RemoveAll.
        alignas(TYPE) unsigned char storage[sizeof(TYPE)];
        // std::launder gives a usable pointer to the object that placement new built inside the
        // byte array.
        TYPE& data() { return *std::launder(reinterpret_cast<TYPE*>(storage)); }
    };
    struct Block {
        Block* next;
    };

    // A POSITION is the node's own address, so it stays valid until that node is removed or
    // RemoveAll runs.
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* NodeOf(POSITION p) { return reinterpret_cast<Node*>(p); }
    static Node* Checked(Node* n, const char* what) {
        if (!n) mfc::IndexFailure(what);
        return n;
    }

    Node* NewNode(Node* prev, Node* next, ARG_TYPE value) {
        if (!m_free) Grow();
        Node* n = m_free;
        ::new (static_cast<void*>(n->storage)) TYPE(value); // may throw: the node stays free
        // m_count and the links change only after construction has succeeded, so a failed insert
        // leaves the list exactly as it was.
        m_free = n->next;
        n->prev = prev;
        n->next = next;
        ++m_count;
        return n;
    }
    void Grow() {
        // One allocation holds a block header and m_blockSize nodes.
        const size_t header = (sizeof(Block) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
        // The header is rounded up to a multiple of alignof(Node) so the nodes after it are
        // aligned: with an 8-byte Block and 16-byte node alignment the header takes 16 bytes,
        // followed by m_blockSize nodes.
        void* raw = ::operator new(header + sizeof(Node) * static_cast<size_t>(m_blockSize));
        Block* block = static_cast<Block*>(raw);
        block->next = m_blocks;
        m_blocks = block;
        Node* nodes = reinterpret_cast<Node*>(static_cast<unsigned char*>(raw) + header);
        // Pushing from the last node down leaves nodes[0] at the front of the free list, so nodes
        // are handed out in address order.
        for (int i = m_blockSize - 1; i >= 0; --i) {
            nodes[i].next = m_free;
            m_free = &nodes[i];
        }
    }
    void Unlink(Node* n) {
        // A node with no neighbour on one side was the head or the tail, so that end moves to its
        // other neighbour.
        if (n->prev)
            n->prev->next = n->next;
        else
            m_head = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            m_tail = n->prev;
        n->data().~TYPE();
        n->next = m_free;
        m_free = n;
        --m_count; // blocks stay for reuse until RemoveAll: no allocation in steady use
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;
    Block* m_blocks = nullptr;
    int m_count = 0;
    int m_blockSize;
};
