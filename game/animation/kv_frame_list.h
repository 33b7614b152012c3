#pragma once
// KvFrameList: a shared, reference-counted list of animation frames (frame number and how long
// it stays). Copying a handle shares the list; the last handle frees it.

#include "engine_headers/refs.h"

class KvFrameList {
public:
    struct Frame {
        unsigned image; // frame number in the target's strip
        unsigned delay; // milliseconds
    };

    // Lists come from data: beyond this many frames nothing more is added.
    static constexpr unsigned MaxFrames = 4096;

    class Array : public REFS {
    public:
        Array() = default;
        ~Array() override;

        // Reallocates items to count + n frames and adds n to count; the caller writes them.
        bool Grow(unsigned n);

        // Frames in use (REFS::count is the number of handles).
        unsigned count = 0;
        Frame* items = nullptr;
    };

    // A new, empty list.
    KvFrameList();
    KvFrameList(const KvFrameList& other);
    KvFrameList& operator=(const KvFrameList& other);
    ~KvFrameList();

    KvFrameList& Add(unsigned image, unsigned delay);
    // The frames from `from` toward `to`, `to` excluded, one step at a time; negative frame
    // numbers are left out.
    KvFrameList& AddRange(int from, int to, unsigned delay);
    // index must be below Count().
    const Frame& Get(unsigned index) const { return m_array->items[index]; }
    unsigned Count() const { return m_array->count; }
    // The handles sharing this list.
    int Shares() const { return m_array->REFS::count; }

private:
    void Release();

    Array* m_array;
};
