// Names for the tests of the name index and of its owners (ini sections, settings): the spellings a
// caller may use, and pairs of distinct names the index files under one tag.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesseltest {

// The name as written, ALL UPPER, all lower and aLtErNaTiNg (ASCII letters only change).
inline std::vector<std::string> Spellings(const std::string& name) {
    std::vector<std::string> out(4, name);
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        out[1][i] = upper;
        out[2][i] = lower;
        out[3][i] = i % 2 ? upper : lower;
    }
    return out;
}

// The index's 32-bit tag of a name, worked out here on its own: 64-bit FNV-1a over the lowered
// bytes, its halves folded together.
inline uint32_t NameTag(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        hash *= 1099511628211ull;
    }
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// Distinct names of one tag (found by a search over short names); a test asserts they still collide.
struct TagTwins {
    const char* first;
    const char* second;
    uint32_t tag;
};
inline constexpr TagTwins kTagTwins[] = {
    {"Ecdy", "kyBN", 0x160e90bau},
    {"ILXY", "Lgqn", 0x8c9714beu},
    {"eune", "nCEa", 0x4e0e76a2u},
    {"Key7638", "Key48654", 0x2fe0a450u},
};

// Each pair still shares its tag (a test of them tells nothing once the hash moves on).
inline ::testing::AssertionResult TwinsShareTheirTags() {
    for (const TagTwins& twins : kTagTwins)
        for (const char* name : {twins.first, twins.second})
            if (NameTag(name) != twins.tag) return ::testing::AssertionFailure() << name << " lost its tag";
    return ::testing::AssertionSuccess();
}

} // namespace tesseltest
