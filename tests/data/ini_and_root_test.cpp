// The checks read ini files and look names up the way the game's file layer does.
#include "data_root.h"
#include "ini_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace datagen;

TEST(Ini, LinesSectionsAndKeysFollowTheGameReader) {
    // Mixes CRLF and LF endings, opens with leading bytes before the first key, and has a comment
    // line starting with ';'.
    const IniFile f =
        ParseIni("\xEF\xBB\xBFTitle=A\r\n; comment\nmusic=<a href=\"x.rmi\">X=Y</a>\n[One] tail\n"
                 "Key = value with ; semicolon \nkey=second\n\n[one]\nnoequals\n=empty key\n",
                 "t.map");
    // Key lookups ignore case, and the leading bytes of the first line do not become part of the
    // key.
    EXPECT_EQ(f.unnamed.Get("title"), "A");
    EXPECT_EQ(f.unnamed.Get("music"), "<a href=\"x.rmi\">X=Y</a>") << "split at the first '='";
    ASSERT_EQ(f.sections.size(), 2u) << "repeated section names stay separate";
    EXPECT_EQ(f.sections[0].name, "One");
    EXPECT_EQ(f.sections[0].line, 4);
    // Spaces around '=' and at the end are trimmed, a ';' inside a value is kept, and text after
    // "]" on a section line is ignored.
    EXPECT_EQ(f.sections[0].Get("KEY"), "value with ; semicolon") << "first key wins, case ignored";
    EXPECT_EQ(f.sections[0].keys.size(), 2u) << "repeats are kept for the checks";
    EXPECT_EQ(f.sections[0].LineOf("key"), 5);
    // Neither a line without '=' nor a line with an empty key adds a key.
    EXPECT_TRUE(f.sections[1].keys.empty());
}

TEST(Ini, WholeNumbers) {
    long v = 0;
    struct {
        const char* text;
        bool ok;
        long value;
    } cases[] = {{"12", true, 12}, {" -40 ", true, -40}, {"0.5", false, 0},        {"12px", false, 0},
                 {"", false, 0},   {"-", false, 0},      {"99999999999", false, 0}};
    for (const auto& c : cases) {
        // Only whole decimal numbers pass, with surrounding spaces and a minus sign allowed; a
        // fraction, trailing units, an empty string, a lone sign and a value past the accepted
        // range are refused.
        EXPECT_EQ(ParseInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(DataRoot, NamesResolveWithBackslashesAndWithoutRegardToCase) {
    TempDir tmp;
    std::filesystem::create_directories(tmp / "Sounds/voices/Man");
    WriteText(tmp / "Sounds/voices/Man/HeyTaxi1.ogg", "x");
    DataRoot root(tmp.Path());
    EXPECT_TRUE(root.Exists("Sounds\\Voices\\MAN\\heytaxi1.OGG"));
    EXPECT_TRUE(root.Exists("sounds/voices/man/HeyTaxi1.ogg"));
    // A folder is not a file, so it does not exist for this lookup.
    EXPECT_FALSE(root.Exists("Sounds\\voices\\Man"));
    EXPECT_FALSE(root.Exists("Sounds\\voices\\Man\\HeyTaxi2.ogg"));
    // Each bad name climbs out of the root or is absolute, by a leading slash, a leading backslash
    // or a drive letter; RefuseReason must give a reason and Exists must say no.
    for (const char* bad : {"..\\outside.txt", "Sounds\\..\\..\\x", "/etc/passwd", "\\x", "C:\\x"}) {
        EXPECT_FALSE(DataRoot::RefuseReason(bad).empty()) << bad;
        EXPECT_FALSE(root.Exists(bad)) << bad;
    }
}

} // namespace
