// The generator: same bytes on every run, a complete root within the size budget,
// and never wiping a folder it did not make.
#include "data_check.h"
#include "generator.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadText(e.path().string());
    return files;
}

datagen::GeneratorOptions Options(const std::string& out) {
    datagen::GeneratorOptions opt;
    opt.out = out;
    opt.src = std::string(HOVERFARE_SOURCE_DIR) + "/data";
    opt.fileList = HOVERFARE_TEXT_DATA_LIST;
    return opt;
}

// The build's run made the root every test plays on (and checked it, as DataCheck.BundledDataPasses
// does again); a second run here must write the same bytes.
TEST(Generator, TwoRunsWriteIdenticalBytesAndAPassingRootUnderTwentyMegabytes) {
    TempDir tmp;
    ASSERT_EQ(datagen::Generate(Options(tmp / "b")), 0);
    const auto a = Snapshot(HOVERFARE_BUILD_DATA_DIR), b = Snapshot(tmp / "b");
    ASSERT_EQ(a.size(), b.size());
    uintmax_t total = 0;
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name;
        EXPECT_TRUE(bytes == it->second) << name << " differs between two runs";
        total += bytes.size();
    }
    EXPECT_LT(total, 20u * 1024 * 1024);
}

TEST(Generator, RegeneratingReplacesStaleFilesOfItsOwnRoot) {
    TempDir tmp;
    datagen::GeneratorOptions opt = Options(tmp / "root");
    opt.only = "panel.png";
    ASSERT_EQ(datagen::Generate(opt), 0);
    WriteText(tmp / "root/stale.txt", "left from an older run");
    ASSERT_EQ(datagen::Generate(opt), 0);
    EXPECT_FALSE(fs::exists(tmp / "root/stale.txt"));
    EXPECT_TRUE(fs::exists(tmp / "root/panel.png"));
}

TEST(Generator, RefusesToWipeAFolderItDidNotMake) {
    TempDir tmp;
    fs::create_directory(tmp / "mine");
    WriteText(tmp / "mine/precious.txt", "the user's file");
    datagen::GeneratorOptions opt = Options(tmp / "mine");
    opt.only = "panel.png";
    EXPECT_THROW(datagen::Generate(opt), std::runtime_error);
    EXPECT_EQ(ReadText(tmp / "mine/precious.txt"), "the user's file");
}

TEST(Generator, EveryHandWrittenDataFileIsListedForTheBuild) {
    // A file under data/ that the list misses would silently be left out of the root.
    std::set<std::string> listed;
    std::ifstream list(HOVERFARE_TEXT_DATA_LIST);
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) listed.insert(line);
    const std::string src = std::string(HOVERFARE_SOURCE_DIR) + "/data";
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        const std::string rel = fs::relative(e.path(), src).string();
        if (!e.is_regular_file() || rel.rfind("test/", 0) == 0) continue;
        EXPECT_TRUE(listed.count(rel))
            << rel << " is not in the text data list of tools/datagen/CMakeLists.txt";
    }
}

} // namespace
