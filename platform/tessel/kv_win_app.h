// KvWinApp: the application base of the engine: data root, files, archive, settings key.
#pragma once

#include "mfc/c_win_app.h"
#include "tessel/kv_file.h"
#include "tessel/kv_reg.h"
#include "tessel/kv_string.h"

class KvWinApp : public CWinApp, public KvReg {
public:
    explicit KvWinApp(const char* appName = "Hoverfare II");
    ~KvWinApp() override;

    // Parses the command line (--data DIR), fixes the data root and calls Init; FALSE
    // (ending the program) when Init answers 0 or the root does not exist.
    BOOL InitInstance() override;
    // The main loop; the graphics kernel overrides it. The base has none and answers 0.
    int Run() override;
    // Calls Uninit when Init succeeded.
    int ExitInstance() override;

    // Framework hooks: Init answers 0 to end the program.
    virtual int Init() { return 1; }
    virtual void Uninit() {}

    // Absolute data root, '/' separators, ends with '/'.
    static KvString RootDir();
    // The whole file from disk or the archive; the flags are accepted and ignored.
    static KvFile GetFile(const char* name, bool flag1 = true, bool flag2 = false);
    // Existence test that opens nothing.
    static bool FileExists(const char* name);
    // Names the archive (resolved under the root); from then on every read also searches it.
    static void SetArchiveFile(const char* name);
    static KvString GetArchiveFile();

    // Setting "LogDir": absolute as it is, relative under the root, absent -> the root;
    // always with a trailing separator.
    CString LogDir() const;

private:
    bool m_initDone = false;
};
