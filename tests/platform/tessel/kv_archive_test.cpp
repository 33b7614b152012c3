/*
 * Tests for KvArchive, which opens zip files, finds entries by name in any case and reads stored
 * or deflated bytes. Each test builds an archive with ZipWriter, may patch fields of its zip
 * records at their standard offsets, writes it to a temporary file through Make, opens it and
 * reads entries back through ReadEntry. The tests check that a damaged entry is dropped with a
 * warning while the open still succeeds. KvLogCapture counts the warnings each damage causes.
 */
#include "tessel/kv_archive.h"
#include "tessel/kv_log.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ReadEntry(const KvArchive& archive, const char* name) {
    const KvArchive::Entry* e = archive.Find(name);
    std::vector<unsigned char> bytes;
    if (!e || !archive.Read(*e, bytes)) return "<none>";
    return std::string(bytes.begin(), bytes.end());
}

// Each test gets a fresh folder and a fresh archive; Make writes the bytes to a.zip and returns
// the path that Open takes.
class Archive : public ::testing::Test {
protected:
    std::string Make(const std::string& bytes) { return folder.Write("a.zip", bytes); }
    TempFolder folder;
    KvArchive archive;
};

// The third entry's name matches the first in every letter but case, so it must neither replace
// the first nor be listed a second time.
TEST_F(Archive, StoredAndDeflatedEntriesReadBack) {
    const std::string big(5000, 'z');
    ZipWriter zip;
    zip.Add("Levels/one.map", "stored text", false);
    zip.Add("Levels/two.map", big, true);
    zip.Add("levels/ONE.MAP", "duplicate", false);
    ASSERT_TRUE(archive.Open(Make(zip.Bytes()).c_str()));
    EXPECT_EQ(ReadEntry(archive, "levels/one.map"), "stored text"); // the first of equal names
    EXPECT_EQ(ReadEntry(archive, "LEVELS/TWO.MAP"), big);
    std::vector<std::string> names;
    archive.List("Levels", names);
    EXPECT_EQ(names, (std::vector<std::string>{"one.map", "two.map"}));
}

TEST_F(Archive, DamagedEntriesAreNotFoundAndNothingCrashes) {
    ZipWriter zip;
    zip.Add("good.txt", "good", false);
    zip.Add("crc.txt", "crc!", false);
    std::string bytes = zip.Bytes();
    // Flip a payload byte of the second entry: its CRC no longer matches.
    const size_t payload = zip.Offsets()[1] + 30 + std::string("crc.txt").size();
    bytes[payload] ^= 0x55;
    ASSERT_TRUE(archive.Open(Make(bytes).c_str()));
    KvLogCapture log;
    EXPECT_EQ(ReadEntry(archive, "good.txt"), "good");
    EXPECT_EQ(ReadEntry(archive, "crc.txt"), "<none>");
    // Opening still succeeds; only the damaged entry is refused, with exactly one warning that
    // mentions the CRC.
    EXPECT_EQ(log.WarningsContaining("CRC"), 1);
}

// Four MiB of zeros deflate at the best ratio, so the limit must let them through while refusing a
// claim that the stored bytes could never expand to.
TEST_F(Archive, ASizeDeflateCannotReachIsRefusedAndTheBestRatioStillReads) {
    const std::string zeros(4 * 1024 * 1024, '\0'); // about as compressible as anything can be
    ZipWriter zip;
    zip.Add("zeros.bin", zeros, true);
    zip.Add("liar.bin", "a little text", true);
    std::string bytes = zip.Bytes();
    // The second central header claims 60 MiB for the few bytes stored.
    const size_t central = bytes.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    const uint32_t claimed = 60u * 1024 * 1024;
    // Offset 24 of a central header holds the uncompressed size, written little-endian; rfind
    // picks the last header, which belongs to liar.bin.
    for (int i = 0; i < 4; ++i) bytes[central + 24 + i] = static_cast<char>(claimed >> (8 * i));
    ASSERT_TRUE(archive.Open(Make(bytes).c_str()));
    KvLogCapture log;
    EXPECT_EQ(ReadEntry(archive, "zeros.bin"), zeros);
    EXPECT_EQ(ReadEntry(archive, "liar.bin"), "<none>");
    EXPECT_EQ(log.WarningsContaining("liar.bin"), 1);
}

TEST_F(Archive, OffsetBeyondTheFileIsRefused) {
    ZipWriter zip;
    zip.Add("x.txt", "xxxx", false);
    std::string bytes = zip.Bytes();
    // The central record's local-header offset (42 bytes into the record) points far away.
    const size_t central = bytes.size() - 22 - (46 + 5);
    bytes[central + 42] = '\x00';
    bytes[central + 43] = '\x00';
    bytes[central + 44] = '\x00';
    bytes[central + 45] = '\x7F';
    ASSERT_TRUE(archive.Open(Make(bytes).c_str()));
    KvLogCapture log;
    EXPECT_EQ(ReadEntry(archive, "x.txt"), "<none>");
    // Exactly one warning: the bad offset is reported once, not again on each lookup.
    EXPECT_EQ(log.Warnings(), 1);
}

TEST_F(Archive, TruncatedCentralDirectoryKeepsWhatWasRead) {
    ZipWriter zip;
    zip.Add("first.txt", "1", false);
    zip.Add("second.txt", "2", false);
    std::string bytes = zip.Bytes();
    // Claim a third entry the directory does not hold.
    bytes[bytes.size() - 22 + 8] = 3;
    bytes[bytes.size() - 22 + 10] = 3;
    KvLogCapture log;
    ASSERT_TRUE(archive.Open(Make(bytes).c_str()));
    EXPECT_EQ(log.WarningsContaining("truncated"), 1);
    EXPECT_EQ(ReadEntry(archive, "second.txt"), "2");
}

// A missing file makes Open fail, while unreadable or empty content opens as an archive with no
// entries.
TEST_F(Archive, GarbageAndMissingFilesAreEmptyArchives) {
    KvLogCapture log;
    EXPECT_FALSE(archive.Open((folder.Path() + "missing.zip").c_str()));
    EXPECT_EQ(log.Warnings(), 0); // a missing archive is only an info line
    EXPECT_TRUE(log.Contains("missing.zip"));
    EXPECT_TRUE(archive.Open(Make("PK\x05\x06 not really a zip at all").c_str()));
    EXPECT_EQ(archive.Find("anything"), nullptr);
    EXPECT_TRUE(archive.Open(Make("").c_str()));
    EXPECT_TRUE(archive.Entries().empty());
}

TEST_F(Archive, UnsupportedMethodIsIgnoredWithAWarning) {
    ZipWriter zip;
    zip.Add("m.txt", "data", false);
    std::string bytes = zip.Bytes();
    const size_t central = bytes.size() - 22 - (46 + 5);
    // Offset 10 of a central header is the compression method.
    bytes[central + 10] = 12; // bzip2
    KvLogCapture log;
    ASSERT_TRUE(archive.Open(Make(bytes).c_str()));
    EXPECT_EQ(archive.Find("m.txt"), nullptr);
    EXPECT_EQ(log.WarningsContaining("m.txt"), 1);
}

} // namespace
