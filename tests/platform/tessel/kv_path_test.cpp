/*
 * Tests the path helpers and data file lookup. Names resolve under the data root whatever their
 * case and separator style, and paths leaving the root are refused with a warning. The archive
 * named by SetArchiveFile is consulted after the disk for opening, existence checks and listings.
 * A fixture points the data root at a fresh temporary folder and closes the archive around each
 * test.
 */
#include "tessel/kv_archive.h"
#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_win_app.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(PathHelpers, Table) {
    EXPECT_STREQ(ExtractFileName("a\\Pieces\\MAN.PCE"), "MAN");
    EXPECT_STREQ(ExtractFileName("/d/Pieces/MAN.PCE"), "MAN");
    EXPECT_STREQ(ExtractFileName("Level_001.map"), "Level_001");
    // A dot in the directory part is not an extension.
    EXPECT_STREQ(ExtractFileName("dir.v2\\name"), "name");
    // The directory keeps its trailing separator, in the style it was written with.
    EXPECT_STREQ(ExtractDirectory("a\\b\\c.map"), "a\\b\\");
    EXPECT_STREQ(ExtractDirectory("a/b/c.map"), "a/b/");
    EXPECT_STREQ(ExtractDirectory("c.map"), "");
    EXPECT_STREQ(ExtractFileExt("x\\y.JPG"), ".JPG");
    // The only dot lies in the directory part, so there is no extension.
    EXPECT_STREQ(ExtractFileExt("x.d\\y"), "");
    struct Case {
        const char* path;
        bool relative;
    } cases[] = {{"a\\b", true}, {"\\a", false}, {"/a", false}, {"C:\\a", false}, {"", true}, {"c", true}};
    // A leading slash, backslash or drive letter makes a path absolute; the empty path counts as
    // relative.
    for (const Case& c : cases) EXPECT_EQ(IsRelativePath(c.path), c.relative) << c.path;
}

class Resolver : public ::testing::Test {
protected:
    void SetUp() override {
        // Closed first so that an archive opened by an earlier test cannot serve files here.
        KvTheArchive().Close();
        KvSetDataRoot(data.Path().c_str());
    }
    void TearDown() override { KvTheArchive().Close(); }

    TempFolder data;
};

TEST_F(Resolver, NamesMatchIgnoringCaseAndSeparators) {
    data.Write("levels/skill1/level_001.MAP", "x");
    data.Write("Sounds/x.ogg", "y");
    KvResolvedPath where;
    ASSERT_TRUE(KvResolveDataPath("Levels\\SKILL1\\Level_001.map", &where));
    EXPECT_EQ(where.source, KvResolvedPath::DISK);
    // diskPath carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(std::string(where.diskPath), data.Path() + "levels/skill1/level_001.MAP");
    // A path that already starts with the data root is taken as inside it.
    EXPECT_TRUE(KvResolveDataPath((KvDataRoot() + "Sounds\\x.ogg").c_str(), &where));
    // Doubled separators and . segments are dropped, and a .. that stays inside the root is
    // allowed.
    EXPECT_TRUE(KvResolveDataPath("Sounds//.\\x.ogg", &where));
    EXPECT_TRUE(KvResolveDataPath("Levels\\..\\Sounds\\x.ogg", &where));
    // Some callers upper-case whole paths built from the root.
    KvString upper = KvDataRoot() + "SOUNDS\\X.OGG";
    upper.MakeUpper();
    EXPECT_TRUE(KvResolveDataPath(upper, &where));
    EXPECT_FALSE(KvResolveDataPath("Sounds\\missing.ogg", &where));
    // A missing file is not a refusal.
    EXPECT_FALSE(where.refused);
}

TEST_F(Resolver, BytewiseFirstWinsAmongCaseTwins) {
    data.Write("Pieces/b.pce", "lower");
    data.Write("Pieces/B.pce", "upper");
    KvResolvedPath where;
    ASSERT_TRUE(KvResolveDataPath("pieces\\b.PCE", &where));
    // Neither file matches exactly, so the bytewise smaller name wins: B (0x42) sorts before b
    // (0x62).
    EXPECT_EQ(std::string(where.relative), "Pieces/B.pce");
    ASSERT_TRUE(KvResolveDataPath("Pieces\\b.pce", &where)); // an exact match stays exact
    EXPECT_EQ(std::string(where.relative), "Pieces/b.pce");
}

TEST_F(Resolver, EscapesAreRefusedWithOneWarningEach) {
    // These are two absolute forms and two paths whose .. segments climb above the root; a fresh
    // capture per name makes each count exactly one warning.
    for (const char* name : {"/etc/passwd", "C:\\x", "..\\..\\x", "a\\..\\..\\x"}) {
        KvLogCapture log;
        KvResolvedPath where;
        EXPECT_FALSE(KvResolveDataPath(name, &where)) << name;
        EXPECT_TRUE(where.refused) << name;
        EXPECT_EQ(log.Warnings(), 1) << name;
        EXPECT_EQ(log.WarningsContaining(name), 1) << name;
    }
}

TEST_F(Resolver, ArchiveAfterDisk) {
    ZipWriter zip;
    zip.Add("Levels/SKILL1/Level_002.map", "from archive", false);
    zip.Add("Sounds/x.ogg", "archive copy", true);
    data.Write("ZOR001.DAT", zip.Bytes());
    data.Write("Sounds/x.ogg", "disk copy");
    // The archive was written as ZOR001.DAT but is named here in lower case, so its name is
    // matched ignoring case too.
    KvWinApp::SetArchiveFile("zor001.dat");
    EXPECT_STREQ(KvWinApp::GetArchiveFile(), "zor001.dat");
    KvFile a = KvWinApp::GetFile("levels\\skill1\\LEVEL_002.MAP");
    ASSERT_TRUE(a.IsValid());
    EXPECT_STREQ(a.AsString(), "from archive");
    // A file served from the archive is named with an archive: prefix and the entry's own
    // spelling.
    EXPECT_STREQ(a.Name(), "archive:Levels/SKILL1/Level_002.map");
    KvFile b = KvWinApp::GetFile("Sounds\\X.OGG");
    // The disk copy wins over the archive entry of the same name.
    EXPECT_STREQ(b.AsString(), "disk copy");
    EXPECT_TRUE(KvWinApp::FileExists("Levels\\SKILL1\\Level_002.map"));
    EXPECT_FALSE(KvWinApp::FileExists("Levels\\SKILL1\\Level_003.map"));
}

TEST_F(Resolver, MissingArchiveIsTheQuietNormalCase) {
    data.Write("Levels/SKILL1/Level_001.map", "from disk");
    KvLogCapture capture;
    KvWinApp::SetArchiveFile("ZOR001.DAT");
    // The streamed front() is only evaluated when the check fails, that is when some line was
    // logged.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    EXPECT_STREQ(KvWinApp::GetFile("Levels\\SKILL1\\Level_001.map").AsString(), "from disk");
}

TEST_F(Resolver, FileExistsOpensNothing) {
    data.Write("Levels/SKILL1/Level_001.map", "x");
    // A descriptor left open by any of the 2000 calls would raise the count.
    const int before = OpenDescriptorCount();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(KvWinApp::FileExists("LEVELS\\skill1\\level_001.map"));
        ASSERT_FALSE(KvWinApp::FileExists("Levels\\SKILL1\\Level_999.map"));
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(Resolver, FoldersAreNotFiles) {
    data.Write("Fonts/a.png", "x");
    EXPECT_FALSE(KvWinApp::FileExists("Fonts"));
    // A trailing separator naming a folder gives no file.
    EXPECT_FALSE(KvWinApp::GetFile("fonts\\").IsValid());
}

TEST_F(Resolver, FindFilesMergesDiskAndArchiveSorted) {
    data.Write("Pieces/man.pce", "1");
    data.Write("Pieces/Fuel.PCE", "2");
    data.Write("Pieces/readme.txt", "3");
    ZipWriter zip;
    zip.Add("Pieces/MAN.PCE", "archive man", false);
    zip.Add("Pieces/Bonus.pce", "4", false);
    zip.Add("Pieces/Sub/deep.pce", "5", false);
    data.Write("ZOR001.DAT", zip.Bytes());
    KvWinApp::SetArchiveFile("ZOR001.DAT");
    // readme.txt fails the pattern, Sub/deep.pce lies in a subfolder, and man.pce and MAN.PCE
    // count once, so three names remain in sorted order.
    const LIST<KvString> names = KvFindFiles("pieces\\", "*.pce");
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_STREQ(names[0], "Bonus.pce");
    EXPECT_STREQ(names[1], "Fuel.PCE");
    EXPECT_STREQ(names[2], "man.pce"); // the disk file wins over the archive's MAN.PCE
    EXPECT_EQ(KvFindFiles("Nowhere", "*").GetCount(), 0);
}

TEST(PatternMatch, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {{"*.pce", "MAN.PCE", true},
                 {"*.pce", "man.pcex", false},
                 {"Level_???.map", "level_001.MAP", true},
                 {"Level_???.map", "Level_01.map", false},
                 {"*", "", true},
                 {"a*b*c", "aXbYc", true},
                 {"a*b*c", "aXbY", false}};
    // * matches any run of characters including none and ? exactly one; case is ignored, and the
    // whole name must match.
    for (const Case& c : cases)
        EXPECT_EQ(KvMatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

} // namespace
