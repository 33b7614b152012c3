// Shared ownership of one heap object: REFS (count), AUTO_PTR (owner), SMART_POINTER (handle).
#pragma once

class REFS {
public:
    REFS() = default;
    REFS(const REFS&) = delete;
    REFS& operator=(const REFS&) = delete;
    virtual ~REFS() = default;

    int count = 0;
};

// Owns and deletes one T. Starts with count 0; handles count it up.
template <class T> class AUTO_PTR : public REFS {
public:
    explicit AUTO_PTR(T* object) : ptr(object) {}
    ~AUTO_PTR() override { delete ptr; }

    T* ptr;
};

template <class T> class SMART_POINTER {
public:
    SMART_POINTER() = default;
    // Takes a new object: a fresh block with count 1 (null gives an empty handle).
    explicit SMART_POINTER(T* newObject) : m_block(newObject ? new AUTO_PTR<T>(newObject) : nullptr) {
        if (m_block) ++m_block->count;
    }
    // Shares an existing block. Only a block over T: anything else would be read as the
    // wrong type.
    explicit SMART_POINTER(AUTO_PTR<T>* block) : m_block(block) {
        if (m_block) ++m_block->count;
    }
    SMART_POINTER(const SMART_POINTER& other) : m_block(other.m_block) {
        if (m_block) ++m_block->count;
    }
    // Takes the new reference before letting go of the old: a = a, or a = a handle kept
    // inside the object a holds, never shares freed memory.
    SMART_POINTER& operator=(const SMART_POINTER& other) {
        AUTO_PTR<T>* incoming = other.m_block;
        if (incoming) ++incoming->count;
        AUTO_PTR<T>* old = m_block;
        m_block = incoming;
        Release(old);
        return *this;
    }
    ~SMART_POINTER() { Release(m_block); }

    T* operator->() const { return m_block ? m_block->ptr : nullptr; }
    T& operator*() const { return *m_block->ptr; }
    T* Get() const { return m_block ? m_block->ptr : nullptr; }
    AUTO_PTR<T>* Block() const { return m_block; }
    bool IsEmpty() const { return m_block == nullptr; }
    explicit operator bool() const { return m_block != nullptr; }
    friend bool operator==(const SMART_POINTER& a, const SMART_POINTER& b) { return a.m_block == b.m_block; }
    friend bool operator!=(const SMART_POINTER& a, const SMART_POINTER& b) { return a.m_block != b.m_block; }

private:
    static void Release(AUTO_PTR<T>* block) {
        if (block && --block->count <= 0) delete block;
    }

    AUTO_PTR<T>* m_block = nullptr;
};
