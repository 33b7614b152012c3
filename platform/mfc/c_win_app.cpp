#include "mfc/c_win_app.h"

#include <cstdio>

namespace {

struct AppState {
    CWinApp* app = nullptr;
    int argc = 0;
    char** argv = nullptr;
    bool startupError = false;
    unsigned serial = 0;
};

AppState& State() {
    static AppState* state = new AppState; // outlives every file-scope object
    return *state;
}

} // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    if (State().app)
        std::fprintf(stderr, "hoverfare: warning: mfc: a second application object replaces the first\n");
    State().app = this;
    ++State().serial;
    // A start-up error belongs to the application that reported it, not to the next one.
    State().startupError = false;
}

CWinApp::~CWinApp() {
    if (State().app == this) State().app = nullptr;
}

CWinApp* AfxGetApp() {
    return State().app;
}

AfxArgs AfxGetArgs() {
    return AfxArgs{State().argc, State().argv};
}

namespace mfc {

void SetArgs(int argc, char** argv) {
    State().argc = argc;
    State().argv = argv;
}

void RecordStartupError() {
    State().startupError = true;
}

bool StartupErrorRecorded() {
    return State().startupError;
}

unsigned ApplicationSerial() {
    return State().serial;
}

int RunApplication(int argc, char** argv) {
    SetArgs(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "hoverfare: error: mfc: no application object\n");
        return 1;
    }
    if (!app->InitInstance()) {
        // The error is this run's answer; a later run in the same process starts without it.
        const bool error = StartupErrorRecorded();
        State().startupError = false;
        return error ? 1 : 0;
    }
    // ExitInstance decides the exit status; a failure that Run reported still shows.
    const int runResult = app->Run();
    const int exitResult = app->ExitInstance();
    return exitResult != 0 ? exitResult : runResult;
}

} // namespace mfc
