/*
 * Tests for KvInifile: the reading rules for lines, comments, headers, keys and values from text,
 * section walks, and the GetBool and GetDword conversions. They also cover Put as seen through
 * copies, override prefixes, lookups in large files, and loading files from the data root. Most
 * tests parse text in memory through Parse; the Overrides fixture clears the global prefix list
 * after each test. The KvInifileIndex tests use name pairs from name_index_cases that share a tag,
 * so lookups that tell names apart by hash alone would fail. IniFiles points the data root at a
 * temporary folder and closes the archive so files are read from disk.
 */
#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_archive.h"

#include "name_index_cases.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads text from memory, named test.ini, without touching the file system.
KvInifile Parse(const std::string& text) {
    return KvInifile::FromText(text.data(), text.size(), "test.ini");
}

// GetNextSection returns the section at pos and moves pos on, giving null after the last; names
// come out in file order, repeats included.
std::vector<std::string> SectionNames(const KvInifile& ini) {
    std::vector<std::string> names;
    for (POSITION pos = ini.GetFirstSection(); pos;) names.push_back(ini.GetNextSection(pos).Name().c_str());
    return names;
}

// LF, CRLF, a leading UTF-8 BOM, a missing final newline and a lone CR all yield sections A and B.
// A lone CR does not end a line, so "\rjunk" falls after the ']' of a header and is ignored.
TEST(KvInifile, LineEndingsAndBomGiveTheSameSections) {
    for (const std::string& text :
         {std::string("[A]\nk=1\n[B]\nk=2\n"), std::string("[A]\r\nk=1\r\n[B]\r\nk=2\r\n"),
          std::string("\xEF\xBB\xBF[A]\nk=1\n[B]\nk=2"), std::string("[A]\rjunk\nk=1\n[B]\nk=2\n")}) {
        const KvInifile ini = Parse(text);
        EXPECT_EQ(SectionNames(ini), (std::vector<std::string>{"A", "B"}));
        EXPECT_STREQ(ini.GetSection("b").Get("K"), "2");
    }
}

// The header name is trimmed to "Level" and words after ']' are dropped. Lines starting with ';'
// or '#' are comments even when indented. A value runs to the end of the line, split only at the
// first '='.
TEST(KvInifile, KeyLinesTable) {
    const KvInifile ini = Parse("; comment\n"
                                "top=unnamed\n"
                                "[ Level ]  trailing words\n"
                                "music=<a href=\"x.rmi\">X</a>\n"
                                "FileName = a;b ; c \n"
                                "Filename=second\n"
                                "  # also a comment\n"
                                "=novalue\n"
                                "no equals here\n"
                                "empty=\n"
                                "\ttabbed\t=\tvalue\t\n");
    const KvInifile::SECTION s = ini.GetSection("LEVEL");
    ASSERT_TRUE(s.IsValid());
    EXPECT_STREQ(s.Name(), "Level");
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"music", "<a href=\"x.rmi\">X</a>"}, // quotes and later '=' kept
        {"filename", "a;b ; c"},              // no end-of-line comments; the first key wins
        {"empty", ""},
        {"tabbed", "value"},
        {"missing", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(s.Get(c.key), c.value) << c.key;
    // Four keys: music, FileName, empty and tabbed. The second Filename repeats a key, "=novalue"
    // has an empty key, and the line without '=' is skipped.
    EXPECT_EQ(s.KeyCount(), 4);
    // Keys before the first header go to the unnamed section, which NumSections does not count.
    EXPECT_STREQ(ini.NullSection().Get("top"), "unnamed");
    EXPECT_EQ(ini.NumSections(), 1);
}

TEST(KvInifile, ANulByteEndsANameOrAValue) {
    using namespace std::string_literals;
    // A key that starts with the NUL is empty, so it is no key.
    const KvInifile ini = Parse("[Le\0vel]\nk\0ey=va\0lue\n\0hidden=1\n"s);
    // The section name stops at the NUL, so "[Le\0vel]" is found as "Le".
    const KvInifile::SECTION s = ini.GetSection("Le");
    ASSERT_TRUE(s.IsValid());
    EXPECT_STREQ(s.Get("k"), "va");
    EXPECT_STREQ(s.Get(""), "");
    EXPECT_EQ(s.KeyCount(), 1);
}

// Sections repeated in another case, and one with an empty name, each stay separate and in order.
// GetSection gives the first whose name matches in any case.
TEST(KvInifile, RepeatedSectionsAreKeptInOrder) {
    const KvInifile ini = Parse("[X]\nn=1\n[Y]\n[x]\nn=2\n[]\nn=3\n");
    EXPECT_EQ(SectionNames(ini), (std::vector<std::string>{"X", "Y", "x", ""}));
    EXPECT_STREQ(ini.GetSection("X").Get("n"), "1");
    EXPECT_FALSE(ini.GetSection("Z").IsValid());
    // A missing section is invalid but still answers Get with an empty string.
    EXPECT_STREQ(ini.GetSection("Z").Get("n"), "");
}

// TRUE, yes (trimmed), 1 and on read as true, while off and 0 read as false. Anything else, empty
// or missing gives the default, so "maybe" follows def both ways.
TEST(KvInifile, GetBoolTable) {
    const KvInifile ini = Parse("[S]\na=TRUE\nb= yes \nc=1\nd=on\ne=off\nf=0\ng=maybe\nh=\n");
    const KvInifile::SECTION s = ini.GetSection("S");
    struct Case {
        const char* key;
        bool def;
        bool expected;
    } cases[] = {{"a", false, true}, {"b", false, true},  {"c", false, true}, {"d", false, true},
                 {"e", true, false}, {"f", true, false},  {"g", true, true},  {"g", false, false},
                 {"h", true, true},  {"h", false, false}, {"zz", true, true}, {"zz", false, false}};
    for (const Case& c : cases) EXPECT_EQ(s.GetBool(c.key, c.def), c.expected) << c.key << " " << c.def;
}

// -40 wraps to 0xFFFFFFD8 so a caller can cast back to int, and empty or missing values give the
// default. A number past int range clamps to 2147483647, and leading digits are read up to the
// first non-digit, so "12px" gives 12.
TEST(KvInifile, GetDwordTable) {
    const KvInifile ini = Parse("[S]\nneg=-40\nempty=\nbig=99999999999\npx=12px\n");
    const KvInifile::SECTION s = ini.GetSection("S");
    EXPECT_EQ(s.GetDword("neg", 7), 0xFFFFFFD8u);
    EXPECT_EQ(static_cast<int>(s.GetDword("neg", 7)), -40); // read back as a signed int
    EXPECT_EQ(s.GetDword("empty", 7), 7u);
    EXPECT_EQ(s.GetDword("missing", 7), 7u);
    EXPECT_EQ(s.GetDword("big", 7), 2147483647u);
    EXPECT_EQ(s.GetDword("px", 7), 12u);
}

// Copies share one set of sections, so a Put through one is read through the other. A Put during a
// walk, even into another section, must not change the order the walk visits.
TEST(KvInifile, PutIsSeenThroughCopiesAndNeverMovesSections) {
    KvInifile ini = Parse("[A]\n[B]\n[C]\n");
    const KvInifile copy = ini;
    // Hooks put defaults into the unnamed section while the sections are walked.
    std::vector<std::string> seen;
    for (POSITION pos = ini.GetFirstSection(); pos;) {
        KvInifile::SECTION s = ini.GetNextSection(pos);
        seen.push_back(s.Name().c_str());
        ini.NullSection().Put(("Key" + seen.back()).c_str(), "v");
        s.Put("Visited", "yes");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_STREQ(copy.NullSection().Get("KeyB"), "v");
    EXPECT_STREQ(copy.GetSection("C").Get("visited"), "yes");
    EXPECT_EQ(copy.NumSections(), 3);
    KvInifile::SECTION a = copy.GetSection("A");
    // Put with a name that matches in another case replaces that key's value, keeping the count at
    // 1.
    a.Put("VISITED", "again"); // replaces, keeping the first spelling
    EXPECT_EQ(a.KeyCount(), 1);
    EXPECT_STREQ(ini.GetSection("a").Get("Visited"), "again");
}

// A default-constructed file is not loaded and has no sections, yet its unnamed section is valid
// and empty.
TEST(KvInifile, EmptyIniHasTheUnnamedSection) {
    const KvInifile ini;
    EXPECT_FALSE(ini.IsLoaded());
    EXPECT_EQ(ini.NumSections(), 0);
    EXPECT_EQ(ini.GetFirstSection(), nullptr);
    EXPECT_TRUE(ini.NullSection().IsValid());
    EXPECT_EQ(ini.NullSection().KeyCount(), 0);
    const KvInifile blank = Parse("");
    EXPECT_EQ(blank.NumSections(), 0);
}

// The override list is global, so TearDown clears it even when a test fails before clearing it
// itself.
class Overrides : public ::testing::Test {
protected:
    void TearDown() override { KvInifile::SetOverrides(nullptr, 0); }
};

// With "EXPERT_" set, Get returns the prefixed key when one exists and the plain key otherwise.
// The prefix matches in any case and in named sections too; clearing the list gives back the plain
// values.
TEST_F(Overrides, PrefixedKeysWinUntilCleared) {
    const KvInifile ini = Parse("Gravity=10\nEXPERT_Gravity=20\n[Level]\nexpert_wind=3\nwind=1\nSpeed=5\n");
    const char* const prefixes[] = {"EXPERT_"};
    KvInifile::SetOverrides(prefixes, 1);
    EXPECT_STREQ(ini.NullSection().Get("Gravity"), "20");
    EXPECT_EQ(ini.GetSection("level").GetDword("Wind", 0), 3u); // level sections too, any case
    EXPECT_STREQ(ini.GetSection("level").Get("Speed"), "5");
    KvInifile::SetOverrides(nullptr, 0);
    EXPECT_STREQ(ini.NullSection().Get("Gravity"), "10");
    EXPECT_EQ(ini.GetSection("level").GetDword("Wind", 0), 1u);
}

// Sections of thousands of keys and files of thousands of sections are read through indexes: the
// reading rules hold there as in a small file.
TEST_F(Overrides, ManyKeysAndSectionsKeepTheRulesTable) {
    // 3000 keys, two case repeats that do not count, two twins and two prefixed keys make 3004
    // keys. "[Many]", 2000 S sections and the repeated s10 make 2002 sections.
    std::string text = "[Many]\n";
    for (int i = 0; i < 3000; ++i) text += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    text += "KEY17=later\nkey2999=later\n" // repeats in another case
            "Key7638=a\nKey48654=b\n"      // two names the index's hash cannot tell apart
            "EXPERT_Key5=expert\nexpert_KEY2998=expert too\n";
    for (int i = 0; i < 2000; ++i) text += "[S" + std::to_string(i) + "]\nn=" + std::to_string(i) + "\n";
    text += "[s10]\nn=again\n";
    const KvInifile ini = Parse(text);
    const char* const prefixes[] = {"EXPERT_"};
    KvInifile::SetOverrides(prefixes, 1);
    KvInifile::SECTION many = ini.GetSection("MANY");
    ASSERT_TRUE(many.IsValid());
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"many", "key17", "v17"},          // the first of repeated keys wins
        {"many", "KEY2999", "v2999"},      //
        {"many", "kEy0", "v0"},            // any case
        {"many", "Key7638", "a"},          // names of one hash each find their own
        {"many", "key48654", "b"},         //
        {"many", "Key5", "expert"},        // the prefixed key still wins
        {"many", "Key2998", "expert too"}, //
        {"many", "EXPERT_Key5", "expert"}, // asked for by its own name
        {"many", "Key3000", ""},           //
        {"s10", "n", "10"},                // the first section of a name
        {"S1999", "N", "1999"},            //
        {"S2000", "n", ""},                // no such section
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ini.GetSection(c.section).Get(c.key), c.value) << c.section << " " << c.key;
    EXPECT_EQ(many.KeyCount(), 3004);
    EXPECT_EQ(ini.NumSections(), 2002);
    EXPECT_EQ(SectionNames(ini).back(), "s10") << "a repeated section keeps its place";

    // Put replaces the first Key100 rather than adding a key in the new case.
    many.Put("KEY100", "put"); // replaces the first occurrence, whatever its case
    EXPECT_EQ(many.KeyCount(), 3004);
    EXPECT_STREQ(many.Get("key100"), "put");
    // A new prefixed key counts once (3005) and is found at once through the override for "KEY7",
    // also through a copy.
    many.Put("Expert_Key7", "put too"); // a new key is found at once, through the prefix as well
    EXPECT_EQ(many.KeyCount(), 3005);
    EXPECT_STREQ(many.Get("KEY7"), "put too");
    EXPECT_STREQ(KvInifile(ini).GetSection("Many").Get("expert_key7"), "put too");
}

// Keys and sections are found through indexes that grow many times while a large file loads: every
// name must stay found, in any case, and a repeated name must keep giving the first one.
using tesseltest::kTagTwins;
using tesseltest::Spellings;
using tesseltest::TwinsShareTheirTags;

// Notes "asked: got" when got is not what was expected.
void Check(std::vector<std::string>& wrong, const std::string& asked, const char* got,
           const std::string& expected) {
    // Collecting every miss in one vector lets a single EXPECT_EQ show all wrong answers at once
    // instead of thousands of failures.
    if (expected != got) wrong.push_back(asked + ": " + got);
}

// Spellings gives each name in several cases; every one of them must find its own value among 5000
// keys.
TEST(KvInifileIndex, EveryKeyOfALargeSectionIsFoundInEveryCase) {
    std::string text = "[Many]\n";
    for (int i = 0; i < 5000; ++i) text += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    const KvInifile ini = Parse(text);
    const KvInifile::SECTION many = ini.GetSection("Many");
    EXPECT_EQ(many.KeyCount(), 5000);
    std::vector<std::string> wrong;
    for (int i = 0; i < 5000; ++i)
        for (const std::string& key : Spellings("Key" + std::to_string(i)))
            Check(wrong, key, many.Get(key.c_str()), "v" + std::to_string(i));
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Each key appears three times, as given, in upper case and in lower case in reverse order; only
// the first counts, so KeyCount is 3000.
TEST(KvInifileIndex, TheFirstOfEveryRepeatedKeyWinsInALargeSection) {
    std::string text = "[Many]\n";
    for (int i = 0; i < 3000; ++i) text += "Key" + std::to_string(i) + "=first" + std::to_string(i) + "\n";
    for (int i = 0; i < 3000; ++i) text += "KEY" + std::to_string(i) + "=upper\n";
    for (int i = 2999; i >= 0; --i) text += "key" + std::to_string(i) + "=lower\n";
    const KvInifile ini = Parse(text);
    const KvInifile::SECTION many = ini.GetSection("Many");
    EXPECT_EQ(many.KeyCount(), 3000);
    std::vector<std::string> wrong;
    for (int i = 0; i < 3000; ++i)
        for (const std::string& key : Spellings("Key" + std::to_string(i)))
            Check(wrong, key, many.Get(key.c_str()), "first" + std::to_string(i));
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Each PadN section has an upper-case repeat after all the others; the repeats count as sections,
// but GetSection must still give the first.
TEST(KvInifileIndex, EverySectionOfALargeFileIsFoundAndTheFirstOfARepeatWins) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "[Pad" + std::to_string(i) + "]\nn=" + std::to_string(i) + "\n";
    for (int i = 0; i < 3000; ++i) text += "[PAD" + std::to_string(i) + "]\nn=again\n";
    const KvInifile ini = Parse(text);
    EXPECT_EQ(ini.NumSections(), 6000) << "a repeated section is a section of its own";
    std::vector<std::string> wrong;
    for (int i = 0; i < 3000; ++i)
        for (const std::string& name : Spellings("Pad" + std::to_string(i)))
            Check(wrong, name, ini.GetSection(name.c_str()).Get("n"), std::to_string(i));
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Names of one tag share a probe chain: each is told from the other by its name, in a small index
// and after it grew many times past them; a repeat in another case gives the first value.
TEST(KvInifileIndex, NamesOfOneTagFindTheirOwnKeysAndSections) {
    // Without twins that really share a tag, the test would not exercise a shared probe chain, so
    // it stops there.
    ASSERT_TRUE(TwinsShareTheirTags());
    // Runs once with a small index and once with 3000 extra names, so the twins are checked before
    // and after the index grows.
    for (int filler : {0, 3000}) {
        std::string keys = "[Twins]\n";
        std::string sections;
        for (const auto& twins : kTagTwins)
            for (const char* name : {twins.first, twins.second}) {
                keys += std::string(name) + "=" + name + "\n";
                sections += "[" + std::string(name) + "]\nn=" + name + "\n";
            }
        for (int i = 0; i < filler; ++i) {
            keys += "Key" + std::to_string(i) + "=v\n";
            sections += "[S" + std::to_string(i) + "]\n";
        }
        // Repeats are added in other spellings and with the pair's order reversed; they add no
        // keys and must not replace the first values.
        for (const auto& twins : kTagTwins)
            for (const char* name : {twins.second, twins.first}) {
                keys += Spellings(name)[1] + "=repeat\n";
                sections += "[" + Spellings(name)[2] + "]\nn=repeat\n";
            }
        const KvInifile ini = Parse(keys + sections);
        const KvInifile::SECTION section = ini.GetSection("Twins");
        // Each twin adds one key, plus the filler keys; the repeats add none.
        EXPECT_EQ(section.KeyCount(), static_cast<int>(2 * std::size(kTagTwins)) + filler) << filler;
        std::vector<std::string> wrong;
        for (const auto& twins : kTagTwins)
            for (const char* name : {twins.first, twins.second})
                for (const std::string& spelling : Spellings(name)) {
                    Check(wrong, "key " + spelling, section.Get(spelling.c_str()), name);
                    Check(wrong, "section " + spelling, ini.GetSection(spelling.c_str()).Get("n"), name);
                }
        EXPECT_EQ(wrong, std::vector<std::string>{}) << filler << " other names";
    }
}

// Points the data root at a fresh temporary folder and closes the shared archive so lookups find
// the files written there.
class IniFiles : public ::testing::Test {
protected:
    void SetUp() override {
        KvTheArchive().Close();
        KvSetDataRoot(data.Path().c_str());
    }
    TempFolder data;
};

// A missing file yields an empty file that is not loaded, and one warning naming the path as
// asked.
TEST_F(IniFiles, MissingFileIsEmptyWithOneWarning) {
    KvLogCapture log;
    const KvInifile ini("Levels\\nothing.map");
    EXPECT_FALSE(ini.IsLoaded());
    EXPECT_EQ(ini.NumSections(), 0);
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(log.WarningsContaining("Levels\\nothing.map"), 1);
}

// The path is given with backslashes and in another case, yet it resolves to the file on disk;
// FileName reports that file's real path.
TEST_F(IniFiles, FileNameIsTheFileAsFoundAndPutStaysInMemory) {
    data.Write("Levels/Skill1/Level_001.map", "[A]\nx=1\n");
    const KvInifile ini("LEVELS\\SKILL1\\LEVEL_001.MAP", true, false);
    EXPECT_TRUE(ini.IsLoaded());
    EXPECT_EQ(std::string(ini.FileName()), data.Path() + "Levels/Skill1/Level_001.map");
    EXPECT_STREQ(ini.GetSection("a").Get("x"), "1");
    // Put changes only the loaded copy; the file on disk keeps its text.
    ini.GetSection("a").Put("x", "2");
    ini.NullSection().Put("Wrap", "false");
    EXPECT_STREQ(KvInifile(ini).GetSection("A").Get("X"), "2");
    EXPECT_EQ(data.Read("Levels/Skill1/Level_001.map"), "[A]\nx=1\n");
}

// Only files that match *.pce in any case load, notes.txt does not, and Fuel.PCE comes before
// man.pce.
TEST_F(IniFiles, LoadAllInifilesInSortedOrder) {
    data.Write("Pieces/man.pce", "[Parameters]\nType=Customer\n");
    data.Write("Pieces/Fuel.PCE", "[Parameters]\nType=Fuel\n");
    data.Write("Pieces/notes.txt", "x");
    const LIST<KvInifile> all = KvInifile::LoadAllInifiles("Pieces\\", "*.pce", true);
    ASSERT_EQ(all.GetCount(), 2);
    EXPECT_STREQ(all[0].GetSection("PARAMETERS").Get("type"), "Fuel");
    EXPECT_STREQ(all[1].GetSection("parameters").Get("Type"), "Customer");
}

} // namespace
