#include "game_fuzz.h"

#include "level_objects/piece_template.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"
#include "tessel/kv_reg.h"
#include "test_app.h"
#include "testing/harness.h"
#include "win32/tick_clock.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <strings.h>

namespace fs = std::filesystem;

namespace gamefuzz {

namespace {

// The game's file-scope timers start while the program initialises, before any harness exists: on
// a clock that stands still, they start alike in every run (the real clock would give each the
// milliseconds the start-up had taken so far, different every time, and with them different
// animation and blink phases in play).
__attribute__((constructor(101))) void StillClockWhileStarting() {
    win32test::SetTimeSource([] { return uint64_t(0); });
}

std::string g_removeAtExit;

// Where a run's files go: the runner's fixed folder, since paths are input to the game (a random
// folder name would make one input cover different code in two runs). A run by hand without it
// gets a temporary folder, removed at exit.
std::string WorkFolder() {
    const char* work = std::getenv("HOVERFARE_FUZZ_WORK");
    if (work && *work) {
        const std::string top = std::string(work) + "/";
        std::error_code ignored;
        fs::remove_all(top, ignored);
        fs::create_directories(top);
        return top;
    }
    std::string pattern = (fs::temp_directory_path() / "hoverfare-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    g_removeAtExit = pattern + "/";
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_removeAtExit, ignored);
    });
    return g_removeAtExit;
}

fs::path BundledPieces() {
    return fs::path(HOVERFARE_BUILD_DATA_DIR) / "Pieces";
}

// The bundled template file of this name (ignoring case, as the game finds templates), or "".
std::string BundledPieceFile(const std::string& name) {
    for (const fs::directory_entry& e : fs::directory_iterator(BundledPieces())) {
        if (e.path().extension() != ".PCE") continue;
        if (strcasecmp(e.path().stem().c_str(), name.c_str()) == 0) return e.path().filename().string();
    }
    return "";
}

void RemoveContents(const std::string& folder) {
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ignored))
        fs::remove_all(e.path(), ignored);
}

// The level start, its OK and the cab's arrival, on a started application.
GameFuzz::Outcome PlayLevel(kvtesting::Harness& harness, Hoverfare& app, int frames) {
    app.ResetGame();
    if (!app.SetCurrLevel(LEVEL(1, 1))) std::abort(); // the file is there
    app.ChangeState(START_LEVEL);
    // The level start's first frame sends a level the game cannot play back to the intro.
    harness.StepFrames(app, 1);
    if (app.CurrentState() != START_LEVEL) return GameFuzz::Outcome::Refused;
    // The player's click on OK, where the level start put the cursor.
    const POINT cursor = LUMEN::GetCursorPos();
    harness.Click(cursor.x, cursor.y);
    if (!harness.StepUntil(
            app, [&] { return app.CurrentState() != START_LEVEL; }, 10))
        std::abort();
    if (app.CurrentState() != PLAYING && app.CurrentState() != TRANSITION) return GameFuzz::Outcome::Refused;
    // The cab's arrival (half a second), then play.
    harness.StepUntil(
        app, [&] { return app.CurrentState() == TRANSITION; }, 10);
    harness.StepUntil(
        app, [&] { return app.CurrentState() != TRANSITION; }, 200);
    harness.StepFrames(app, frames);
    return GameFuzz::Outcome::Played;
}

} // namespace

GameFuzz& GameFuzz::Get() {
    static GameFuzz* game = new GameFuzz;
    return *game;
}

GameFuzz::GameFuzz() {
    const std::string top = WorkFolder();
    m_root = top + "data/";
    m_home = top + "home/";
    // The bundled data, with level and piece folders of our own.
    fs::create_directories(m_root);
    for (const fs::directory_entry& e : fs::directory_iterator(HOVERFARE_BUILD_DATA_DIR)) {
        const fs::path name = e.path().filename();
        if (name == "Levels" || name == "Pieces") continue;
        fs::create_symlink(e.path(), fs::path(m_root) / name);
    }
    fs::create_directories(fs::path(m_root) / "Levels" / "SKILL1");
    fs::create_directories(fs::path(m_root) / "Pieces");
    for (const fs::directory_entry& e : fs::directory_iterator(BundledPieces()))
        fs::create_symlink(e.path(), fs::path(m_root) / "Pieces" / e.path().filename());
    fs::create_directories(m_home);
    setenv("HOVERFARE_CONFIG_DIR", m_home.c_str(), 1);
    WriteLevel("");
}

void GameFuzz::WriteLevel(const std::string& text) {
    std::ofstream(fs::path(m_root) / "Levels" / "SKILL1" / "Level_001.map",
                  std::ios::binary | std::ios::trunc)
        << text;
}

void GameFuzz::WritePiece(const std::string& name, const std::string& text) {
    const fs::path folder = fs::path(m_root) / "Pieces";
    if (!m_replacedPiece.empty()) {
        fs::remove(folder / m_replacedPiece);
        const fs::path bundled = BundledPieces() / m_replacedPiece;
        if (fs::exists(bundled)) fs::create_symlink(bundled, folder / m_replacedPiece);
    }
    const std::string bundled = BundledPieceFile(name);
    m_replacedPiece = bundled.empty() ? name + ".PCE" : bundled;
    fs::remove(folder / m_replacedPiece);
    std::ofstream(folder / m_replacedPiece, std::ios::binary | std::ios::trunc) << text;
}

GameFuzz::Outcome GameFuzz::Play(int frames) {
    // Everything below runs on the harness's clock, the resets between applications too: a timer
    // that a reset resumes or restarts must not read the real time.
    kvtesting::Harness harness;
    // As a new process would find it: kernel, warnings, random numbers, settings.
    kvtesting::Harness::ResetKernel();
    KvResetWarnOnce();
    KvRandomSeed(1);
    RemoveContents(m_home);
    tesseltest::ResetSettings();
    KvSetDataRoot(m_root.c_str()); // forget the listings of the last input's folders

    Outcome outcome = Outcome::NotStarted;
    {
        // The warnings a broken input earns are the game's business; the run's output stays short.
        KvLogCapture quiet(std::getenv("FUZZ_LOG") != nullptr);
        // The tests' application: the game with the game's state table, states and frames running.
        auto app = std::make_unique<testgame::TestApp>();
        app->Put("QuickStart", false);
        if (app->Init() != 0) {
            outcome = PlayLevel(harness, *app, frames);
            // Play ends and the program with it: the level goes, then the application.
            app->ClearLevel();
            app->Uninit();
        }
    }
    PIECE_TEMPLATE::DeleteAll();
    kvtesting::Harness::ResetKernel();
    return outcome;
}

} // namespace gamefuzz
