/*
 * Drives KvWinApp's startup through mfc::RunApplication with built argument lists. The tests cover
 * how --data sets the root folder, Init/Uninit pairing, a missing data folder, and LogDir
 * resolution. SetUp points HOVERFARE_CONFIG_DIR at a private folder, resets settings and closes
 * the archive, so no test sees another's configuration.
 */
#include "tessel/kv_archive.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_win_app.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Counts its Init and Uninit calls; setting initResult to 0 makes Init report failure.
class TestApp : public KvWinApp {
public:
    int Init() override {
        ++inits;
        return initResult;
    }
    void Uninit() override { ++uninits; }
    int initResult = 1;
    int inits = 0;
    int uninits = 0;
};

class WinApp : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HOVERFARE_CONFIG_DIR", (home.Path() + "cfg").c_str(), 1);
        tesseltest::ResetSettings();
        KvTheArchive().Close();
    }
    void TearDown() override { tesseltest::ResetSettings(); }

    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "hoverfare");
        argv.clear();
        // argv points into the strings' own buffers. Moving the vector into stored keeps those
        // buffers, and so the pointers, alive while the run uses them. The program name comes
        // first, and the trailing null is excluded from the count, as in a C argv.
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        stored = std::move(args);
        return mfc::RunApplication(static_cast<int>(argv.size() - 1), argv.data());
    }

    TempFolder data;
    TempFolder home;
    std::vector<std::string> stored;
    std::vector<char*> argv;
};

TEST_F(WinApp, DataArgumentFixesTheRootAndInitUninitPair) {
    TestApp app;
    data.Write("game.txt", "x");
    // Copy the path: Run() takes the strings by value.
    EXPECT_EQ(Run({"--data", data.Path()}), 0);
    EXPECT_EQ(std::string(KvWinApp::RootDir()), data.Path());
    // The file was written as game.txt, so FileExists must find names regardless of case.
    EXPECT_TRUE(KvWinApp::FileExists("GAME.TXT"));
    EXPECT_EQ(app.inits, 1);
    EXPECT_EQ(app.uninits, 1);
}

TEST_F(WinApp, FailedInitEndsWithoutUninit) {
    TestApp app;
    app.initResult = 0;
    // The joined "--data=path" form is accepted too. When Init fails the run still returns 0, and
    // Uninit is skipped.
    EXPECT_EQ(Run({"--data=" + data.Path(), "--windowed"}), 0);
    EXPECT_EQ(app.inits, 1);
    EXPECT_EQ(app.uninits, 0);
}

TEST_F(WinApp, MissingDataFolderIsAStartupError) {
    TestApp app;
    KvLogCapture log;
    // A missing data folder ends with exit code 1 before Init, logging one warning that names the
    // path.
    EXPECT_EQ(Run({"--data", data.Path() + "nope"}), 1);
    EXPECT_EQ(app.inits, 0);
    EXPECT_EQ(log.WarningsContaining("nope"), 1);
}

// LogDir falls back to the data root when no value is set. A relative value is appended to the
// root, and an absolute one is kept as is. Either way a trailing '/' is added only when missing.
TEST_F(WinApp, LogDirTable) {
    TestApp app;
    KvSetDataRoot(data.Path().c_str());
    EXPECT_EQ(std::string(app.LogDir()), data.Path());
    app.Put("LogDir", "logs");
    EXPECT_EQ(std::string(app.LogDir()), data.Path() + "logs/");
    app.Put("LogDir", "/var/tmp/hf");
    EXPECT_STREQ(app.LogDir(), "/var/tmp/hf/");
    app.Put("LogDir", "/var/tmp/hf/");
    EXPECT_STREQ(app.LogDir(), "/var/tmp/hf/");
}

} // namespace
