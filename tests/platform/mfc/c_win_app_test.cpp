/*
 * Checks mfc::RunApplication, which calls InitInstance, Run and ExitInstance on the application
 * found through AfxGetApp. Building a CWinApp registers it, and destroying it leaves AfxGetApp
 * null. The exit code is ExitInstance's when it is nonzero. A failed InitInstance skips Run and
 * ExitInstance and gives 0, or 1 once a startup error is recorded. A failed Run with a zero
 * ExitInstance gives 1, and having no application gives 1.
 */
#include "mfc/c_win_app.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ScriptedApp : public CWinApp {
public:
    BOOL InitInstance() override {
        log += "init ";
        return initResult;
    }
    int Run() override {
        log += "run ";
        return runResult;
    }
    int ExitInstance() override {
        log += "exit";
        return exitResult;
    }
    BOOL initResult = TRUE;
    int runResult = 0;
    int exitResult = 0;
    std::string log;
};

TEST(CWinApp, MainDrivesInitRunExit) {
    ScriptedApp app;
    // Constructing app is what makes it the current application.
    ASSERT_EQ(AfxGetApp(), &app);
    app.exitResult = 3;
    char arg0[] = "hoverfare";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(mfc::RunApplication(1, argv), 3);
    EXPECT_EQ(app.log, "init run exit");
    EXPECT_EQ(AfxGetArgs().argc, 1);
}

TEST(CWinApp, FailedInitSkipsRunAndExit) {
    ScriptedApp app;
    app.initResult = FALSE;
    EXPECT_EQ(mfc::RunApplication(0, nullptr), 0);
    EXPECT_EQ(app.log, "init ");
    // A recorded startup error turns the same failed init into exit code 1.
    mfc::RecordStartupError();
    EXPECT_EQ(mfc::RunApplication(0, nullptr), 1);
}

TEST(CWinApp, StartupErrorBelongsToTheApplicationThatRecordedIt) {
    {
        ScriptedApp first;
        first.initResult = FALSE;
        mfc::RecordStartupError();
        EXPECT_EQ(mfc::RunApplication(0, nullptr), 1);
    }
    ScriptedApp second;
    second.initResult = FALSE;
    // The recorded error went away with the application that recorded it.
    EXPECT_FALSE(mfc::StartupErrorRecorded());
    EXPECT_EQ(mfc::RunApplication(0, nullptr), 0);
}

TEST(CWinApp, RunFailureShowsWhenExitSaysNothing) {
    ScriptedApp app;
    app.runResult = 1;
    // ExitInstance returns 0, so Run's failure decides the code.
    EXPECT_EQ(mfc::RunApplication(0, nullptr), 1);
}

TEST(CWinApp, DestroyedApplicationIsForgotten) {
    { ScriptedApp app; }
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(mfc::RunApplication(0, nullptr), 1);
}

} // namespace
