/*
 * Stores frames in a malloc'd array owned by a reference-counted Array that KvFrameList handles
 * share. Copying or assigning a handle adds a reference, and the last Release deletes the Array.
 * Add and AddRange grow the array in place up to MaxFrames. A failed allocation adds nothing and
 * leaves the existing frames untouched.
 */
#include "animation/kv_frame_list.h"

#include <cstdlib>

KvFrameList::Array::~Array() {
    std::free(items);
}

bool KvFrameList::Array::Grow(unsigned n) {
    if (n == 0) return true;
    // When realloc fails, the old block stays valid and count is unchanged.
    void* grown = std::realloc(items, sizeof(Frame) * (size_t(count) + n));
    if (!grown) return false;
    items = static_cast<Frame*>(grown);
    count += n;
    return true;
}

KvFrameList::KvFrameList() : m_array(new Array) {
    m_array->REFS::count = 1;
}

KvFrameList::KvFrameList(const KvFrameList& other) : m_array(other.m_array) {
    ++m_array->REFS::count;
}

KvFrameList& KvFrameList::operator=(const KvFrameList& other) {
    Array* incoming = other.m_array;
    // Taking the new reference before releasing the old one keeps self-assignment from freeing the
    // array.
    ++incoming->REFS::count;
    Release();
    m_array = incoming;
    return *this;
}

KvFrameList::~KvFrameList() {
    Release();
}

void KvFrameList::Release() {
    if (--m_array->REFS::count <= 0) delete m_array;
}

KvFrameList& KvFrameList::Add(unsigned image, unsigned delay) {
    if (m_array->count >= MaxFrames || !m_array->Grow(1)) return *this;
    m_array->items[m_array->count - 1] = Frame{image, delay};
    return *this;
}

KvFrameList& KvFrameList::AddRange(int from, int to, unsigned delay) {
    // Only frames 0 and up; counted first, so a huge range costs one allocation and stops at
    // the cap.
    long long first = 0, wanted = 0;
    int step = 1;
    if (to > from) {
        // An ascending range clips negative starts to 0. From -3 to 4 this gives frames 0 to 3,
        // four wanted.
        first = from < 0 ? 0 : from;
        wanted = (long long)to - first;
    } else if (to < from) {
        step = -1;
        first = from;
        // A descending range stops at frame 0. From 5 to -3 the last frame is 0, so six frames (5
        // down to 0) are wanted. From -1 to -5 none are wanted.
        const long long last = (long long)to + 1 < 0 ? 0 : (long long)to + 1;
        wanted = first - last + 1;
    }
    if (wanted <= 0) return *this;
    const unsigned room = MaxFrames - m_array->count;
    // The count is cut to the room left under MaxFrames, so a huge range allocates once.
    const unsigned n = unsigned(wanted < (long long)room ? wanted : room);
    if (n == 0) return *this;
    const unsigned at = m_array->count;
    if (!m_array->Grow(n)) return *this;
    for (unsigned i = 0; i < n; ++i)
        m_array->items[at + i] = Frame{unsigned(first + (long long)step * i), delay};
    return *this;
}
