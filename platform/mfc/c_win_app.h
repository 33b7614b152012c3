// CWinApp: the application object. main() (libkv_mfc_main.a) drives it.
#pragma once

#include "win32/windows_types.h"

class CWinApp {
public:
    // Registers this object as the application (AfxGetApp), with no start-up error recorded.
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int Run() { return 0; }
    virtual int ExitInstance() { return 0; }

    const char* m_pszAppName;
};

CWinApp* AfxGetApp();

struct AfxArgs {
    int argc;
    char** argv;
};
// The command line main() received (argc 0 before main).
AfxArgs AfxGetArgs();

namespace mfc {
// Set by main(); tests may set their own command line.
void SetArgs(int argc, char** argv);
// A start-up error makes main() exit with status 1 when InitInstance fails.
void RecordStartupError();
bool StartupErrorRecorded();
// New with every application object the process makes (0 before the first): what a run loads
// once (a shared sound) is loaded again for the next application, with its own data root.
unsigned ApplicationSerial();
// What main() does with the registered application: InitInstance; when TRUE, Run then
// ExitInstance (its result, or Run's when that is 0, is the exit status); when FALSE, 1 if
// a start-up error was recorded, else 0.
int RunApplication(int argc, char** argv);
} // namespace mfc
