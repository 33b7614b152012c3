/*
 * Tests KvNameIndex, which holds a hash and a position for each name and compares names through
 * its owner. NameList is such an owner. The tests add thousands of names, names sharing a tag and
 * names in other cases, and check that each stays found at its first position.
 */
#include "tessel/kv_name_index.h"

#include "name_index_cases.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tesseltest::kTagTwins;
using tesseltest::Spellings;
using tesseltest::TwinsShareTheirTags;

// An owner as the index expects one: the names as written, indexed by position, first one wins.
class NameList {
public:
    int64_t Find(const std::string& name) const {
        // The index reads stored names back through this callback, by position.
        return index.FindName(name.data(), name.size(),
                              [&](uint32_t i) { return std::string_view(names[i]); });
    }
    // Adds name unless it is there; answers its position.
    int64_t Add(const std::string& name) {
        const int64_t at = Find(name);
        if (at >= 0) return at;
        // Only the hash and the new position go into the index; the name itself is kept in names.
        index.Add(KvNameIndex::HashOf(name.data(), name.size()), static_cast<uint32_t>(names.size()));
        names.push_back(name);
        return static_cast<int64_t>(names.size()) - 1;
    }
    // The names (in every spelling) not found at their own position.
    std::vector<std::string> Lost() const {
        std::vector<std::string> lost;
        for (size_t i = 0; i < names.size(); ++i)
            for (const std::string& spelling : Spellings(names[i]))
                if (Find(spelling) != static_cast<int64_t>(i)) lost.push_back(spelling);
        return lost;
    }

    std::vector<std::string> names;
    KvNameIndex index;
};

TEST(KvNameIndex, HashIsFnv1aOverLoweredBytesAndGoesOn) {
    EXPECT_EQ(KvNameIndex::HashOf("", 0), 14695981039346656037ull);
    EXPECT_EQ(KvNameIndex::HashOf("a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(KvNameIndex::HashOf("A", 1), 0xaf63dc4c8601ec8cull);
    // The third argument continues an earlier hash, so hashing FOO_ then Bar equals hashing
    // foo_bar whole.
    EXPECT_EQ(KvNameIndex::HashOf("Bar", 3, KvNameIndex::HashOf("FOO_", 4)),
              KvNameIndex::HashOf("foo_bar", 7));
}

TEST(KvNameIndex, EveryNameIsFoundAfterEveryGrowth) {
    NameList list;
    EXPECT_EQ(list.Find("Key0"), -1) << "an empty index finds nothing";
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(list.Add("Key" + std::to_string(i)), i);
        // Right after each growth (the index doubles as it passes half full) every earlier name is there.
        const size_t n = list.names.size();
        // This is true when n - 1 is a power of two: n = 9 gives 8 & 7 = 0 and is checked, while n
        // = 10 gives 9 & 8 = 8 and is not.
        if (n > 4 && ((n - 1) & (n - 2)) == 0)
            ASSERT_EQ(list.Lost(), std::vector<std::string>{}) << n << " names";
    }
    EXPECT_EQ(list.Lost(), std::vector<std::string>{});
    EXPECT_EQ(list.Find("Key3000"), -1);
    EXPECT_EQ(list.Add("KEY17"), 17) << "a repeat in another case is the first";
    EXPECT_EQ(list.names.size(), 3000u);
}

TEST(KvNameIndex, NamesOfOneTagAreToldApart) {
    ASSERT_TRUE(TwinsShareTheirTags());
    NameList list;
    for (const auto& twins : kTagTwins) list.Add(twins.first);
    // Before the second of each pair is added, the tag it shares must not make it match the first.
    for (const auto& twins : kTagTwins) EXPECT_EQ(list.Find(twins.second), -1) << twins.second;
    for (const auto& twins : kTagTwins) list.Add(twins.second);
    for (int i = 0; i < 2000; ++i) list.Add("Filler" + std::to_string(i)); // grows past them
    EXPECT_EQ(list.Lost(), std::vector<std::string>{});
    const int64_t count = static_cast<int64_t>(std::size(kTagTwins));
    for (int64_t i = 0; i < count; ++i) {
        // Firsts took positions 0 to count - 1 and seconds came after them, so another spelling of
        // each returns that position instead of being added.
        EXPECT_EQ(list.Add(Spellings(kTagTwins[i].first)[1]), i) << kTagTwins[i].first;
        EXPECT_EQ(list.Add(Spellings(kTagTwins[i].second)[1]), count + i) << kTagTwins[i].second;
    }
}

TEST(KvNameIndex, ClearForgetsEveryName) {
    NameList list;
    for (int i = 0; i < 100; ++i) list.Add("Key" + std::to_string(i));
    list.index.Clear();
    EXPECT_EQ(list.Find("Key5"), -1);
    // The names are emptied too, so new positions start again at 0; Clear touches only the index.
    list.names.clear();
    EXPECT_EQ(list.Add("key5"), 0);
    EXPECT_EQ(list.Find("KEY5"), 0);
}

} // namespace
