// The program as a whole: its command line, a headless run that ends cleanly, and the real game
// driven by scripted keys.
#include "spine_fixture.h"

#include "lumen/kv_lumen_app.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace spinetest {
namespace {

namespace fs = std::filesystem;

// Starts the program with its output going to a file; answers the pid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outFile) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, HOVERFARE_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Waits for the program to end (within about a minute); -1 when it did not.
int WaitForExit(pid_t pid, bool& signalled) {
    signalled = false;
    for (int i = 0; i < 6000; ++i) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            signalled = WIFSIGNALED(status);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

TEST_F(SpineTest, HelpListsTheOptions) {
    const std::string out = ConfigDir() + "help.txt";
    const pid_t pid = Spawn({"hoverfare", "--help"}, out);
    ASSERT_GT(pid, 0);
    bool signalled = false;
    EXPECT_EQ(WaitForExit(pid, signalled), 0);
    const std::string text = ReadFile(out);
    for (const char* option : {"--data", "--windowed", "--fullscreen", "--config"})
        EXPECT_NE(text.find(option), std::string::npos) << option << "\n" << text;
    // --help starts nothing: no settings were written.
    EXPECT_FALSE(fs::exists(ConfigDir() + "settings.ini"));
}

TEST_F(SpineTest, MissingDataFolderEndsWithAnError) {
    const std::string out = ConfigDir() + "out.txt";
    const pid_t pid = Spawn({"hoverfare", "--data", ConfigDir() + "no-such-folder"}, out);
    ASSERT_GT(pid, 0);
    bool signalled = false;
    EXPECT_EQ(WaitForExit(pid, signalled), 1);
    EXPECT_NE(ReadFile(out).find("no-such-folder"), std::string::npos);
}

TEST_F(SpineTest, CommandLineErrorsAreNamedAndEndTheStart) {
    const std::string missing = ConfigDir() + "no-such-folder";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> said; // each in the output
    } cases[] = {
        // An unknown option is only ignored; the folder given in the --opt=value form is read.
        {{"--frobnicate", "--data=" + missing}, {"unknown option --frobnicate ignored", "no-such-folder"}},
        {{"--data", HOVERFARE_BUILD_DATA_DIR, "--config"}, {"--config needs a folder"}},
        {{"--config=", "--data", HOVERFARE_BUILD_DATA_DIR}, {"--config needs a folder"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"hoverfare"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args[0]);
        const std::string out = ConfigDir() + "errors.txt";
        const pid_t pid = Spawn(args, out);
        ASSERT_GT(pid, 0);
        bool signalled = false;
        EXPECT_EQ(WaitForExit(pid, signalled), 1) << ReadFile(out);
        const std::string text = ReadFile(out);
        for (const std::string& s : c.said) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        // Nothing was started: no settings were written.
        EXPECT_FALSE(fs::exists(ConfigDir() + "settings.ini"));
    }
}

TEST_F(SpineTest, HeadlessRunStartsAndEndsCleanlyWhenAskedToQuit) {
    const std::string settings = ConfigDir() + "run/";
    const std::string out = ConfigDir() + "run.txt";
    const pid_t pid =
        Spawn({"hoverfare", "--windowed", "--data", HOVERFARE_BUILD_DATA_DIR, "--config", settings}, out);
    ASSERT_GT(pid, 0);
    // Start-up writes the options it found absent, so the settings file tells that Init ran.
    bool up = false;
    for (int i = 0; i < 6000 && !up; ++i) {
        up = fs::exists(settings + "settings.ini");
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(up) << ReadFile(out);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The window system's quit request (SDL turns the signal into one).
    kill(pid, SIGTERM);
    bool signalled = false;
    EXPECT_EQ(WaitForExit(pid, signalled), 0) << ReadFile(out);
    EXPECT_FALSE(signalled);
}

TEST_F(SpineTest, ScenarioQuickStartLeadsToTheIntroAndQuitEnds) {
    RecordingApp& a = StartApp();
    ASSERT_EQ(a.CurrentState(), INSTRUCTIONS);
    // Esc leaves the guide.
    harness->TapKey("Escape");
    Step();
    EXPECT_EQ(a.CurrentState(), INTRO);
    Step(5);
    EXPECT_TRUE(harness->HasFrame());
    EXPECT_FALSE(lumen::StopRequested());
    // "QUIT" (bottom left) is pressable once it has flown in.
    Step(60);
    harness->Click(80, 565);
    Step();
    EXPECT_TRUE(lumen::StopRequested());
}

} // namespace
} // namespace spinetest
