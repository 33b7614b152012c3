/*
 * Implements the application base. InitInstance picks the data root from the command line or the
 * environment, checks that it is a folder and runs the Init hook; ExitInstance runs Uninit only
 * after that succeeded. The static file helpers forward to the data-path functions. The archive
 * name lives in a never-freed string that SetArchiveFile replaces before it reopens the shared
 * archive.
 */
#include "tessel/kv_win_app.h"

#include "tessel/kv_archive.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

KvString& ArchiveName() {
    static KvString* name = new KvString;
    return *name;
}

} // namespace

KvWinApp::KvWinApp(const char* appName) : CWinApp(appName), KvReg("Hoverfare II") {}

KvWinApp::~KvWinApp() = default;

BOOL KvWinApp::InitInstance() {
    // The data root: --data DIR, else HOVERFARE_DATA, else <exe dir>/data/.
    const AfxArgs args = AfxGetArgs();
    const char* dataArg = nullptr;
    // The last --data or --data= argument wins; other arguments are skipped.
    for (int i = 1; i < args.argc; ++i) {
        if (std::strcmp(args.argv[i], "--data") == 0) {
            if (i + 1 >= args.argc) {
                KvLog(KV_WARN, "--data needs a folder");
                mfc::RecordStartupError();
                return FALSE;
            }
            dataArg = args.argv[++i];
        } else if (std::strncmp(args.argv[i], "--data=", 7) == 0) {
            dataArg = args.argv[i] + 7;
        }
    }
    if (dataArg) {
        KvSetDataRoot(dataArg);
    } else {
        const char* env = std::getenv("HOVERFARE_DATA");
        // An empty HOVERFARE_DATA is ignored, leaving the root as it was.
        if (env && *env) KvSetDataRoot(env);
    }
    const KvString root = RootDir();
    struct stat st;
    if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        KvLog(KV_WARN, "data folder %s not found (use --data DIR or HOVERFARE_DATA)", root.c_str());
        mfc::RecordStartupError();
        return FALSE;
    }
    if (!Init()) return FALSE;
    m_initDone = true;
    return TRUE;
}

int KvWinApp::Run() {
    return 0;
}

int KvWinApp::ExitInstance() {
    // Clearing the flag first makes a second ExitInstance do nothing.
    if (m_initDone) {
        m_initDone = false;
        Uninit();
    }
    return 0;
}

KvString KvWinApp::RootDir() {
    return KvDataRoot();
}

KvFile KvWinApp::GetFile(const char* name, bool, bool) {
    return KvReadDataFile(name);
}

bool KvWinApp::FileExists(const char* name) {
    return KvDataFileExists(name);
}

void KvWinApp::SetArchiveFile(const char* name) {
    ArchiveName() = name ? name : "";
    // The old archive is closed even when no new name is given, so an empty name leaves no archive
    // open.
    KvTheArchive().Close();
    if (!name || !*name) return;
    // The archive is not shipped: without one every read comes from disk, which is the normal case
    // and says nothing on stderr.
    KvResolvedPath where;
    if (KvResolveDataPath(name, &where) && where.source == KvResolvedPath::DISK && !where.isFolder)
        KvTheArchive().Open(where.diskPath);
}

KvString KvWinApp::GetArchiveFile() {
    return ArchiveName();
}

CString KvWinApp::LogDir() const {
    KvString dir;
    if (!GetString("LogDir", dir) || dir.IsEmpty()) {
        dir = RootDir();
    } else if (IsRelativePath(dir)) {
        dir = RootDir() + dir;
    }
    // dir is never empty here: either the setting was non-empty or RootDir supplied a path ending
    // in '/', so the last character can be read.
    const char last = dir[dir.GetLength() - 1];
    if (last != '/' && last != '\\') dir += "/";
    return dir;
}
