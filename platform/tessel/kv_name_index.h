// KvNameIndex: finds a name in an ordered list without walking the list. The owner keeps its list
// (and so the order as written); the index maps a name, ignoring ASCII case as KvEqualNoCase does,
// to a position in it. The owner adds a position only for a name it did not find, so the first
// entry of a repeated name is the one found.
#pragma once

#include "tessel/kv_ascii.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class KvNameIndex {
public:
    using Hash = uint64_t;
    static constexpr Hash kEmptyHash = 14695981039346656037ull;

    // FNV-1a over the ASCII-lowered bytes. Going on from the hash of a gives the hash of a + b, so a
    // prefixed name is hashed without being put together.
    static Hash HashOf(const char* text, size_t length, Hash hash = kEmptyHash) {
        for (size_t i = 0; i < length; ++i) {
            hash ^= static_cast<unsigned char>(KvAsciiLower(text[i]));
            hash *= 1099511628211ull;
        }
        return hash;
    }

    // The position of the name hashed to hash, or -1. same(position) tells whether the entry at a
    // position is the name asked for (names of equal hash may differ). Allocates nothing.
    template <class Same> int64_t Find(Hash hash, Same same) const {
        if (m_slots.empty()) return -1;
        const uint32_t tag = Tag(hash);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Home(tag); m_slots[i].position != kFree; i = (i + 1) & mask) {
            if (m_slots[i].tag == tag && same(m_slots[i].position)) return m_slots[i].position;
        }
        return -1;
    }

    // The position of name, ignoring ASCII case, where nameAt(position) gives the owner's name at a
    // position (as a std::string_view), or -1.
    template <class NameAt> int64_t FindName(const char* name, size_t length, NameAt nameAt) const {
        return Find(HashOf(name, length), [&](uint32_t i) {
            const std::string_view stored = nameAt(i);
            return KvEqualNoCase(stored.data(), stored.size(), name, length);
        });
    }

    // Indexes a name the owner did not find at position.
    void Add(Hash hash, uint32_t position) {
        if ((m_count + 1) * 2 > m_slots.size()) Grow();
        Put(Slot{Tag(hash), position});
        ++m_count;
    }

    void Clear() {
        m_slots.clear();
        m_count = 0;
    }

private:
    static constexpr uint32_t kFree = 0xFFFFFFFFu;
    struct Slot {
        uint32_t tag = 0;
        uint32_t position = kFree;
    };

    static uint32_t Tag(Hash hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }
    // Fibonacci hashing: the high bits of the product spread tags that differ only in low bits.
    size_t Home(uint32_t tag) const {
        return static_cast<size_t>((static_cast<uint64_t>(tag) * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
    }

    void Put(Slot slot) {
        const size_t mask = m_slots.size() - 1;
        size_t i = Home(slot.tag);
        while (m_slots[i].position != kFree) i = (i + 1) & mask;
        m_slots[i] = slot;
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_bits = old.empty() ? 3 : m_bits + 1;
        m_slots.assign(size_t(1) << m_bits, Slot{});
        for (const Slot& s : old) {
            if (s.position != kFree) Put(s);
        }
    }

    std::vector<Slot> m_slots; // a power of two, at most half full
    unsigned m_bits = 0;
    size_t m_count = 0;
};
